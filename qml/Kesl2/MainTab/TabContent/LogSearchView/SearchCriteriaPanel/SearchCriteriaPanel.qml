import QtQuick 2.15
import "../../../../Common/SlidePanel"
import "../../../../Common/ComboBox"
import "../../../../Common/TagInputBox"
import "../../../../Common/DateTimeRangeFilter"
import "../../../../Common/LogManager"
import "../../../../Common/SearchCriteria"
import "../../../../Common/SearchCriteria/CriteriaRows.js" as CriteriaRows
import "../../AlarmSearchView/SearchCriteriaPanel"
import "."

// What a log search looks for, in a panel sliding in from the left (its switch button stays at its
// right edge, closed or open): the stations above a divider dragged between a quarter and three
// quarters of the height; below it the time frame, category, log type, severity, status and the
// user or description criteria; the search button, enabled while the time frame is valid and a
// station is chosen, emits startSearch with the values the log plug-in takes.
SlidePanel {
    id: root
    objectName: "logSearchCriteriaPanel"

    readonly property string searchCategory: categoryField.titleText
    readonly property string searchLogType: typeField.titleText
    readonly property alias logic: logic
    readonly property alias stationSelection: stations
    readonly property alias timeFilter: timeFilter
    readonly property alias categoryField: categoryField
    readonly property alias typeField: typeField
    readonly property alias severityField: severityField
    readonly property alias statusField: statusField
    readonly property alias rules: rulesRepeater
    readonly property alias addButton: add
    readonly property alias searchButton: searchButton
    readonly property alias switchButton: switchButton
    readonly property alias divider: layout.divider
    readonly property bool canSearch: timeFilter.isValid && stations.currentSelectedIDs.length > 0

    signal startSearch(int category, int logGroupType, var ruleList, string severity, bool includeLowerLevel,
                       int status, var startTime, var endTime, var selectedStations)

    function show() { open() }
    function hide() { close() }
    // every row's tags stored
    function commitRules() { CriteriaRows.commitAll(rulesRepeater) }
    function search() {
        commitRules()
        var range = timeFilter.getTimestampRange()
        var severity = logic.severityArguments(severityField.selectionId)
        startSearch(Number(categoryField.selectionId), Number(typeField.selectionId), logic.ruleList(),
                    severity[0], severity[1], Number(statusField.selectionId), new Date(range[0]), new Date(range[1]),
                    stations.currentSelectedIDs.slice())
    }

    position: SlidePosition.panelLeft
    slideDuration: 500
    slideEasing: Easing.InOutQuart
    color: "#1c1e21"

    SearchCriteriaPanelLogic { id: logic }

    // outside the panel at its right edge: it stays in view while the panel is out
    Rectangle {
        id: switchButton
        objectName: "criteriaSwitchButton"
        x: root.width
        y: 16
        z: 2
        width: 24
        height: 48
        color: root.color
        Image {
            objectName: "criteriaSwitchIcon"
            anchors.centerIn: parent
            width: 20
            height: 20
            source: root.isOpened ? "../../../../img/common/previous.svg" : "../../../../img/btn_global_next_30.svg"
        }
        // every button is taken (none goes through to the table under it); only the left one toggles
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: if (mouse.button === Qt.LeftButton) root.isOpened ? root.hide() : root.show()
        }
    }

    CriteriaPanelLayout {
        id: layout
        anchors.fill: parent
        dividerName: "criteriaDivider"
        dividerShare: 0.4
        stations: StationSelection {
            id: stations
            width: parent.width
            height: parent.height
        }
        criteria: CriteriaColumn {
            id: scroll
            objectName: "criteriaScrollArea"
            anchors.fill: parent
            SectionTitle {
                objectName: "timeFrameTitle"
                text: qsTr("Select time frame")
            }
            SearchDateTimeFilter {
                id: timeFilter
                objectName: "logTimeFilter"
                width: parent.width
                height: 30
                buttonText: qsTr("Last hour")
                millisecondForwardStartTime: 3600000
            }
            FieldComboBox {
                id: categoryField
                objectName: "categoryField"
                width: parent.width
                fieldText: qsTr("Category")
                host: root
                onSelectionIdChanged: if (selectionId !== "") typeField.appendFields(logic.typeFields(selectionId))
            }
            FieldComboBox {
                id: typeField
                objectName: "logTypeField"
                width: parent.width
                fieldText: qsTr("Log type")
                host: root
            }
            FieldComboBox {
                id: severityField
                objectName: "severityField"
                width: parent.width
                fieldText: qsTr("Severity")
                host: root
            }
            FieldComboBox {
                id: statusField
                objectName: "statusField"
                width: parent.width
                fieldText: qsTr("Status")
                host: root
            }
            SectionTitle {
                objectName: "criteriaTitle"
                text: qsTr("Search criteria")
            }
            Repeater {
                id: rulesRepeater
                model: logic.rulesModel
                Item {
                    id: row
                    objectName: "criteriaRow_" + index
                    readonly property int ruleIndex: index
                    readonly property alias typeBox: typeBox
                    readonly property alias tagBox: tags
                    readonly property alias removeButton: remove
                    property bool loaded: false
                    width: scroll.column.width
                    height: Math.max(32, tags.height)
                    function commit() {
                        if (loaded)
                            logic.updateRule(ruleIndex, typeBox.selectionId, tags.getTagList())
                    }
                    FieldComboBox {
                        id: typeBox
                        objectName: "criteriaTypeBox"
                        width: 110
                        host: root
                        spacing: 0
                        onSelectionIdChanged: row.commit()
                    }
                    TagInputBox {
                        id: tags
                        objectName: "criteriaTagBox"
                        // the box lays its tags out by its least width: all the row leaves it
                        x: typeBox.width + 6
                        minBoxWidth: Math.max(80, row.width - typeBox.width - remove.width - 12)
                        onEditFinished: row.commit()
                        onCountChanged: row.commit()
                    }
                    RemoveCriteriaButton {
                        id: remove
                        objectName: "removeCriteriaButton"
                        anchors.right: parent.right
                        enabled: row.ruleIndex > 0
                        tooltip.text: qsTr("Remove highlighted criteria")
                        onClicked: {
                            root.commitRules()
                            row.loaded = false
                            logic.removeRule(row.ruleIndex)
                        }
                    }
                    Component.onCompleted: {
                        typeBox.appendFields(logic.criteriaTypeFields)
                        var rule = logic.ruleAt(ruleIndex)
                        typeBox.comboBox.dropList.setSelectIDList([String(rule.type)])
                        typeBox.comboBox.refreshText()
                        tags.setTagList(rule.tagList)
                        loaded = true
                    }
                }
            }
            AddCriteriaButton {
                id: add
                objectName: "addCriteriaButton"
                tooltip.text: qsTr("Add criteria")
                onClicked: {
                    root.commitRules()
                    logic.addRule(LogCriteriaType.user, [])
                }
            }
        }
    }
    SearchButton {
        id: searchButton
        objectName: "logSearchButton"
        enabled: root.canSearch
        onClicked: root.search()
    }
    Component.onCompleted: {
        categoryField.appendFields(logic.categoryFields)
        typeField.appendFields(logic.typeFields(LogCategory.all))
        severityField.appendFields(logic.severityFields)
        statusField.appendFields(logic.statusFields)
    }
}
