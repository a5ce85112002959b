import QtQuick 2.15
import KExtension.Preferences 1.0
import "."

// A bar of the preview: its fields in a row that only the wheel and the two arrows scroll. During a
// drag the free end of the bar is a drop zone as wide as the bar, and a field held over an arrow
// keeps the row moving that way.
Rectangle {
    id: root

    property var listModel: null
    property var draggingViewModel: null
    property Item dragRoot: null
    readonly property alias listView: list
    readonly property bool dragging: !!draggingViewModel && draggingViewModel.isDragging
    readonly property color globalColor: Preferences.settings.style && Preferences.settings.style.common
                                         && Preferences.settings.style.common.globalColor
                                         ? Preferences.settings.style.common.globalColor : "#f1c40f"

    height: 32
    color: "#25282b"
    border.width: dragging ? 1 : 0
    border.color: globalColor

    function fieldItem(key) {
        list.forceLayout()
        for (var i = 0; i < list.count; ++i) {
            var item = list.itemAtIndex(i)
            if (item && item.fieldKey === key)
                return item
        }
        return null
    }

    ListView {
        id: list
        anchors.fill: parent
        orientation: ListView.Horizontal
        interactive: false
        clip: true
        model: root.listModel
        delegate: ViewItemDelegate {
            listModel: root.listModel
            draggingViewModel: root.draggingViewModel
            dragRoot: root.dragRoot
            fieldKey: model.key
            fieldName: model.name
            fieldVisible: model.visible
            itemIndex: index
        }
        footer: DropArea {
            objectName: "barEndDropArea"
            keys: ["displayInfoField"]
            width: root.dragging ? root.width : 0
            height: root.height
            onEntered: if (root.draggingViewModel) root.draggingViewModel.enterDropArea(root.listModel)
        }
        move: Transition { NumberAnimation { property: "x"; duration: 200 } }
        moveDisplaced: Transition { NumberAnimation { property: "x"; duration: 200 } }
        displaced: Transition { NumberAnimation { property: "x"; duration: 200 } }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
        id: hover
        onWheel: list.flick(4 * wheel.angleDelta.y, 0)
    }

    Repeater {
        model: 2
        delegate: Image {
            objectName: index === 0 ? "barLeftArrow" : "barRightArrow"
            width: 30
            height: 30
            anchors.verticalCenter: parent.verticalCenter
            x: index === 0 ? 0 : root.width - width
            visible: hover.containsMouse
            source: index === 0 ? "../../../img/btn_scrollbar_leftward.png"
                                : "../../../img/btn_scrollbar_rightward.png"
            MouseArea {
                anchors.fill: parent
                onClicked: list.flick(index === 0 ? 500 : -500, 0)
            }
            DropArea {
                anchors.fill: parent
                keys: ["displayInfoField"]
                Timer {
                    interval: 50
                    repeat: true
                    running: parent.containsDrag
                    onTriggered: list.flick(index === 0 ? 500 : -500, 0)
                }
            }
        }
    }
}
