import QtQuick 2.15

// The criteria of smart search I: the span, the sensitivity, how long a motion may go on before it
// is left out, and the least time between two results, both in whole seconds.
CriteriaForm {
    id: root

    readonly property bool hasError: exclusion.empty || interval.empty || dateError

    function getExclusionSeconds() { return Number(exclusion.text) }
    function getIntervalSeconds() { return Number(interval.text) }
    function getMinActivityDuration() { return 0 }
    function getActivityMergeInterval() { return 0 }

    NumberField {
        id: exclusion
        objectName: "exclusionSeconds"
        width: root.width
        title: qsTr("Continuous detection for exclusion")
        text: "0"
        regExp: /\d*/
        textColor: root.textColor
    }
    NumberField {
        id: interval
        objectName: "intervalSeconds"
        width: root.width
        title: qsTr("Interval between search results")
        text: "5"
        regExp: /\d*/
        textColor: root.textColor
    }
}
