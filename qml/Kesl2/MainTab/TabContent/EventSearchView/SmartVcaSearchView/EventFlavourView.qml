import QtQuick 2.15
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

    Rectangle {
        anchors.fill: parent
        color: "#141517"
    }

    ResultPanelLogic {
        id: logic
        eventTypes: root.viewModel ? root.viewModel.eventTypes : []
    }

    SearchCriteriaPanel {
        id: criteria
        objectName: "searchCriteriaPanel"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 360
        viewModel: root.viewModel
        deviceModel: root.deviceModel
        host: root
        onSearch: root.viewModel.queryEvent()
    }
    TitlePanel {
        id: titleBar
        objectName: "eventTitlePanel"
        anchors { top: parent.top; left: criteria.right; right: parent.right }
        viewModel: root.viewModel
    }
    ResultPanel {
        id: results
        objectName: "eventResultPanel"
        anchors { top: titleBar.bottom; left: criteria.right; right: parent.right; bottom: parent.bottom; margins: 10 }
        viewModel: root.viewModel
        logic: logic
        smartSearchKey: root.cacheKey
        onRowChosen: detail.updatePanel(row)
        onRowOpened: detail.openPanel(row)
        onRowPlayed: detail.openPanelAndPlay(row)
    }

    DetailPanel {
        id: detail
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        model: root.viewModel ? root.viewModel.eventModel : null
        logic: logic
        onPlaybackVideo: root.playbackVideo(nodeId, timestamp)
        onOpenPlayPanel: if (root.eventViewModel) root.eventViewModel.openPlayPanel(nodeID, timestamp)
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
