import QtQuick 2.15
import "../../../../../Common/ViewCellSnapshotRetriever"

// Pictures of events for the grid's cells: requests wait in a first-in first-out queue, and a
// 1 ms timer, running only while the queue holds requests, hands the next ones to whichever of the
// three retrievers is idle. Each answer goes out with the query id of its request, so that only the
// cell asking under that id takes it, whatever order the retrievers answer in.
//   MultiViewCellSnapshotRetriever { smartSearchKey: tab.cacheKey
//                                    onSnapshotRetrieved: if (queryId === cell.queryId) cell.source = imageSource }
//   retriever.request(7, "C_1", 320, 180, 1765620000000)
Item {
    id: root

    property string smartSearchKey: ""
    property int retrieverCount: 3
    // makes one retriever: saveSnapshot(nodeID, width, height, timestamp) answered by
    // snapshotRetrieved(imageSource, originalResolution)
    property Component retrieverComponent: Component { ViewCellSnapshotRetriever {} }
    readonly property int queueLength: core.queueLength
    readonly property bool timerRunning: pump.running
    readonly property var retrievers: core.slots.map(function (s) { return s.retriever })

    signal snapshotRetrieved(int queryId, string imageSource)

    visible: false

    function request(queryId, nodeID, width, height, timestamp) {
        core.queue.push({ queryId: queryId, nodeID: String(nodeID), width: width, height: height, timestamp: timestamp })
        core.queueLength = core.queue.length
        pump.start()
    }
    // Requests not handed out yet are dropped (a new search, another page).
    function clearQueue() {
        core.queue = []
        core.queueLength = 0
        pump.stop()
    }

    QtObject {
        id: core
        property var queue: []
        property int queueLength: 0
        property var slots: []
        property bool made: false

        function make() {
            slots.forEach(function (s) { s.retriever.destroy() })
            queue = []
            queueLength = 0
            var made = []
            for (var i = 0; i < root.retrieverCount; ++i) {
                var r = root.retrieverComponent.createObject(root, { smartSearchKey: root.smartSearchKey })
                if (!r)
                    continue
                var slot = { retriever: r, busy: false, queryId: -1 }
                r.snapshotRetrieved.connect(core.answerOf(slot))
                made.push(slot)
            }
            slots = made
        }
        function answerOf(slot) {
            return function (imageSource, resolution) {
                if (!slot.busy)
                    return
                var id = slot.queryId
                slot.busy = false
                slot.queryId = -1
                root.snapshotRetrieved(id, String(imageSource || ""))
                if (core.queue.length > 0)
                    pump.start()
            }
        }
        function handOut() {
            for (var i = 0; i < slots.length && queue.length > 0; ++i) {
                var slot = slots[i]
                if (slot.busy)
                    continue
                var q = queue.shift()
                slot.busy = true
                slot.queryId = q.queryId
                slot.retriever.saveSnapshot(q.nodeID, q.width, q.height, q.timestamp)
            }
            queueLength = queue.length
            if (queue.length === 0 || slots.every(function (s) { return s.busy }))
                pump.stop()
        }
    }

    Timer {
        id: pump
        objectName: "snapshotQueueTimer"
        interval: 1
        repeat: true
        onTriggered: core.handOut()
    }

    onSmartSearchKeyChanged: core.slots.forEach(function (s) { s.retriever.smartSearchKey = root.smartSearchKey })
    onRetrieverComponentChanged: if (core.made) core.make()
    Component.onCompleted: {
        core.made = true
        core.make()
    }
}
