import QtQuick 2.15

// A cell's text: elided at the right, vertically centred, in the table's content font. Drawn from
// the font's own glyphs, as the base table's default cells are: the scalable (distance field) glyphs
// cost a software renderer about twice the frame, and a page of a large table redraws every cell.
Text {
    property var table: null
    property int textOffset: table ? table.textBoundaryOffset : 0
    x: 10 + textOffset
    width: parent ? parent.width - 20 - 2 * textOffset : 0
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    elide: Text.ElideRight
    textFormat: Text.PlainText
    renderType: Text.NativeRendering
    font.family: table ? table.textFamily : "Arial"
    font.pixelSize: table ? table.contentFontSize : 14
}
