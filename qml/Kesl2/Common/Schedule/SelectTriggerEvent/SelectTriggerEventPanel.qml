import QtQuick 2.15
import "../../../ConfigCommon"
import "../../../fonts"
import "../../Panel"
import "."

// The trigger chooser of an event-recording region: opened with the region's map and the callback
// that stores a new one; "Apply" calls it with every event, option and state key, then closes.
//
//   chooser.open(region.triggerEvents, function (map) { region.setTriggerEvents(map) })
Panel {
    id: root

    property var _callback: null

    signal closed()

    function open(oldTriggerEvents, callback) {
        viewModel.load(oldTriggerEvents)
        _callback = callback
        visible = true
        forceActiveFocus()
    }
    function close() {
        visible = false
        _callback = null
        closed()
    }
    function apply() {
        var callback = _callback
        var map = viewModel.toMap()
        close()
        if (typeof callback === "function")
            callback(map)
    }

    objectName: "selectTriggerEventPanel"
    visible: false
    width: 540
    height: body.y + body.height + 70
    color: "#33393d"
    radius: 3

    Keys.onEscapePressed: close()

    SelectTriggerEventPanelViewModel { id: viewModel }

    Text {
        objectName: "selectTriggerEventTitle"
        x: 20
        y: 16
        text: qsTr("Select trigger events")
        color: "#ffffff"
        font.family: RobotoMedium.name
        font.pixelSize: 16
    }
    TriggerEventContent {
        id: body
        x: 20
        y: 56
        viewModel: viewModel
    }
    CommandButtons {
        objectName: "selectTriggerEventButtons"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        height: 30
        applyButtonText: qsTr("Apply")
        applyButtonEnabled: true
        cancelButtonEnabled: true
        applyButtonObjName: "btnApplyTriggerEvents"
        cancelButtonObjName: "btnCancelTriggerEvents"
        onApply: root.apply()
        onCancel: root.close()
    }
}
