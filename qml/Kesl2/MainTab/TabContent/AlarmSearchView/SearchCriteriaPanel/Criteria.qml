import QtQuick 2.15
import "../../../../Common/DateTimeRangeFilter"
import "../../../../Common/ComboBox"
import "../../../../Common/SearchCriteria"
import "../../../../Common/SearchCriteria/CriteriaRows.js" as CriteriaRows
import "../../../../Common/Tooltip"
import "Component"
import "."

// What an alarm search looks for, in a scrolling column: the time frame, the triggers, the
// processing statuses and the name or trigger-source criteria. A trigger or status box closed with
// nothing chosen points its tip at itself; scrolling or a click in the column hides the tips.
//   Criteria { host: panel }   // criteria.isCriteriaValid, criteria.getRules()
Item {
    id: root
    objectName: "alarmCriteria"

    property var host: root
    readonly property alias viewModel: vm
    readonly property alias timeFilter: timeFilter
    readonly property alias triggerBox: triggerBox
    readonly property alias statusBox: statusBox
    readonly property alias triggerTip: triggerTip
    readonly property alias statusTip: statusTip
    readonly property alias rows: repeater
    readonly property alias addButton: add
    readonly property alias scrollArea: scroll
    readonly property var triggerTypeIDFilters: triggerBox.selectedIds.slice()
    readonly property var statusTypeIDFilters: statusBox.selectedIds.slice()
    readonly property bool isCriteriaValid: timeFilter.isValid && triggerTypeIDFilters.length > 0
                                            && statusTypeIDFilters.length > 0

    function getStartTime() { return new Date(timeFilter.getStartTimestamp()) }
    function getEndTime() { return new Date(timeFilter.getEndTimestamp()) }
    // both ends read at one moment (a span up to now would otherwise end a little after it starts
    // plus its length)
    function getTimeRange() { return timeFilter.getTimestampRange().map(function (t) { return new Date(t) }) }
    // every row's tags stored first
    function getRules() {
        CriteriaRows.commitAll(repeater)
        return vm.getRules()
    }
    function hideTips() {
        triggerTip.hide()
        statusTip.hide()
    }
    function pointTip(tip, box) {
        var p = box.mapToItem(root, box.width / 2, box.height)
        tip.arrowX = p.x
        tip.arrowY = p.y + 2
        tip.show()
    }

    CriteriaViewModel { id: vm }

    CriteriaColumn {
        id: scroll
        objectName: "criteriaScrollArea"
        anchors.fill: parent
        SectionTitle {
            objectName: "timeFrameTitle"
            text: qsTr("Select time frame")
        }
        SearchDateTimeFilter {
            id: timeFilter
            objectName: "alarmTimeFilter"
            width: parent.width
            height: 30
        }
        SectionTitle {
            objectName: "triggerTitle"
            text: qsTr("Trigger by")
        }
        ComboBoxMultiSelection {
            id: triggerBox
            objectName: "triggerBox"
            width: parent.width
            height: 32
            host: root.host
            boundary: root.host
            selectAllStr: qsTr("All triggers")
            dropList.model: triggers
            onOpenedChanged: {
                if (opened)
                    triggerTip.hide()
                else if (selectedIds.length === 0)
                    root.pointTip(triggerTip, triggerBox)
            }
            Component.onCompleted: selectAllItem()
        }
        SectionTitle {
            objectName: "statusTitle"
            text: qsTr("Status")
        }
        ComboBoxMultiSelection {
            id: statusBox
            objectName: "statusBox"
            width: parent.width
            height: 32
            host: root.host
            boundary: root.host
            selectAllStr: qsTr("All status")
            dropList.model: statuses
            onOpenedChanged: {
                if (opened)
                    statusTip.hide()
                else if (selectedIds.length === 0)
                    root.pointTip(statusTip, statusBox)
            }
            Component.onCompleted: selectAllItem()
        }
        SectionTitle {
            objectName: "criteriaTitle"
            text: qsTr("Search criteria")
        }
        Repeater {
            id: repeater
            model: vm.ruleModel
            SearchCriteriaDelegate {
                objectName: "criteriaRow_" + index
                width: scroll.column.width
                viewModel: vm
                ruleIndex: index
                host: root.host
                onRemoveClicked: {
                    root.getRules()
                    vm.removeRule(index)
                }
            }
        }
        AddCriteriaButton {
            id: add
            objectName: "addCriteriaButton"
            tooltip.text: qsTr("Add criterion")
            onClicked: {
                root.getRules()
                vm.addNewRule(CriteriaType.name, [])
            }
        }
    }
    // a click in the column hides the tips and goes on to what is under it
    MouseArea {
        anchors.fill: parent
        z: -1
        onPressed: {
            root.hideTips()
            mouse.accepted = false
        }
    }
    Connections {
        target: scroll.scrollBoundary
        function onContentYChanged() { root.hideTips() }
    }
    // the ids are those of AlarmTriggerType
    ListModel {
        id: triggers
        ListElement { idRole: "0"; nameRole: qsTr("Camera") }
        ListElement { idRole: "1"; nameRole: qsTr("System/Site") }
        ListElement { idRole: "2"; nameRole: qsTr("External devices") }
    }
    // the ids are those of AlarmProcessingStatus
    ListModel {
        id: statuses
        ListElement { idRole: "0"; nameRole: qsTr("New") }
        ListElement { idRole: "1"; nameRole: qsTr("In progress") }
        ListElement { idRole: "2"; nameRole: qsTr("False alarm") }
        ListElement { idRole: "3"; nameRole: qsTr("Close") }
    }
    LightWarningTip {
        id: triggerTip
        objectName: "triggerTip"
        text: qsTr("Select at least one trigger")
        enableAutoDisappear: false
        arrowDirection: direct.down
        z: 10
    }
    LightWarningTip {
        id: statusTip
        objectName: "statusTip"
        text: qsTr("Select at least one status")
        enableAutoDisappear: false
        arrowDirection: direct.down
        z: 10
    }
}
