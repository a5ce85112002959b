import QtQuick 2.15
import Kesl2.Items 1.0
import "."
import "EMapLibrary.js" as EMapLibrary

// An input/output marker: the shape named `shapeName` (one of EMapLibrary.ioShapes, another name
// the input's bar) inside an 18-pixel block, filled with `fillColor`, outlined 1 px white (a ring:
// drawn in `fillColor` alone), with a 4-pixel highlight in the global colour around it while
// `highlighted`. The item is the block plus the highlight's room on each side; the outlines are
// EMapLibrary's, made once per shape.
//
// The markers of a map draw together: their triangles share one material, so a map of many inputs
// and outputs draws them in a batch or a few instead of several per marker, and nothing is painted
// when one is made.
MarkerShape {
    id: root
    property string shapeName: "IOShapeDI"
    property bool highlighted: false
    readonly property int shapeBlockSize: EMapLibrary.ioShapeBlockSize
    // the ring's shapes draw their outline alone, this wide
    readonly property real ringWidth: EMapLibrary.ioShapeRingWidth(shapeName)

    width: shapeBlockSize + 2 * EMapLibrary.ioShapeHighlightWidth
    height: width
    fillColor: "#616161"
    outline: EMapLibrary.ioShapeOutline(shapeName)
    // a ring is its own outline: a white line along its middle would hide its colour
    filled: ringWidth === 0
    strokeColor: ringWidth > 0 ? fillColor : "#ffffff"
    strokeWidth: ringWidth > 0 ? ringWidth : 1
    highlightColor: highlighted ? EMapStyle.globalColor : "transparent"
    highlightWidth: 2 * EMapLibrary.ioShapeHighlightWidth
}
