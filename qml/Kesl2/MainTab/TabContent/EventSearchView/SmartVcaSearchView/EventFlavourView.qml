import QtQuick 2.15
import "../../../../Common/SearchTab"
import "../DetailPanel"
import "SearchCriteriaPanel"
import "TitlePanel"
import "ResultPanel"
import "."

// A device or analytics event search: the criteria panel at the left, the title bar and the results
// at the right, and the detail panel of the chosen event sliding in over them. The flavour's view
// model gives what differs. Destroying the view empties the plug-in's results.
//   EventFlavourView { title: qsTr("General event search"); viewModel: GeneralEventSearchViewModel {} }
Item {
    id: root

    // the tab's view model (play panel) and cache folder
    property var eventViewModel: null
    property string cacheKey: ""
    property string title: ""
    property var viewModel: null
    readonly property alias detailPanel: detail
    readonly property var viewCell: detail.viewCell
    readonly property alias criteriaPanel: criteria
    readonly property alias titlePanel: titleBar
    readonly property alias resultPanel: results
    readonly property alias resultLogic: logic
    property var deviceModel: null

    signal playbackVideo(var nodeId, real timestamp)

    ResultPanelLogic {
        id: logic
        eventTypes: root.viewModel ? root.viewModel.eventTypes : []
    }

    SearchTabFrame {
        anchors.fill: parent
        titleAcross: false
        criteriaWidth: 360
        criteriaOpen: true
        detailWidth: 420

        criteria: SearchCriteriaPanel {
            id: criteria
            objectName: "searchCriteriaPanel"
            width: parent.width
            height: parent.height
            viewModel: root.viewModel
            deviceModel: root.deviceModel
            host: root
            onSearch: root.viewModel.queryEvent()
        }
        title: TitlePanel {
            id: titleBar
            objectName: "eventTitlePanel"
            width: parent.width
            viewModel: root.viewModel
        }
        results: ResultPanel {
            id: results
            objectName: "eventResultPanel"
            anchors.fill: parent
            anchors.margins: 10
            viewModel: root.viewModel
            logic: logic
            smartSearchKey: root.cacheKey
            onRowChosen: detail.updatePanel(row)
            onRowOpened: detail.openPanel(row)
            onRowPlayed: detail.openPanelAndPlay(row)
        }
        detail: DetailPanel {
            id: detail
            width: parent.width
            height: parent.height
            model: root.viewModel ? root.viewModel.eventModel : null
            logic: logic
            onPlaybackVideo: root.playbackVideo(nodeId, timestamp)
            onOpenPlayPanel: if (root.eventViewModel) root.eventViewModel.openPlayPanel(nodeID, timestamp)
        }
    }

    Component.onCompleted: {
        if (!viewModel)
            return
        viewModel.owner = root
        viewModel.start()
        deviceModel = viewModel.deviceModel(root) || null
    }
    Component.onDestruction: if (viewModel) viewModel.stop()
}
