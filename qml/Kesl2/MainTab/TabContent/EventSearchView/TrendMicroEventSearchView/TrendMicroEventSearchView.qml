import QtQuick 2.15
import "../../../../Common/SearchTab"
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

    Shared.ResultPanelLogic {
        id: logic
        eventTypes: vm.eventTypes.map(function (t) { return { id: String(t.id), name: t.name } })
    }

    SearchTabFrame {
        anchors.fill: parent
        titleAcross: false
        criteriaWidth: 360
        criteriaOpen: true

        criteria: Criteria.SearchCriteriaPanel {
            id: criteria
            objectName: "searchCriteriaPanel"
            width: parent.width
            height: parent.height
            viewModel: vm
            deviceModel: root.deviceModel
            host: root
            onSearch: vm.queryEvent()
        }
        title: Title.TitlePanel {
            id: titleBar
            objectName: "eventTitlePanel"
            width: parent.width
            viewModel: vm
            chartIcon: "../../../../img/event_search/btn_line_chart_view.svg"
            showMoreInfo: true
            onMoreInfoClicked: vm.openMoreInfo(root.webLauncher)
        }
        results: ResultPanel {
            id: results
            objectName: "eventResultPanel"
            anchors.fill: parent
            anchors.margins: 10
            viewModel: vm
            logic: logic
        }
    }

    Component.onCompleted: {
        vm.owner = root
        vm.start()
        deviceModel = vm.deviceModel(root) || null
    }
    Component.onDestruction: vm.stop()
}
