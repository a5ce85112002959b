import QtQuick 2.15
import "."

// The focused alarm's name, its station's name and its trigger source.
Column {
    id: root

    property var viewModel: null

    spacing: 8
    BasicInfoText {
        objectName: "detailAlarmName"
        width: root.width
        caption: qsTr("Name")
        value: root.viewModel ? root.viewModel.alarmName : ""
    }
    BasicInfoText {
        objectName: "detailStationName"
        width: root.width
        caption: qsTr("Station")
        value: root.viewModel ? root.viewModel.stationName : ""
    }
    BasicInfoText {
        objectName: "detailTriggerSource"
        width: root.width
        caption: qsTr("Trigger source")
        value: root.viewModel ? root.viewModel.triggerSourceName : ""
    }
}
