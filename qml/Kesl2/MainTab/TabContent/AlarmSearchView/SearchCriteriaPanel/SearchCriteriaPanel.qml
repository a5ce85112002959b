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
    readonly property alias divider: divider
    readonly property alias searchButton: searchButton

    function search() { return pvm.search() }

    position: SlidePosition.panelLeft

    SearchCriteriaPanelViewModel {
        id: pvm
        alarmViewModel: root.viewModel
        criteria: criteria
        stations: stations
    }

    StationSelection {
        id: stations
        x: 16
        y: 16
        width: root.width - 32
        height: divider.y - y - 6
    }
    // The boundary between the stations and the other criteria.
    CriteriaDivider {
        id: divider
        objectName: "criteriaDivider"
    }
    Criteria {
        id: criteria
        anchors { top: divider.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: searchButton.top; bottomMargin: 8 }
        host: root
    }
    SearchButton {
        id: searchButton
        objectName: "alarmSearchButton"
        enabled: pvm.canSearch
        onClicked: root.search()
    }
}
