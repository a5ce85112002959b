import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../fonts"

// One field of a bar. Dragged, the field is lifted to the window's root item, wears a border in
// the global colour and carries its centre as the drag's hot spot; entering another field tells
// the dragging model where the dragged field would go. Hidden fields (the copy a drag leaves in the
// other bar) take no room.
DropArea {
    id: slot

    property var listModel: null
    property var draggingViewModel: null
    property Item dragRoot: null
    property string fieldKey: ""
    property string fieldName: ""
    property bool fieldVisible: true
    property int itemIndex: -1
    readonly property color globalColor: Preferences.settings.style && Preferences.settings.style.common
                                         && Preferences.settings.style.common.globalColor
                                         ? Preferences.settings.style.common.globalColor : "#f1c40f"
    readonly property alias field: field
    // Lifted and following the pointer, once it moved a few pixels with the button down.
    readonly property bool dragged: core.dragging

    keys: ["displayInfoField"]
    width: fieldVisible ? label.implicitWidth + 16 : 0
    height: 32
    visible: fieldVisible

    onEntered: {
        if (slot.draggingViewModel && drag.source !== field)
            slot.draggingViewModel.enterDropArea(slot.listModel, slot)
    }

    Rectangle {
        id: field
        objectName: "displayField_" + slot.fieldKey

        width: label.implicitWidth + 12
        height: 22
        anchors.verticalCenter: slot.dragged ? undefined : parent.verticalCenter
        anchors.horizontalCenter: slot.dragged ? undefined : parent.horizontalCenter
        color: "#515b61"
        border.width: slot.dragged ? 2 : 1
        border.color: slot.dragged ? slot.globalColor : "#515b61"

        Drag.active: slot.dragged
        Drag.source: field
        Drag.keys: ["displayInfoField"]
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2

        Text {
            id: label
            anchors.centerIn: parent
            text: slot.fieldName
            textFormat: Text.PlainText
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 13
        }

        states: State {
            when: slot.dragged
            ParentChange { target: field; parent: slot.dragRoot ? slot.dragRoot : slot }
        }
    }

    QtObject {
        id: core
        property bool dragging: false
        property point pressedAt: Qt.point(0, 0)
        readonly property int threshold: 4

        function follow(mouse) {
            var p = area.mapToItem(field.parent, mouse.x, mouse.y)
            field.x = p.x - field.width / 2
            field.y = p.y - field.height / 2
        }

        function finish() {
            if (!dragging)
                return
            field.Drag.drop()
            dragging = false
            if (slot.draggingViewModel)
                slot.draggingViewModel.finishDragging()
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        preventStealing: true
        onPressed: core.pressedAt = Qt.point(mouse.x, mouse.y)
        onPositionChanged: {
            if (!core.dragging) {
                if (Math.abs(mouse.x - core.pressedAt.x) < core.threshold
                        && Math.abs(mouse.y - core.pressedAt.y) < core.threshold)
                    return
                if (slot.draggingViewModel)
                    slot.draggingViewModel.startDragging(slot.listModel, slot.fieldKey)
                core.dragging = true
            }
            core.follow(mouse)
        }
        onReleased: core.finish()
        onCanceled: core.finish()
    }
}
