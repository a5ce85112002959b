import QtQuick 2.15
import "../../../../Common/SlidePanel"
import "../../../../Common/SearchCriteria"
import "."

// The search criteria at the left of the alarm list tab: the stations above a divider dragged
// between a quarter and three quarters of the height, the other criteria below it and the search
// button at the bottom right, enabled while the criteria are valid and a station is chosen.
//   SearchCriteriaPanel { viewModel: tabVm }   // its button emits tabVm.startSearching(...)
SlidePanel {
    id: root
    objectName: "alarmSearchCriteriaPanel"

    property var viewModel: null
    readonly property alias panelViewModel: pvm
    readonly property alias stationSelection: stations
    readonly property alias criteria: criteria
    readonly property alias divider: layout.divider
    readonly property alias searchButton: searchButton

    function search() { return pvm.search() }

    position: SlidePosition.panelLeft

    SearchCriteriaPanelViewModel {
        id: pvm
        alarmViewModel: root.viewModel
        criteria: criteria
        stations: stations
    }

    CriteriaPanelLayout {
        id: layout
        anchors.fill: parent
        dividerName: "criteriaDivider"
        stations: StationSelection {
            id: stations
            width: parent.width
            height: parent.height
        }
        criteria: Criteria {
            id: criteria
            anchors.fill: parent
            host: root
        }
    }
    SearchButton {
        id: searchButton
        objectName: "alarmSearchButton"
        enabled: pvm.canSearch
        onClicked: root.search()
    }
}
