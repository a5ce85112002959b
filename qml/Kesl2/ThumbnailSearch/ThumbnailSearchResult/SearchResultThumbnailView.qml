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
        core.answer = null
        core.asked = -1
        results.clear()
        grid.selectedIndex = -1
        core.times = root.slices ? root.slices.slice() : []
        core.busy = core.times.length > 0
        core.pump()
    }
    // Drops the requests and pictures of the grid.
    function clear() {
        var ids = core.allIds()
        snapshots.cleanPendingSnapshot(ids)
        snapshots.removeCachedSnapshotList(ids)
        core.answer = null
        core.asked = -1
        core.times = []
        core.busy = false
        results.clear()
    }
    // Scrolls the least that brings a cell's row into view.
    function showCell(index) {
        if (index < 0 || index >= results.count)
            return
        var perRow = Math.max(1, grid.cellsPerRow)
        var top = Math.floor(index / perRow) * grid.cellHeight
        // the grid lays out once a frame: its height is taken from the records, so that those
        // appended on this turn count
        var height = Math.ceil(results.count / perRow) * grid.cellHeight
        if (top < scroller.contentY)
            scroller.contentY = top
        else if (top + grid.cellHeight > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(top + grid.cellHeight - scroller.height,
                                         Math.max(0, height - scroller.height))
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
        // the position whose request went out last (-1: none in this fill)
        property int asked: -1
        property bool pumping: false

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
        // Appends the answer in hand and asks for the next position, until an answer is awaited or
        // the fill ends. An answer given while its request is being sent is taken on the same
        // turn, and any other as soon as it comes: no turn of the event loop (and so no frame) is
        // spent between one answer and the next request. Re-entered (a new fill from a handler
        // below), the running pass picks the new state up.
        function pump() {
            if (pumping)
                return
            pumping = true
            try {
                for (;;) {
                    if (answer !== null)
                        append()
                    var i = results.count
                    if (!busy)
                        break
                    if (i >= times.length) {
                        busy = false
                        break
                    }
                    // its answer has not come yet
                    if (asked === i)
                        break
                    asked = i
                    // a request the controller could not send gets the placeholder
                    if (!snapshots.getNextSnapshot(String(i), root.locID, root.relayPath, times[i], cellSize())
                            && answer === null && asked === i && results.count === i && busy)
                        answer = { id: String(i), source: "" }
                }
            } finally {
                pumping = false
            }
        }
        function answered(id, source) {
            // only the position asked for and being waited for counts: answers of an earlier
            // fill are dropped
            if (!busy || answer !== null || asked !== results.count || id !== String(asked))
                return
            answer = { id: id, source: source }
            pump()
        }
        function append() {
            var a = answer
            answer = null
            if (!a || Number(a.id) !== results.count || results.count >= times.length)
                return
            var t = times[results.count]
            results.append({ timestampRole: t, nextTimestampRole: t + root.intervalSec * 1000,
                             snapshotImgSrcRole: a.source })
        }
    }

    SnapshotCtrl {
        id: snapshots
        snapshotUniquePrefix: "thumbnail"
        onSnapshotResp: core.answered(snapshotID, imgSource)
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
