import QtQuick 2.15
import QtQuick.Shapes 1.15
import "."
import "EMapLibrary.js" as EMapLibrary

// An input/output marker: the shape named `shapeName` (one of EMapLibrary.ioShapes, another name
// the input's bar) inside an 18-pixel block, filled with `fillColor`, outlined 1 px white (a ring:
// drawn in `fillColor` alone), with a 4-pixel highlight in the global colour around it while
// `highlighted`. The item is the block plus the highlight's room on each side; the outlines are
// EMapLibrary's, made once per shape.
//
// A shape rather than a painted canvas: the markers of a map share one vertex-coloured material, so
// they draw in a few batches instead of one texture each, and nothing is painted when one is made.
Shape {
    id: root
    property string shapeName: "IOShapeDI"
    property color fillColor: "#616161"
    property bool highlighted: false
    readonly property int shapeBlockSize: EMapLibrary.ioShapeBlockSize
    readonly property int highlightWidth: EMapLibrary.ioShapeHighlightWidth
    // the ring's shapes draw their outline alone, this wide
    readonly property real ringWidth: EMapLibrary.ioShapeRingWidth(shapeName)
    readonly property var outline: EMapLibrary.ioShapeOutline(shapeName)

    width: shapeBlockSize + 2 * highlightWidth
    height: width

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
