import QtQuick 2.15
import "../../../Common/Switch"
import "../../../Common/Label"

// The criteria of smart search II: the span, the sensitivity, people only or any activity, and the
// optional time filter (shortest activity and the gap that merges two, in milliseconds).
CriteriaForm {
    id: root

    readonly property bool hasError: minDuration.empty || mergeInterval.empty || dateError
    property alias humanDetection: humanSwitch.checked

    function getMinActivityDuration() { return timeFilter.checked ? minDuration.text : "0" }
    function getActivityMergeInterval() { return timeFilter.checked ? mergeInterval.text : "0" }
    function switchOnHumanDetection() { humanSwitch.checked = true }

    Row {
        width: root.width
        height: 30
        Label { text: qsTr("People detection"); color: root.textColor; width: parent.width - humanSwitch.width }
        Switch { id: humanSwitch; objectName: "humanDetectionSwitch"; anchors.verticalCenter: parent.verticalCenter }
    }
    Row {
        width: root.width
        height: 30
        Label { text: qsTr("Time filter"); color: root.textColor; width: parent.width - timeFilter.width }
        Switch { id: timeFilter; objectName: "timeFilterSwitch"; anchors.verticalCenter: parent.verticalCenter }
    }
    NumberField {
        id: minDuration
        objectName: "minActivityDuration"
        enabled: timeFilter.checked
        width: root.width
        title: qsTr("Minimum activity duration (ms)")
        text: "500"
        regExp: /\d{0,4}/
        rangeTip: qsTr("Range: 0 ~ 9999 ms")
        textColor: root.textColor
    }
    NumberField {
        id: mergeInterval
        objectName: "activityMergeInterval"
        enabled: timeFilter.checked
        width: root.width
        title: qsTr("Activity merge interval (ms)")
        text: "1500"
        regExp: /\d{0,4}/
        rangeTip: qsTr("Range: 0 ~ 9999 ms")
        textColor: root.textColor
    }
}
