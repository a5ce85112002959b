import QtQuick 2.15
import "."

// An input/output marker: a shape inside an 18-pixel block (`shapeBlockSize`), filled with
// `fillColor`, outlined 1 px white (a ring: drawn in `fillColor` alone), with a 4-pixel highlight in the global colour around it while
// `highlighted`. The item is the block plus the highlight's room on each side; a shape gives its
// outline in `tracePath(ctx, s)` over the block [0, s] x [0, s].
Canvas {
    id: root
    property color fillColor: "#616161"
    property bool highlighted: false
    readonly property int shapeBlockSize: 18
    readonly property int highlightWidth: 4
    // the ring's shapes draw their outline alone, this wide
    property real ringWidth: 0

    width: shapeBlockSize + 2 * highlightWidth
    height: width
    onFillColorChanged: requestPaint()
    onHighlightedChanged: requestPaint()

    function tracePath(ctx, s) {
        ctx.rect(0, 0, s, s)
    }

    function polygon(ctx, points) {
        ctx.moveTo(points[0][0], points[0][1])
        for (var i = 1; i < points.length; ++i)
            ctx.lineTo(points[i][0], points[i][1])
        ctx.closePath()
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

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        ctx.translate(highlightWidth, highlightWidth)
        var s = shapeBlockSize
        ctx.beginPath()
        tracePath(ctx, s)
        if (highlighted) {
            ctx.lineJoin = "round"
            ctx.lineWidth = 2 * highlightWidth
            ctx.strokeStyle = EMapStyle.globalColor
            ctx.stroke()
        }
        if (ringWidth > 0) {
            // a ring is its own outline: a white line along its middle would hide its colour
            ctx.lineWidth = ringWidth
            ctx.strokeStyle = fillColor
            ctx.stroke()
            return
        }
        ctx.fillStyle = fillColor
        ctx.fill()
        ctx.lineWidth = 1
        ctx.strokeStyle = "#ffffff"
        ctx.stroke()
    }
}
