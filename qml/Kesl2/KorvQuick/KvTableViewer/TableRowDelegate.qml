import QtQuick 2.15

// A row: its colour, the hover and focus shades, and the line under it.
Rectangle {
    id: row
    property var table: null
    objectName: "tableRow" + styleData.row
    height: table ? table.rowHeight : 40
    color: table ? table.rowColor : "#e6e6e6"

    // rows are recycled: the item answers for the row it shows now
    readonly property int rowIndex: styleData.row === undefined ? -1 : styleData.row
    onRowIndexChanged: if (table && rowIndex >= 0) table._rowItems[rowIndex] = row
    Component.onCompleted: if (table && rowIndex >= 0) table._rowItems[rowIndex] = row
    Rectangle {
        anchors.fill: parent
        color: table ? (styleData.selected ? table.rowFocusColor : table.rowHoverColor) : "transparent"
        visible: styleData.selected
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: table ? table.lineColor : "#c9c9c9"
        visible: table !== null && table.showRowUnderline
    }
}
