import QtQuick 2.15
import "../.."
import ".."
import "../../../Common"
import "../../../Common/LazyWindow"
import "../../../Common/MessageBox"
import "../../../Common/Topology/LogicalTree"
import "../../../Playback/PlayControlMediator"
import "../../../js/Common.js" as Common
import "../../../js/QryCtrl.js" as QryCtrl
import "SmartSearchSetup"
import "SmartSearchResult"
import "."

// The smart search tab: the camera tree and criteria at the left; at the right the region set-up
// before a search, the searching animation until the first tile, the result grid with its detail
// panel, or the no-result picture; the timeline of the detail panel's tile once a search is done;
// and a player of a result over everything. Every call and answer of the search plug-ins carries
// the tab's own search key; the key's cache folder lives as long as the tab.
MainTabContent {
    id: root
    objectName: "smartSearchView" + uid
    tabType: MainTabType.smartSearch

    readonly property string smartSearchKey: core.key
    readonly property bool isSupportSmartSearchII: criteriaPanel.selectedNodeId !== ""
                                                   && QryCtrl.isSupportSmartSearchII(criteriaPanel.selectedNodeId) === true
                                                   && vm.stationSupportSmartSearchII
    readonly property bool usingSmartSearchII: criteriaPanel.usingSmartSearchII
    readonly property string nodeID: criteriaPanel.selectedNodeId
    readonly property string searchState: vm.state
    readonly property var searchResultIntervals: core.intervals
    readonly property alias criteriaPanel: criteriaPanel
    readonly property alias titlePanel: title
    readonly property alias setupPanel: setup
    readonly property alias resultPanel: results
    readonly property alias timelinePanel: timeline
    readonly property alias viewModel: vm
    // the question asked before a camera change clears the results, null until first asked
    readonly property alias cameraChangeBox: switchBox.window
    readonly property alias playPanelLoader: playPanelLoader
    readonly property alias intervalTimer: intervalTimer
    // the retriever of the tiles' stills (see SearchResultThumbnailViewLogic)
    property alias snapshotRetriever: results.snapshotRetriever
    property var smartSearchIPlugin: typeof MotionPostSearchPlugin !== "undefined" ? MotionPostSearchPlugin : null
    property var smartSearchIIPlugin: typeof SmartSearchIIPlugin !== "undefined" ? SmartSearchIIPlugin : null

    // Stops the search of the engine in use, takes the plug-in back to its first state and empties
    // the detail panel and the timeline.
    function reset() {
        var relayPath = Common.getRelayPath(core.engineCamera)
        if (core.engineII) {
            if (smartSearchIIPlugin) {
                smartSearchIIPlugin.cancelSearch(core.key, relayPath)
                smartSearchIIPlugin.backToInitStatus(core.key)
            }
        } else if (smartSearchIPlugin) {
            smartSearchIPlugin.cancelSearching(core.key)
            smartSearchIPlugin.clearSearchResults(core.key)
        }
        core.engineII = usingSmartSearchII
        core.engineCamera = nodeID
        results.reset()
        timeline.resetTimelineInformation()
    }
    function cancelSearch() {
        if (usingSmartSearchII) {
            if (smartSearchIIPlugin)
                smartSearchIIPlugin.cancelSearch(core.key, Common.getRelayPath(nodeID))
        } else if (smartSearchIPlugin) {
            smartSearchIPlugin.cancelSearching(core.key)
        }
    }
    function select(nodeId) { return criteriaPanel.select(nodeId) }
    function selectFirstNode() { criteriaPanel.selectFirstNode() }
    function isSearching() { return vm.state === "searching" }

    QtObject {
        id: core
        readonly property string key: Common.guid()
        property var cache: null
        property var intervals: []
        // the engine and camera the plug-ins were last used with: a reset goes to them
        property bool engineII: false
        property string engineCamera: ""
        // the camera chosen in the tree while the box asks
        property var pendingIndex: null

        function cameraChosen(index) {
            var model = criteriaPanel.cameraTree.model
            // the camera chosen again (the tree going back to it after the box) changes nothing
            if (!model || !index || !index.valid
                    || String(model.data(index, LogicalTreeRoles.cameraNodeIDRole)) === root.nodeID)
                return
            if (vm.state === "done") {
                pendingIndex = index
                switchBox.open()
                return
            }
            criteriaPanel.changeToSelectedNodeId(index)
        }
        function readIntervals(plugin, key, name) {
            if (key !== core.key || !plugin)
                return
            var list = plugin[name](key)
            intervals = list === undefined || list === null ? [] : list
        }
    }

    Component.onCompleted: {
        core.cache = CacheHelperMap.create(core.key)
        core.engineII = usingSmartSearchII
        criteriaPanel.open()
    }
    // The map forgets the helper but keeps the object: the tab that made it deletes it (each closed
    // tab left one for the rest of the run).
    Component.onDestruction: {
        if (core.cache)
            core.cache.removeCachePath()
        CacheHelperMap.remove(core.key)
        if (core.cache)
            core.cache.destroy()
        reset()
        if (smartSearchIIPlugin)
            smartSearchIIPlugin.releaseData(core.key)
        if (smartSearchIPlugin)
            smartSearchIPlugin.releaseData(core.key)
    }
    onNodeIDChanged: reset()
    onUsingSmartSearchIIChanged: reset()

    Rectangle {
        anchors.fill: parent
        color: "#141517"
    }

    SearchCriteriaPanel {
        id: criteriaPanel
        objectName: "smartSearchCriteriaPanel"
        anchors.top: parent.top
        smartSearchKey: core.key
        isSearching: vm.state === "searching"
        isSupportSmartSearchII: root.isSupportSmartSearchII
        onCameraSelected: core.cameraChosen(index)
        // the criteria reach down to the timeline while it shows
        state: timeline.shown ? "collapse" : "extend"
        states: [
            State {
                name: "extend"
                AnchorChanges { target: criteriaPanel; anchors.bottom: root.bottom }
            },
            State {
                name: "collapse"
                AnchorChanges { target: criteriaPanel; anchors.bottom: timeline.top }
            }
        ]
        transitions: Transition {
            AnchorAnimation { duration: 500; easing.type: Easing.InOutQuart }
        }
    }

    Item {
        id: content
        objectName: "smartSearchContent"
        anchors { left: criteriaPanel.right; right: parent.right; top: parent.top
                  bottom: timeline.shown ? timeline.top : parent.bottom }
        anchors.leftMargin: criteriaPanel.slideOffset

        TitlePanel {
            id: title
            anchors { left: parent.left; right: parent.right; top: parent.top }
            searchState: vm.state
            results: vm.resultsCount
            onBack: {
                root.reset()
                results.clearVisitedTSList()
            }
        }
        Item {
            id: body
            anchors { left: parent.left; right: parent.right; top: title.bottom; bottom: parent.bottom }

            SetupPanel {
                id: setup
                objectName: "smartSearchSetupPanel"
                anchors.fill: parent
                visible: vm.state === "initial"
                nodeID: root.nodeID
                enablePolygonRegionSetup: root.nodeID !== ""
            }
            InformationTip {
                objectName: "smartSearchSetupTip"
                anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 12 }
                visible: setup.visible
                text: root.nodeID === "" ? qsTr("Select a camera to search its recordings.")
                                         : qsTr("Draw the region to search on the video.")
            }
            SearchingAnimation {
                id: searching
                anchors.fill: parent
                visible: vm.state === "searching" && results.retrievedResultCount === 0
            }
            ResultPanel {
                id: results
                anchors.fill: parent
                visible: vm.state === "done" || (vm.state === "searching" && results.retrievedResultCount > 0)
                nodeId: root.nodeID
                smartSearchKey: core.key
                usingSmartSearchII: root.usingSmartSearchII
                detailPanelWidth: Math.max(root.width * 0.25, 320)
                onVisibleChanged: if (visible) opening.start()
                onPlayVideo: {
                    timeline.viewCell = results.viewCell
                    timeline.updateTimelineInformation()
                    mediator.updateTimelineFocusInfo()
                }
                onPlayInSimplePlayPanel: {
                    playPanelLoader.active = true
                    var p = playPanelLoader.item
                    p.visible = true
                    p.playVideo(root.nodeID, startTimestamp)
                }
            }
            SearchResultOpeningAnimation {
                id: opening
                target: results
            }
            NoResultPanel {
                anchors.fill: parent
                visible: vm.state === "noResult"
            }
        }
    }

    SmartSearchTimeLinePanel {
        id: timeline
        readonly property bool shown: vm.state === "done"
        width: root.width
        height: 140
        y: root.height - (shown ? height : 0)
        visible: shown
        panelBottom: root.height
        qryIntervals: core.intervals
    }
    PlayControlMediator {
        id: mediator
        objectName: "smartSearchMediator"
        timeline: timeline
        viewcell: results.viewCell && results.viewCell.nodeID !== undefined ? results.viewCell : null
    }

    Loader {
        id: playPanelLoader
        objectName: "smartSearchPlayPanelLoader"
        anchors.fill: parent
        z: 10
        active: false
        sourceComponent: SmartSearchPlayPanel {
            qryIntervals: core.intervals
            onClosed: playPanelLoader.active = false
        }
    }

    SmartSearchEngine {
        id: engine
        usingSmartSearchII: criteriaPanel.usingSmartSearchII
        humanDetection: criteriaPanel.humanDetection
    }
    SearchCriteriaViewViewModel {
        id: vm
        usingSmartSearchII: criteriaPanel.usingSmartSearchII
        searchCriteriaPanel: criteriaPanel
        titlePanel: title
        detectionRegionPanel: setup
        smartSearchEngine: engine
        onClearSearchResultModel: results.clear()
        onCancelSearch: root.cancelSearch()
    }
    Connections {
        target: criteriaPanel
        function onStartSearching() { results.clearVisitedTSList() }
    }

    // Smart search II announces its intervals often while it searches: they are read once things
    // have been quiet for a moment.
    Timer {
        id: intervalTimer
        objectName: "intervalTimer"
        interval: 100
        onTriggered: core.readIntervals(root.smartSearchIIPlugin, core.key, "searchResultIntervals")
    }
    Connections {
        target: root.smartSearchIIPlugin
        ignoreUnknownSignals: true
        function onSearchResultIntervalsChanged(key) { if (key === core.key) intervalTimer.restart() }
    }
    Connections {
        target: root.smartSearchIPlugin
        ignoreUnknownSignals: true
        function onPostSearchResultIntervalsChanged(key) {
            core.readIntervals(root.smartSearchIPlugin, key, "postSearchResultIntervals")
        }
    }

    LazyWindow {
        id: switchBox
        MessageBox {
            objectName: "smartSearchSwitchCameraBox"
            messageTxtInfo.text: qsTr("Results will be cleared. Are you sure you want to switch to another camera?")
            actionBtnInfo.text: qsTr("Switch")
            cancelBtnInfo.text: qsTr("Cancel")
            onBtnActionClicked: {
                var index = core.pendingIndex
                core.pendingIndex = null
                criteriaPanel.changeToSelectedNodeId(index)
            }
            onBtnCancelClicked: {
                core.pendingIndex = null
                criteriaPanel.select(root.nodeID)
            }
        }
    }
}
