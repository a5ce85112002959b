import QtQuick 2.15
import "../../../js/Common.js" as Common
import "."

// The state of the smart search tab for its search key: "initial", "searching", "done" (found
// something) or "noResult", from the status and count that either search plug-in reports for
// that key; it starts a search from the criteria panel and the drawn region, and asks the
// station of a newly chosen camera whether it runs smart search II.
Item {
    id: root

    property bool usingSmartSearchII: false
    property var searchCriteriaPanel: null
    property var titlePanel: null
    property var detectionRegionPanel: null
    property var smartSearchEngine: null
    property var smartSearchIPlugin: typeof MotionPostSearchPlugin !== "undefined" ? MotionPostSearchPlugin : null
    property var smartSearchIIPlugin: typeof SmartSearchIIPlugin !== "undefined" ? SmartSearchIIPlugin : null
    readonly property int resultsCount: core.count
    readonly property string currentSearchKey: searchCriteriaPanel ? String(searchCriteriaPanel.smartSearchKey) : ""
    readonly property bool stationSupportSmartSearchII: core.stationSupport

    signal clearSearchResultModel()
    signal cancelSearch()

    QtObject {
        id: core
        property int status: SmartSearchStatus.initial
        property int count: 0
        property bool stationSupport: true

        function readStatus(plugin, key) {
            if (key !== root.currentSearchKey || !plugin)
                return
            status = plugin.searchStatus(key)
        }
        function readCount(plugin, key) {
            if (key !== root.currentSearchKey || !plugin)
                return
            count = plugin.resultsCount(key)
        }
        function callTitle(name) {
            if (root.titlePanel && typeof root.titlePanel[name] === "function")
                root.titlePanel[name]()
        }
    }

    // one expression of the status itself: with the end of a search read through a second binding,
    // a change from searching to done could be seen before that binding followed, as "initial",
    // whose entry empties the result page (the page stayed empty under its count)
    state: core.status === SmartSearchStatus.searching ? "searching"
           : core.status === SmartSearchStatus.done || core.status === SmartSearchStatus.cancel
             ? (core.count > 0 ? "done" : "noResult")
           : "initial"
    onStateChanged: {
        if (state === "initial")
            clearSearchResultModel()
        else if (state === "searching")
            core.callTitle("startSearching")
        else
            core.callTitle("finishSearching")
    }

    Connections {
        target: root.smartSearchIPlugin
        ignoreUnknownSignals: true
        function onSearchStatusChanged(key) { core.readStatus(root.smartSearchIPlugin, key) }
        function onResultsCountChanged(key) { core.readCount(root.smartSearchIPlugin, key) }
    }
    Connections {
        target: root.smartSearchIIPlugin
        ignoreUnknownSignals: true
        function onSearchStatusChanged(key) { core.readStatus(root.smartSearchIIPlugin, key) }
        function onResultsCountChanged(key) { core.readCount(root.smartSearchIIPlugin, key) }
        function onQuerySupportSmartSearchIIResp(isSupportSmartSearchII) { core.stationSupport = isSupportSmartSearchII === true }
    }
    Connections {
        target: root.searchCriteriaPanel
        ignoreUnknownSignals: true
        function onSelectedNodeIdChanged() {
            core.stationSupport = false
            if (root.smartSearchIIPlugin)
                root.smartSearchIIPlugin.querySupportSmartSearchII(Common.getRelayPath(root.searchCriteriaPanel.selectedNodeId))
        }
        function onStartSearching(nodeId, startTimestamp, endTimestamp, sensitivity, exclusionSeconds, intervalSeconds,
                                  minActivityDuration, activityMergeInterval) {
            var region = root.detectionRegionPanel
            if (root.smartSearchEngine && region) {
                root.smartSearchEngine.startSearch(root.currentSearchKey, nodeId, startTimestamp, endTimestamp, sensitivity,
                                                   exclusionSeconds, intervalSeconds, region.getActiveCells(),
                                                   region.getPointList(), region.getSize(), minActivityDuration,
                                                   activityMergeInterval)
            }
            root.clearSearchResultModel()
        }
        function onFinishSearching() {
            core.callTitle("finishSearching")
            root.cancelSearch()
        }
    }
}
