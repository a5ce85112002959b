import QtQuick 2.15
import "../Common/Button"
import "../js/Logger.js" as Logger
import "../js/QryCtrl.js" as QryCtrl
import "../js/Common.js" as Common
import "ThumbnailSearch.js" as Search
import "ThumbnailSearchCtrl"
import "ThumbnailSearchResult"

// One camera's recording as a grid of snapshots over a range: the control bar over the result
// view, the zoom-out button and the search state. Every change of range or step fills the grid
// again; a change made by hand (fields, sliders, previous and next) also forgets the zoom-out history.
Item {
    id: root

    property string nodeID: ""
    readonly property alias adapter: adapter
    readonly property alias controlBar: controlBar
    readonly property alias resultView: resultView
    readonly property alias zoomOutButton: zoomOutButton
    readonly property int zoomHistoryDepth: core.history.length

    signal playRequested(real timestamp)

    // Shows nodeID's recording from timestamp with a one-minute step.
    function start(nodeId, timestamp, resolution) {
        nodeID = nodeId === undefined || nodeId === null ? "" : String(nodeId)
        var stereo = QryCtrl.isStereoCamera(nodeID)
        resultView.sideBySide = stereo
        resultView.cellRatio = Search.cellRatio(resolution, stereo)
        resultView.locID = QryCtrl.qryLocationID(nodeID)
        resultView.relayPath = Common.getRelayPath(nodeID)
        controlBar.qryRecInfo = [{ nodeIDs: [nodeID], path: resultView.relayPath }]
        core.history = []
        if (!adapter.init(timestamp))
            return false
        Logger.info("SrchCtrl panel - set inital datetime, start: " + adapter.firstSliceTimestamp + ", end: "
                    + adapter.lastSliceTimestamp, "Thumbnail Search")
        core.refresh()
        return true
    }
    function stop() {
        resultView.clear()
        core.history = []
    }

    // the range becomes [timestamp, nextTimestamp]; the range left is remembered for zoomOut()
    function zoomIn(timestamp, nextTimestamp) {
        var entry = { start: adapter.firstSliceTimestamp, step: adapter.intervalSec }
        if (!adapter.searchByStartEndTime(timestamp, nextTimestamp))
            return false
        var h = core.history.slice()
        h.push(entry)
        core.history = h
        core.refresh()
        controlBar.dateTime.flashStart()
        controlBar.dateTime.flashEnd()
        return true
    }
    function zoomOut() {
        if (core.history.length === 0)
            return false
        var h = core.history.slice()
        var entry = h.pop()
        core.history = h
        if (!adapter.searchByStartTimeAndInterval(entry.start, entry.step))
            return false
        core.refresh()
        controlBar.dateTime.flashStart()
        controlBar.dateTime.flashEnd()
        return true
    }
    function previousRange() {
        if (!adapter.searchPreviousPeriod())
            return false
        Logger.info("SrchCtrl panel - Previous section of DateTime, start: " + adapter.firstSliceTimestamp
                    + ", end: " + adapter.lastSliceTimestamp, "Thumbnail Search")
        core.changedByHand(true, true)
        return true
    }
    function nextRange() {
        if (!adapter.searchNextPeriod())
            return false
        Logger.info("SrchCtrl panel - Next section of DateTime, start: " + adapter.firstSliceTimestamp
                    + ", end: " + adapter.lastSliceTimestamp, "Thumbnail Search")
        core.changedByHand(true, true)
        return true
    }
    function setInterval(intervalSec) {
        if (!adapter.searchBySnapshotInterval(intervalSec))
            return false
        Logger.info("SrchCtrl panel - Set interval: " + adapter.intervalSec + " , start: "
                    + adapter.firstSliceTimestamp + ", end: " + adapter.lastSliceTimestamp, "Thumbnail Search")
        core.changedByHand(false, true)
        return true
    }
    function setStart(ts) {
        if (!adapter.searchByStartTime(ts))
            return false
        core.changedByHand(true, false)
        return true
    }
    function setEnd(ts) {
        if (!adapter.searchByEndTime(ts))
            return false
        core.changedByHand(false, true)
        return true
    }

    QtObject {
        id: core
        property var history: []

        function refresh() {
            controlBar.intervalSec = adapter.intervalSec
            controlBar.dateTime.showRange(adapter.firstSliceTimestamp, adapter.lastSliceTimestamp)
            resultView.fill()
        }
        function changedByHand(startField, endField) {
            history = []
            refresh()
            if (startField)
                controlBar.dateTime.flashStart()
            if (endField)
                controlBar.dateTime.flashEnd()
        }
    }

    ThumbnailSearchEngineAdapter { id: adapter }

    SearchControlPanel {
        id: controlBar
        objectName: "searchControlPanel"
        width: root.width
        height: implicitHeight
        z: 2
        onPreviousRange: root.previousRange()
        onNextRange: root.nextRange()
        onStartChosen: root.setStart(timestamp)
        onEndChosen: root.setEnd(timestamp)
        onIntervalChosen: root.setInterval(intervalSec)
    }

    SearchResultThumbnailView {
        id: resultView
        objectName: "searchResultView"
        anchors.top: controlBar.bottom
        anchors.bottom: parent.bottom
        width: root.width
        slices: adapter.slices
        intervalSec: adapter.intervalSec
        cellsPerRow: Search.cellsPerRow(controlBar.sizeIndex)
        onPlayRequested: root.playRequested(timestamp)
        onZoomInRequested: root.zoomIn(timestamp, nextTimestamp)
    }

    IconTextButton {
        id: zoomOutButton
        objectName: "zoomOutButton"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.top: resultView.top
        z: 3
        width: 32
        height: 32
        extraWidth: 0
        extraHeight: 0
        buttonColor: "#99000000"
        iconSourceSize: Qt.size(24, 24)
        iconSource: "../img/btn_thumbnail_zoomout.svg"
        tooltip.text: qsTr("Back")
        visible: core.history.length > 0
        onClicked: if (buttonTypeEnum === Qt.LeftButton) root.zoomOut()
    }
}
