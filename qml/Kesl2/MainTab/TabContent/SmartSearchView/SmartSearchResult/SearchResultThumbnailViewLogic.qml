import QtQuick 2.15
import "../../../../Common/ViewCellSnapshotRetriever"
import "../../../../js/Common.js" as Common
import ".."

// Fills the result grid's model (one row a tile of the page shown) with the stills of the found
// activities. Each result of the shown page is queued with its moment; three retrievers take the
// queue in turn, and an answer fills the row its query was queued for, whatever the order the
// answers come in. Smart search I hands out the page's records as a model that grows; smart search
// II is asked for each result by its place among all results.
//   SearchResultThumbnailViewLogic { model: tiles; smartSearchKey: key; nodeID: camera
//                                    usingSmartSearchII: false; cellWidth: 320; cellHeight: 180 }
Item {
    id: root

    property ListModel model: null
    property string smartSearchKey: ""
    property string nodeID: ""
    property bool usingSmartSearchII: false
    property real cellWidth: 0
    property real cellHeight: 0
    readonly property int resultPerPage: 16
    // the retriever of stills: an item with `idle`, `saveSnapshot(nodeID, width, height, timestamp)`,
    // `clearSnapshot()` and the signal `snapshotRetrieved(imageSource, originalResolution)`
    property Component snapshotRetriever: defaultRetriever
    property var smartSearchIPlugin: typeof MotionPostSearchPlugin !== "undefined" ? MotionPostSearchPlugin : null
    property var smartSearchIIPlugin: typeof SmartSearchIIPlugin !== "undefined" ? SmartSearchIIPlugin : null
    readonly property var motionResultModel: core.motionModel
    readonly property alias timer: queueTimer
    // {qryID, qryTimestamp} still to ask for, oldest first
    property var qrySnapshotTimestamps: []
    // the query ids in the order they were queued: the place of an id is the row it fills
    property var snapshotQryIDList: []

    // the three retrievers (items made from snapshotRetriever)
    function retrievers() { return core.retrieverItems() }
    function currentPage() {
        var p = root.usingSmartSearchII ? root.smartSearchIIPlugin : root.smartSearchIPlugin
        var n = p ? Number(p.currentPage(root.smartSearchKey)) : 1
        return isFinite(n) && n >= 1 ? Math.floor(n) : 1
    }
    // The row of the shown page becomes a query for its still.
    function enqueue(row) {
        var record = core.sourceRecord(row)
        var id = Common.guid()
        snapshotQryIDList.push(id)
        qrySnapshotTimestamps.push({ qryID: id, qryTimestamp: record ? core.number(record.motionUtcTSRole) : 0 })
    }
    // Everything of the page dropped: queue, tiles, stills being fetched and ids.
    function clear() {
        queueTimer.stop()
        qrySnapshotTimestamps = []
        if (model)
            model.clear()
        for (var i = 0; i < retrieverRepeater.count; ++i) {
            var l = retrieverRepeater.itemAt(i)
            l.qryID = ""
            if (l.item)
                l.item.clearSnapshot()
        }
        snapshotQryIDList = []
    }
    function prevPage() {
        clear()
        var p = usingSmartSearchII ? smartSearchIIPlugin : smartSearchIPlugin
        if (p)
            p.prevPage(smartSearchKey)
    }
    function nextPage() {
        clear()
        var p = usingSmartSearchII ? smartSearchIIPlugin : smartSearchIPlugin
        if (p)
            p.nextPage(smartSearchKey)
    }
    // Queues every result of the page now shown.
    function queuePage() {
        clear()
        if (usingSmartSearchII) {
            var count = core.count(smartSearchIIPlugin)
            var first = (currentPage() - 1) * resultPerPage + 1
            var last = Math.min(first + resultPerPage, count + 1) - 1
            for (var i = first; i <= last; ++i)
                enqueue(i - first)
        } else {
            var n = core.modelCount()
            for (var r = 0; r < n; ++r)
                enqueue(r)
            core.seenCount = n
        }
        if (qrySnapshotTimestamps.length > 0)
            queueTimer.start()
    }
    // The still of a query came: its row gets the result, earlier rows still empty wait as placeholders.
    function snapshotRetrieved(qryID, imageSource) {
        var row = snapshotQryIDList.indexOf(qryID)
        if (row >= 0 && model) {
            var record = core.sourceRecord(row)
            if (record && core.present(record.triggerRegionRole) && core.present(record.srcResolutionRole)) {
                while (model.count <= row)
                    model.append(core.placeholder())
                model.set(row, core.rowOf(record, imageSource))
            }
        }
        if (qrySnapshotTimestamps.length > 0)
            queueTimer.start()
    }

    QtObject {
        id: core

        property var motionModel: null
        property int seenCount: 0

        function number(v) {
            var n = typeof v === "number" ? v : parseInt(v, 10)
            return isFinite(n) ? n : 0
        }
        function present(v) { return v !== undefined && v !== null }
        function count(plugin) {
            var n = plugin ? Number(plugin.resultsCount(root.smartSearchKey)) : 0
            return isFinite(n) && n > 0 ? Math.floor(n) : 0
        }
        function modelCount() {
            var m = motionModel
            if (!m)
                return 0
            return typeof m.count === "number" ? m.count : (typeof m.rowCount === "function" ? m.rowCount() : 0)
        }
        function modelValue(row, role) {
            var m = motionModel
            if (typeof m.FindItemValue === "function")
                return m.FindItemValue(row, role)
            if (typeof m.get === "function") {
                var g = m.get(row)
                return g ? g[role] : undefined
            }
            return undefined
        }
        // The plug-in's record of a row of the shown page; null when there is none.
        function sourceRecord(row) {
            if (root.usingSmartSearchII) {
                var p = root.smartSearchIIPlugin
                if (!p)
                    return null
                var r = p.getSearchResult(root.smartSearchKey, (root.currentPage() - 1) * root.resultPerPage + row)
                if (!r || typeof r !== "object")
                    return null
                var copy = {}
                for (var k in r)
                    copy[k] = r[k]
                // smart search II marks cells, not a rectangle of a picture
                copy.triggerRegionRole = {}
                copy.srcResolutionRole = {}
                return copy
            }
            if (!motionModel || row < 0 || row >= modelCount())
                return null
            var out = {}
            ;["motionUtcTSRole", "startUtcTSRole", "endUtcTSRole", "triggerRegionRole", "srcResolutionRole",
              "areaListRole", "columnsRole", "rowsRole"].forEach(function (role) { out[role] = modelValue(row, role) })
            return out
        }
        function rect(v) {
            v = v || {}
            return { x: number(v.x), y: number(v.y), width: number(v.width), height: number(v.height) }
        }
        function size(v) {
            v = v || {}
            return { width: number(v.width), height: number(v.height) }
        }
        function placeholder() {
            return { triggerStartTimestampRole: 0, durationSecRole: 0, snapshotImgSrcRole: "",
                     triggerRegionRole: rect(null), srcResolutionRole: size(null),
                     areaListRole: { areaList: [], columns: 0, rows: 0 } }
        }
        function rowOf(record, imageSource) {
            var start = number(record.startUtcTSRole)
            var end = number(record.endUtcTSRole)
            var cells = Array.isArray(record.areaListRole) ? record.areaListRole.map(function (c) { return number(c) })
                      : (record.areaListRole && typeof record.areaListRole.length === "number"
                         ? Array.prototype.slice.call(record.areaListRole).map(function (c) { return number(c) }) : [])
            return { triggerStartTimestampRole: start,
                     durationSecRole: Math.max(0, Math.ceil((end - start) / 1000)),
                     snapshotImgSrcRole: imageSource === undefined || imageSource === null ? "" : String(imageSource),
                     triggerRegionRole: rect(record.triggerRegionRole), srcResolutionRole: size(record.srcResolutionRole),
                     areaListRole: { areaList: cells, columns: number(record.columnsRole), rows: number(record.rowsRole) } }
        }
        function retrieverItems() {
            var list = []
            for (var i = 0; i < retrieverRepeater.count; ++i) {
                var l = retrieverRepeater.itemAt(i)
                if (l && l.item)
                    list.push(l.item)
            }
            return list
        }
        function readMotionModel() {
            var p = root.smartSearchIPlugin
            motionModel = !root.usingSmartSearchII && p && root.smartSearchKey !== ""
                          ? p.getMotionResultModel(root.smartSearchKey) : null
            seenCount = modelCount()
        }
        // smart search I: each new record of the page is queued
        function motionCountChanged() {
            var n = modelCount()
            if (n > seenCount) {
                root.enqueue(n - 1)
                queueTimer.start()
            }
            seenCount = n
        }
        // smart search II: the newest result is queued when it falls on the shown page
        function resultsCountChanged() {
            var count = core.count(root.smartSearchIIPlugin)
            var first = (root.currentPage() - 1) * root.resultPerPage + 1
            if (count >= first && count < first + root.resultPerPage) {
                root.enqueue((count - 1) % root.resultPerPage)
                queueTimer.start()
            }
        }
        function next() {
            for (var i = 0; i < retrieverRepeater.count && root.qrySnapshotTimestamps.length > 0; ++i) {
                var l = retrieverRepeater.itemAt(i)
                if (!l || !l.item || !l.item.idle)
                    continue
                var q = root.qrySnapshotTimestamps.shift()
                l.qryID = q.qryID
                l.item.saveSnapshot(root.nodeID, root.cellWidth, root.cellHeight, q.qryTimestamp)
            }
            // nothing to ask, or nobody free to ask: an answer starts the timer again
            if (root.qrySnapshotTimestamps.length === 0 || !anyIdle())
                queueTimer.stop()
        }
        function anyIdle() {
            for (var i = 0; i < retrieverRepeater.count; ++i) {
                var l = retrieverRepeater.itemAt(i)
                if (l && l.item && l.item.idle)
                    return true
            }
            return false
        }
    }

    onUsingSmartSearchIIChanged: core.readMotionModel()
    onSmartSearchKeyChanged: core.readMotionModel()
    Component.onCompleted: core.readMotionModel()

    Connections {
        target: core.motionModel
        ignoreUnknownSignals: true
        // models tell a new count in one of these ways; a count seen already changes nothing
        function onCountChanged() { core.motionCountChanged() }
        function onRowCountChanged() { core.motionCountChanged() }
        function onRowsInserted() { core.motionCountChanged() }
        function onModelReset() { core.motionCountChanged() }
    }
    Connections {
        target: root.smartSearchIIPlugin
        ignoreUnknownSignals: true
        function onResultsCountChanged(key) {
            if (key === root.smartSearchKey && root.usingSmartSearchII)
                core.resultsCountChanged()
        }
        function onCurrentPageChanged(key) {
            if (key === root.smartSearchKey && root.usingSmartSearchII)
                root.queuePage()
        }
    }
    Connections {
        target: root.smartSearchIPlugin
        ignoreUnknownSignals: true
        function onCurrentPageChanged(key) {
            if (key === root.smartSearchKey && !root.usingSmartSearchII)
                root.queuePage()
        }
    }

    Timer {
        id: queueTimer
        objectName: "snapshotQueueTimer"
        interval: 1
        repeat: true
        onTriggered: core.next()
    }

    Component {
        id: defaultRetriever
        ViewCellSnapshotRetriever { smartSearchKey: root.smartSearchKey }
    }
    Repeater {
        id: retrieverRepeater
        model: 3
        delegate: Loader {
            id: holder
            // the query this retriever answers; empty once the page was cleared
            property string qryID: ""
            visible: false
            sourceComponent: root.snapshotRetriever
            Connections {
                target: holder.item
                ignoreUnknownSignals: true
                function onSnapshotRetrieved(imageSource) {
                    var id = holder.qryID
                    holder.qryID = ""
                    if (id !== "")
                        root.snapshotRetrieved(id, imageSource)
                }
            }
        }
    }
}
