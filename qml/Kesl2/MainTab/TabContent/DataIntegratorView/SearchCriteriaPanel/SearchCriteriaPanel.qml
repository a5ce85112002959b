import QtQuick 2.15
import "../../../../Common/SlidePanel"
import "../../../../Common/TagInputBox"
import "../../../../Common/DateTimeRangeFilter"
import "../../../../Common/SearchCriteria"
import "../../../../Common/SearchCriteria/CriteriaRows.js" as CriteriaRows
import "../../AlarmSearchView/SearchCriteriaPanel" as Stations
import "."

// The criteria at the left of the data integration tab: the stations above a divider dragged
// between a quarter and three quarters of the height; below it the time frame, the criteria rows (a
// field of the source and its tags) and the search button, enabled while the time frame is valid, a
// station is chosen and there is a data source.
//   SearchCriteriaPanel { onStartSearch: view.search(startTimestamp, endTimestamp, filters) }
SlidePanel {
    id: root
    objectName: "dataCriteriaPanel"

    property var host: root
    property bool hasCategory: false
    readonly property var currentSelectedIDs: stations.currentSelectedIDs
    readonly property alias logic: logic
    readonly property alias stationSelection: stations
    readonly property alias timeFilter: timeFilter
    readonly property alias rows: repeater
    readonly property alias addButton: add
    readonly property alias searchButton: searchButton
    readonly property alias divider: layout.divider
    readonly property bool canSearch: hasCategory && timeFilter.isValid && currentSelectedIDs.length > 0

    signal startSearch(var startTimestamp, var endTimestamp, var filters)

    function init(uid) {
        logic.uid = String(uid)
        logic.resetCriteria()
    }
    function show() { open() }
    function hide() { close() }
    function changeCategory(category) { logic.changeCategory(category) }
    // every row's field and tags stored first
    function commitRows() { CriteriaRows.commitAll(repeater) }
    function search() {
        if (!canSearch)
            return false
        commitRows()
        var range = timeFilter.getTimestampRange()
        startSearch(range[0], logic.endOfSecond(range[1]), logic.filters())
        return true
    }

    position: SlidePosition.panelLeft
    slideDuration: 500
    slideEasing: Easing.InOutQuart

    SearchCriteriaPanelLogic {
        id: logic
        owner: root
    }

    CriteriaPanelLayout {
        id: layout
        anchors.fill: parent
        dividerName: "dataCriteriaDivider"
        stations: Stations.StationSelection {
            id: stations
            width: parent.width
            height: parent.height
        }
        criteria: CriteriaColumn {
            id: scroll
            objectName: "dataCriteriaScrollArea"
            anchors.fill: parent
            SectionTitle {
                objectName: "timeFrameTitle"
                text: qsTr("Select time frame")
            }
            SearchDateTimeFilter {
                id: timeFilter
                objectName: "dataTimeFilter"
                width: parent.width
                height: 30
            }
            SectionTitle {
                objectName: "criteriaTitle"
                text: qsTr("Search criteria")
            }
            Repeater {
                id: repeater
                model: logic.criteriaModel
                delegate: Item {
                    id: row
                    objectName: "dataCriteriaRow" + index
                    readonly property int rowIndex: index
                    readonly property alias fieldBox: fieldBox
                    readonly property alias tagBox: tags
                    readonly property alias removeButton: remove
                    property bool _loaded: false
                    width: scroll.column.width
                    height: Math.max(32, tags.height)

                    function commit() {
                        if (_loaded)
                            logic.updateCriteria(rowIndex, fieldBox.getSelectedField(), tags.getTagList())
                    }
                    function load() {
                        _loaded = false
                        fieldBox.clearFields()
                        fieldBox.appendFields(logic.fields)
                        var info = logic.criteriaInfo(rowIndex)
                        if (info.column !== "")
                            fieldBox.selectField(info.column)
                        tags.setTagList(info.value)
                        _loaded = true
                    }

                    FieldComboBox {
                        id: fieldBox
                        width: 110
                        height: 32
                        host: root.host
                        onSelectedIdsChanged: row.commit()
                    }
                    TagInputBox {
                        id: tags
                        objectName: "dataCriteriaTagBox"
                        anchors.left: fieldBox.right
                        anchors.leftMargin: 6
                        anchors.right: remove.left
                        anchors.rightMargin: 6
                        minBoxWidth: 100
                        onEditFinished: row.commit()
                        onCountChanged: row.commit()
                    }
                    RemoveCriteriaButton {
                        id: remove
                        objectName: "removeDataCriteriaButton"
                        anchors.right: parent.right
                        enabled: row.rowIndex > 0
                        tooltip.text: qsTr("Remove highlighted criteria")
                        onClicked: {
                            row._loaded = false
                            logic.removeCriteria(row.rowIndex)
                        }
                    }
                    Connections {
                        target: logic
                        function onFieldsAnswered() { row.load() }
                    }
                    Component.onCompleted: load()
                }
            }
            AddCriteriaButton {
                id: add
                objectName: "addDataCriteriaButton"
                tooltip.text: qsTr("Add criteria")
                onClicked: {
                    root.commitRows()
                    logic.addCriteria()
                }
            }
        }
    }
    SearchButton {
        id: searchButton
        objectName: "dataSearchButton"
        enabled: root.canSearch
        onClicked: root.search()
    }
}
