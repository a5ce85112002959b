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
    readonly property bool dragged: area.drag.active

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
        anchors.verticalCenter: area.drag.active ? undefined : parent.verticalCenter
        anchors.horizontalCenter: area.drag.active ? undefined : parent.horizontalCenter
        color: "#515b61"
        border.width: area.drag.active ? 2 : 1
        border.color: area.drag.active ? slot.globalColor : "#515b61"

        Drag.active: area.drag.active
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
            when: area.drag.active
            ParentChange { target: field; parent: slot.dragRoot ? slot.dragRoot : slot }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        drag.target: field
        drag.smoothed: false
        onPressed: {
            // The field starts the drag where it is drawn, lifted to the window's root.
            if (slot.draggingViewModel)
                slot.draggingViewModel.startDragging(slot.listModel, slot.fieldKey)
        }
        onReleased: {
            field.Drag.drop()
            if (slot.draggingViewModel)
                slot.draggingViewModel.finishDragging()
        }
        onCanceled: if (slot.draggingViewModel) slot.draggingViewModel.finishDragging()
    }
}
