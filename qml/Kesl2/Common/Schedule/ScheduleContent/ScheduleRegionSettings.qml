import QtQuick 2.15
import "../../../fonts"
import "../../Button"
import "ScheduleMath.js" as M
import "."

// What a focused region shows inside it: its time span, the choice of continuous or event
// recording (recording schedules only) and, for event recording, the button to its trigger events.
Column {
    id: root

    property Item region: null
    property bool showTypeList: true

    signal recordingTypeChosen(int type)
    signal triggerEventsClicked()

    spacing: 4

    Text {
        objectName: "scheduleRegionSpan"
        text: root.region ? M.spanText(root.region.startTime, root.region.endTime) : ""
        color: "#ffffff"
        font.family: RobotoMedium.name
        font.pixelSize: 12
    }
    Row {
        objectName: "scheduleRegionTypeList"
        visible: root.showTypeList
        spacing: 2
        Repeater {
            model: [
                { type: RecordingType.continuous, text: qsTr("Continuous"), name: "scheduleTypeContinuous" },
                { type: RecordingType.event, text: qsTr("Events Only"), name: "scheduleTypeEvent" }
            ]
            TextButton {
                objectName: modelData.name
                readonly property bool chosen: root.region !== null && root.region.recordingType === modelData.type
                height: 22
                extraWidth: 12
                text: modelData.text
                textFont.pixelSize: 11
                buttonColor: chosen ? "#1b1e21" : "#66000000"
                borderColor: chosen ? "#ffffff" : "transparent"
                borderWidth: 1
                onClicked: root.recordingTypeChosen(modelData.type)
            }
        }
    }
    TextButton {
        objectName: "scheduleTriggerEventsButton"
        visible: root.showTypeList && root.region !== null && root.region.recordingType === RecordingType.event
        height: 22
        extraWidth: 12
        text: qsTr("Trigger events")
        textFont.pixelSize: 11
        buttonColor: "#66000000"
        onClicked: root.triggerEventsClicked()
    }
}
