import QtQuick 2.15
import "../../../../../Common/DateTimeRangeFilter"
import "../../../../../Common/ComboBox"
import "../../../../../Common/Button"
import "../../../../../Common/SearchCriteria"
import "../../../../../fonts"
import ".."
import "."

// The left panel of an event search: the devices above a divider dragged between a quarter and three
// quarters of the height; below it the time frame, the event types, the description criteria and
// the search button, enabled while the criteria are valid.
Item {
    id: root

    property var viewModel: null
    property var deviceModel: null
    property var host: root
    readonly property alias stationSelection: stations
    readonly property alias timeFilter: timeFilter
    readonly property alias eventTypeBox: typeBox
    readonly property alias criteria: criteria
    readonly property alias divider: layout.divider
    readonly property alias searchButton: searchButton
    readonly property bool noEventTypeWarning: core.noTypeWarning

    signal search()

    width: 360

    QtObject {
        id: core
        property bool noTypeWarning: false
    }

    function syncDevices() { if (viewModel) viewModel.stationIdList = stations.selectedIds() }
    function syncTypes() { if (viewModel) viewModel.eventTypeIdList = typeBox.selectedIds.map(function (id) { return viewModel.typeIdOf(id) }) }

    Rectangle {
        anchors.fill: parent
        color: "#1c1e21"
    }

    CriteriaPanelLayout {
        id: layout
        anchors.fill: parent
        stationsTop: 12
        dividerName: "criteriaDivider"
        dividerShare: 0.4
        stations: StationSelection {
            id: stations
            objectName: "stationSelection"
            width: parent.width
            height: parent.height
            deviceModel: root.deviceModel
            onSelectionChanged: root.syncDevices()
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
                objectName: "eventTimeFilter"
                width: parent.width
                height: 30
            }
            SectionTitle {
                objectName: "eventTypeTitle"
                text: qsTr("Event type")
            }
            ComboBoxMultiSelection {
                id: typeBox
                objectName: "eventTypeBox"
                width: parent.width
                height: 32
                host: root.host
                boundary: root.host
                selectAllStr: qsTr("All events")
                dropList.model: types
                onOpenedChanged: {
                    if (opened)
                        core.noTypeWarning = false
                    else if (selectedIds.length === 0)
                        core.noTypeWarning = true
                }
                onSelectedIdsChanged: {
                    if (selectedIds.length > 0)
                        core.noTypeWarning = false
                    root.syncTypes()
                }
            }
            Text {
                objectName: "noEventTypeWarning"
                visible: core.noTypeWarning
                text: qsTr("Select at least one trigger")
                color: "#f5a623"
                font.family: RobotoRegular.name
                font.pixelSize: 12
            }
            Criteria {
                id: criteria
                objectName: "criteria"
                width: parent.width
                viewModel: root.viewModel
                host: root.host
            }
        }
    }
    ListModel { id: types }
    IconTextButton {
        id: searchButton
        objectName: "eventSearchButton"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
        height: 36
        enabled: root.viewModel !== null && root.viewModel.allCriteriaValid
        opacity: enabled ? 1 : 0.4
        iconSource: "../../../../../img/icon_global_search_white.svg"
        tooltip.text: qsTr("Search")
        onClicked: {
            criteria.commit()
            root.search()
        }
    }
    Binding {
        target: root.viewModel
        property: "isTimeValid"
        value: timeFilter.isValid
        when: root.viewModel !== null
    }
    function fillTypes() {
        types.clear()
        var list = viewModel ? viewModel.eventTypes : []
        list.forEach(function (t) { types.append({ idRole: t.id, nameRole: t.name }) })
        typeBox.selectAllItem()
        syncTypes()
    }
    onViewModelChanged: fillTypes()
    Component.onCompleted: {
        fillTypes()
        syncDevices()
        if (viewModel)
            viewModel.readTimeRange = function () { return timeFilter.getTimestampRange() }
    }
}
