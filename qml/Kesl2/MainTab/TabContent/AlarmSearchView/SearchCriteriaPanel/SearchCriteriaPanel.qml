import QtQuick 2.15
import "../../../../Common/SlidePanel"
import "../../../../Common/Button"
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
    Rectangle {
        id: divider
        objectName: "criteriaDivider"
        width: root.width
        height: 6
        y: Math.round(root.height * 0.5)
        color: "#2a2d31"
        readonly property real minimumY: root.height * 0.25
        readonly property real maximumY: root.height * 0.75
        MouseArea {
            objectName: "criteriaDividerArea"
            anchors.fill: parent
            cursorShape: Qt.SizeVerCursor
            drag.target: divider
            drag.axis: Drag.YAxis
            drag.minimumY: divider.minimumY
            drag.maximumY: divider.maximumY
        }
    }
    Criteria {
        id: criteria
        anchors { top: divider.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: searchButton.top; bottomMargin: 8 }
        host: root
    }
    IconTextButton {
        id: searchButton
        objectName: "alarmSearchButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 36
        height: 36
        extraWidth: 0
        extraHeight: 0
        iconSource: "../../../../img/btn_global_smartsearch.svg"
        tooltip.text: qsTr("Search")
        enabled: pvm.canSearch
        opacity: enabled ? 1 : 0.4
        onClicked: root.search()
    }
}
