import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQml.Models 2.15
import "../../KorvQuick/KvTreeView"
import "../../KorvQuick/KvStateStyleRect"
import "."

// A tree with columns and a header: grey-lined header cells, rows with a bottom line and a cover
// while hovered, as wide as the tree less the scroll bar while it shows.
KvTreeView2 {
    id: root

    // the view row under the pointer, -1 when none
    property int hoverRow: -1
    readonly property real rowWidth: width - (__verticalScrollBar.visible ? __verticalScrollBar.width : 0)

    horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
    selectionMode: SelectionMode.ExtendedSelection
    selection: ItemSelectionModel { model: root.model }
    headerVisible: true
    style: TreeStyle { roundHandle: true }

    headerDelegate: Rectangle {
        objectName: "headerCell"
        height: 30
        color: "#f0f0f0"
        Rectangle { width: parent.width; height: 1; color: "#c9c9c9" }
        Rectangle { y: parent.height - 1; width: parent.width; height: 1; color: "#c9c9c9" }
        Rectangle {
            x: parent.width - 1
            width: 1
            height: parent.height
            color: "#c9c9c9"
            visible: styleData.column === 0
        }
        Text {
            x: 8
            width: parent.width - 16
            anchors.verticalCenter: parent.verticalCenter
            text: styleData.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "#616161"
            font.pixelSize: 13
        }
    }
    rowDelegate: Item {
        height: _GProperty_.kvTreeView.rowHeight
        Rectangle {
            width: root.rowWidth
            height: parent.height
            color: styleData.selected ? "#1a44a8f6" : "transparent"
        }
        Rectangle { y: parent.height - 1; width: root.rowWidth; height: 1; color: "#c9c9c9" }
        KvStateStyleRect {
            objectName: "hoverCover"
            width: root.rowWidth
            height: parent.height
            opacity: 0.5
            color: "transparent"
            border.color: "#44a8f6"
            visible: styleData.row === root.hoverRow && styleData.row >= 0
        }
    }

    MouseArea {
        parent: root.__listView
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        function track(x, y) {
            var p = mapToItem(root.__listView.contentItem, x, y)
            root.hoverRow = root.__listView.indexAt(p.x, p.y)
        }
        onEntered: track(mouseX, mouseY)
        onPositionChanged: track(mouse.x, mouse.y)
        onExited: root.hoverRow = -1
    }
}
