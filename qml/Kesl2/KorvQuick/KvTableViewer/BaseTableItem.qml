import QtQuick 2.15

// A cell's text: elided at the right, vertically centred, in the table's content font.
Text {
    property var table: null
    property int textOffset: table ? table.textBoundaryOffset : 0
    x: 10 + textOffset
    width: parent ? parent.width - 20 - 2 * textOffset : 0
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    elide: Text.ElideRight
    textFormat: Text.PlainText
    font.family: table ? table.textFamily : "Arial"
    font.pixelSize: table ? table.contentFontSize : 14
}
