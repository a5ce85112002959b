import QtQuick 2.15
import "../../../KorvQuick/KvTableViewer"

// A result row: the white hover cover and the selected row's frame, both inset 2 pixels, over a
// row narrowed by the scroll bar while it shows.
TableRowDelegate {
    id: row
    readonly property bool framed: table !== null && table.revision >= 0 && table.isRowSelected(rowIndex)
    readonly property alias hovered: hover.containsMouse

    Item {
        id: inner
        objectName: "resultRowArea"
        width: row.table ? row.table.rowAreaWidth : parent.width
        height: parent.height
        Rectangle {
            objectName: "resultRowHover"
            anchors.fill: parent
            anchors.margins: 2
            color: row.table ? row.table.rowHoverColor : "#1affffff"
            visible: row.hovered
        }
        Rectangle {
            objectName: "resultRowFrame"
            anchors.fill: parent
            anchors.margins: 2
            color: "transparent"
            border.width: 1
            border.color: row.table ? row.table.selectedFrameColor : "#1c8cd4"
            visible: row.framed
        }
    }
    // hover only: presses go on to the table
    MouseArea {
        id: hover
        anchors.fill: inner
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }
}
