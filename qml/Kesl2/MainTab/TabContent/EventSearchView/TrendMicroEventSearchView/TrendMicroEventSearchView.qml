import QtQuick 2.15
import "../SmartVcaSearchView/SearchCriteriaPanel" as Criteria
import "../SmartVcaSearchView/TitlePanel" as Title
import "../SmartVcaSearchView/ResultPanel" as Shared
import "ResultPanel"
import "."

// The security event search: the criteria panel at the left, the title bar (with the maker's page
// about the events) and the results at the right: a wide table and, in picture view, the trend chart
// above it. No detail panel, snapshot or timeline: a security event has no recording. Destroying the
// view empties the plug-in's results.
Item {
    id: root
    objectName: "trendMicroEventSearchView"

    // the tab's view model
    property var eventViewModel: null
    property string title: qsTr("Trend Micro IoT Security event search")
    // the desktop's browser (anything with openUrlExternally(url))
    property var webLauncher: Qt
    readonly property var viewCell: null
    readonly property alias viewModel: vm
    readonly property alias criteriaPanel: criteria
    readonly property alias titlePanel: titleBar
    readonly property alias resultPanel: results
    readonly property alias resultLogic: logic
    property var deviceModel: null

    TrendMicroEventViewViewModel { id: vm }

    Rectangle {
        anchors.fill: parent
        color: "#141517"
    }

    Shared.ResultPanelLogic {
        id: logic
        eventTypes: vm.eventTypes.map(function (t) { return { id: String(t.id), name: t.name } })
    }

    Criteria.SearchCriteriaPanel {
        id: criteria
        objectName: "searchCriteriaPanel"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 360
        viewModel: vm
        deviceModel: root.deviceModel
        host: root
        onSearch: vm.queryEvent()
    }
    Title.TitlePanel {
        id: titleBar
        objectName: "eventTitlePanel"
        anchors { top: parent.top; left: criteria.right; right: parent.right }
        viewModel: vm
        chartIcon: "../../../../img/event_search/btn_line_chart_view.svg"
        showMoreInfo: true
        onMoreInfoClicked: vm.openMoreInfo(root.webLauncher)
    }
    ResultPanel {
        id: results
        objectName: "eventResultPanel"
        anchors { top: titleBar.bottom; left: criteria.right; right: parent.right; bottom: parent.bottom; margins: 10 }
        viewModel: vm
        logic: logic
    }

    Component.onCompleted: {
        vm.owner = root
        vm.start()
        deviceModel = vm.deviceModel(root) || null
    }
    Component.onDestruction: vm.stop()
}
