import QtQuick 2.15
import QtQuick.Shapes 1.15
import "."

// An input/output marker: a shape inside an 18-pixel block (`shapeBlockSize`), filled with
// `fillColor`, outlined 1 px white (a ring: drawn in `fillColor` alone), with a 4-pixel highlight in
// the global colour around it while `highlighted`. The item is the block plus the highlight's room
// on each side; a shape gives its outline as `corners`, points [x, y] over the block [0, s] x [0, s]
// (a circle as many of them).
//
// A shape rather than a painted canvas: the markers of a map share one vertex-coloured material, so
// they draw in a few batches instead of one texture each, and nothing is painted when one is made.
Shape {
    id: root
    property color fillColor: "#616161"
    property bool highlighted: false
    readonly property int shapeBlockSize: 18
    readonly property int highlightWidth: 4
    // the ring's shapes draw their outline alone, this wide
    property real ringWidth: 0
    property var corners: rectCorners(0, 0, shapeBlockSize, shapeBlockSize)
    // the corners in the item's own pixels, closed
    readonly property var outline: {
        var out = []
        for (var i = 0; i < corners.length; ++i)
            out.push(Qt.point(corners[i][0] + highlightWidth, corners[i][1] + highlightWidth))
        if (out.length > 0)
            out.push(out[0])
        return out
    }

    width: shapeBlockSize + 2 * highlightWidth
    height: width

    function rectCorners(x, y, w, h) {
        return [[x, y], [x + w, y], [x + w, y + h], [x, y + h]]
    }

    // The corners of a regular star or polygon of `n` points around the block's middle, the first
    // one at the top; `inner` > 0 puts a point at that radius between each two.
    function starPoints(s, n, outer, inner) {
        var pts = []
        var steps = inner > 0 ? 2 * n : n
        for (var i = 0; i < steps; ++i) {
            var r = inner > 0 && i % 2 === 1 ? inner : outer
            var a = -Math.PI / 2 + i * 2 * Math.PI / steps
            pts.push([s / 2 + r * Math.cos(a), s / 2 + r * Math.sin(a)])
        }
        return pts
    }

    // A circle of radius r round the block's middle, smooth at this size.
    function circlePoints(s, r) { return starPoints(s, 48, r, 0) }

    // the highlight: a wide line along the outline, under the shape
    ShapePath {
        strokeColor: root.highlighted ? EMapStyle.globalColor : "transparent"
        strokeWidth: 2 * root.highlightWidth
        fillColor: "transparent"
        joinStyle: ShapePath.RoundJoin
        capStyle: ShapePath.RoundCap
        PathPolyline { path: root.outline }
    }

    // a ring is its own outline: a white line along its middle would hide its colour
    ShapePath {
        fillColor: root.ringWidth > 0 ? "transparent" : root.fillColor
        strokeColor: root.ringWidth > 0 ? root.fillColor : "#ffffff"
        strokeWidth: root.ringWidth > 0 ? root.ringWidth : 1
        capStyle: ShapePath.RoundCap
        PathPolyline { path: root.outline }
    }
}
