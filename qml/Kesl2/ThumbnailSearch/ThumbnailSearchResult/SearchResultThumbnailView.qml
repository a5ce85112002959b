import QtQuick 2.15
import "../../Common"
import "../../Common/Loading"
import "../../js/Logger.js" as Logger
import "../ThumbnailSearch.js" as Search

// The result of a search: a scrolling grid of one snapshot per time, filled one snapshot at a time
// in time order, with the busy spinner, the zoom-in effect and the status badge.
Item {
    id: root

    property var slices: []
    property int intervalSec: 0
    property string locID: ""
    property string relayPath: ""
    property bool sideBySide: false
    property real cellRatio: 16 / 9
    property int cellsPerRow: 5
    readonly property bool busy: core.busy
    readonly property alias resultModel: results
    readonly property alias grid: grid
    readonly property alias scroller: scroller
    readonly property alias statusIcon: statusIcon
    readonly property alias enlarged: enlarged
    readonly property string snapshotPrefix: snapshots.snapshotUniquePrefix

    // Pictures are asked for at the cell's size: after a size change the grid is filled again, so
    // that enlarged cells show sharp pictures (once the grid has its new geometry).
    onCellsPerRowChanged: if (core.times.length > 0) Qt.callLater(core.refit)

    signal playRequested(real timestamp)
    signal zoomInRequested(real timestamp, real nextTimestamp)

    // Clears the grid and asks for the snapshots of `slices` again.
    function fill() {
        var ids = core.allIds()
        snapshots.cleanPendingSnapshot(ids)
        snapshots.removeCachedSnapshotList(ids)
        answerTimer.stop()
        core.answer = null
        results.clear()
        grid.selectedIndex = -1
        core.times = root.slices ? root.slices.slice() : []
        core.busy = core.times.length > 0
        core.ask()
    }
    // Drops the requests and pictures of the grid.
    function clear() {
        var ids = core.allIds()
        snapshots.cleanPendingSnapshot(ids)
        snapshots.removeCachedSnapshotList(ids)
        answerTimer.stop()
        core.answer = null
        core.times = []
        core.busy = false
        results.clear()
    }
    // Scrolls the least that brings a cell's row into view.
    function showCell(index) {
        if (index < 0 || index >= results.count)
            return
        var top = Math.floor(index / Math.max(1, grid.cellsPerRow)) * grid.cellHeight
        if (top < scroller.contentY)
            scroller.contentY = top
        else if (top + grid.cellHeight > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(top + grid.cellHeight - scroller.height,
                                         Math.max(0, scroller.contentHeight - scroller.height))
    }
    // The times of the snapshots that have a picture.
    function recordedTimes() {
        var list = []
        for (var i = 0; i < results.count; ++i) {
            var r = results.get(i)
            if (r.snapshotImgSrcRole !== "")
                list.push(r.timestampRole)
        }
        return list
    }
    function playAt(index) {
        if (index < 0 || index >= results.count || results.get(index).snapshotImgSrcRole === "")
            return false
        root.playRequested(results.get(index).timestampRole)
        return true
    }
    // The zoom into a cell's step: refused for the shortest step, else the effect and then
    // zoomInRequested.
    function zoomAt(index, cellItem) {
        if (index < 0 || index >= results.count)
            return false
        if (root.intervalSec <= Search.minInterval) {
            statusIcon.state = "ThumbnailDisableZoomIn"
            return false
        }
        if (enlarged.running)
            return false
        var r = results.get(index)
        var rect = cellItem ? cellItem.mapToItem(root, 0, 0) : Qt.point(0, 0)
        enlarged.enlarge(Qt.rect(rect.x, rect.y, cellItem ? cellItem.width : 0, cellItem ? cellItem.height : 0),
                         r.snapshotImgSrcRole, root.sideBySide, r.timestampRole, r.nextTimestampRole)
        return true
    }

    QtObject {
        id: core
        property var times: []
        property bool busy: false
        property var answer: null

        function refit() {
            if (times.length > 0)
                root.fill()
        }
        function allIds() {
            var n = Math.max(Search.sliceNum, times.length, results.count)
            var list = []
            for (var i = 0; i < n; ++i)
                list.push(String(i))
            return list
        }
        function cellSize() {
            if (root.sideBySide)
                return Qt.size(0, 0)
            return Qt.size(Math.max(0, grid.cellWidth - 4), Math.max(0, grid.cellHeight - 4))
        }
        // asks for the snapshot of the next position, or ends the fill
        function ask() {
            var i = results.count
            if (i >= times.length) {
                busy = false
                return
            }
            if (!snapshots.getNextSnapshot(String(i), root.locID, root.relayPath, times[i], cellSize())
                    && answer === null && results.count === i && busy)
                answered(String(i), "")
        }
        function answered(id, source) {
            // only the position being waited for counts: answers of an earlier fill are dropped
            if (!busy || answer !== null || id !== String(results.count))
                return
            answer = { id: id, source: source }
            answerTimer.restart()
        }
        function append() {
            var a = answer
            answer = null
            if (!a || Number(a.id) !== results.count || results.count >= times.length)
                return
            var t = times[results.count]
            results.append({ timestampRole: t, nextTimestampRole: t + root.intervalSec * 1000,
                             snapshotImgSrcRole: a.source })
            ask()
        }
    }

    SnapshotCtrl {
        id: snapshots
        snapshotUniquePrefix: "thumbnail"
        onSnapshotResp: core.answered(snapshotID, imgSource)
    }
    Timer {
        id: answerTimer
        interval: 1
        onTriggered: core.append()
    }
    ListModel { id: results }

    Flickable {
        id: scroller
        objectName: "thumbnailScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: grid.contentHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onContentYChanged: grid.hideCoverControls()

        ThumbnailGridView {
            id: grid
            objectName: "thumbnailGrid"
            x: 40
            width: scroller.width - 80
            height: Math.max(scroller.height, contentHeight)
            model: results
            cellsPerRow: root.cellsPerRow
            cellRatio: root.cellRatio
            intervalSec: root.intervalSec
            locID: root.locID
            relayPath: root.relayPath
            sideBySide: root.sideBySide
            onPlayRequested: root.playAt(index)
            onZoomRequested: root.zoomAt(index, cell)
        }
    }

    SnapshotEnlarged {
        id: enlarged
        objectName: "snapshotEnlarged"
        anchors.fill: parent
        z: 5
        onFinished: root.zoomInRequested(timestamp, nextTimestamp)
    }

    Loading {
        objectName: "thumbnailBusy"
        anchors.centerIn: parent
        z: 6
        visible: core.busy
    }

    VideoPanelStatusIcon {
        id: statusIcon
        objectName: "thumbnailStatusIcon"
        anchors.centerIn: parent
        z: 7
    }
}
