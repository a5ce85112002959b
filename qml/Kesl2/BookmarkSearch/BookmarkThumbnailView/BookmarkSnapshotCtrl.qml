import QtQuick 2.15
import "../../Common"

// The bookmark pictures of the thumbnail view, asked one at a time: getSnapshot queues a bookmark
// (once: a bookmark already waiting or asked for is not queued again), the head of the queue goes
// to the snapshot control and the next one follows its answer. An answer is matched back to its
// cell by the bookmark's idRole through locate(id) -> {groupIdx, bookmarkIdx} (the rows may have
// moved since the request) and reported as snapshotRetrieved; an answer whose bookmark is no longer
// shown is dropped. clearSnapshots() forgets the queue and removes from the plug-in's cache only
// the pictures this controller asked for: other views keep theirs.
//   ctrl.getSnapshot(0, 3, "bm-7", "Loc1", "", t, Qt.size(320, 180))
//   onSnapshotRetrieved: cellAt(groupIdx, bookmarkIdx).source = source
Item {
    id: root

    property string prefix: "bookmarkRecUIDPrefix"
    property var locate: function (bookmarkID) { return null }
    readonly property int pendingCount: core.queue.length + (core.current ? 1 : 0)

    signal snapshotRetrieved(int groupIdx, int bookmarkIdx, string bookmarkID, string source)

    function getSnapshot(groupIdx, bookmarkIdx, bookmarkID, locID, relayPath, timestamp, preferSize) {
        var id = String(bookmarkID)
        if (id === "" || core.known[id])
            return false
        core.known[id] = true
        core.queue.push({ id: id, locID: locID, relayPath: relayPath, timestamp: timestamp, size: preferSize })
        core.queue = core.queue
        core.next()
        return true
    }
    // Asks again for a bookmark that was answered (e.g. a cell made anew after a refill).
    function isKnown(bookmarkID) { return !!core.known[String(bookmarkID)] }
    function sourceOf(bookmarkID) {
        var s = core.answers[String(bookmarkID)]
        return s === undefined ? null : s
    }
    function clearSnapshots() {
        var asked = Object.keys(core.asked)
        core.queue = []
        core.current = null
        core.known = ({})
        core.asked = ({})
        core.answers = ({})
        // straight to the plug-in: at the view's end the inner control may already be gone
        var plugin = typeof SnapshotRetrieverPlugin !== "undefined" ? SnapshotRetrieverPlugin : null
        if (plugin && asked.length > 0)
            plugin.removeCachedSnapshotList(asked.map(function (id) { return root.prefix + "_" + id }))
    }

    Component.onDestruction: clearSnapshots()

    QtObject {
        id: core
        property var queue: []
        property var current: null
        // ids queued, asked or answered; ids sent to the plug-in; answers by id
        property var known: ({})
        property var asked: ({})
        property var answers: ({})

        function next() {
            while (!current && queue.length > 0) {
                var r = queue.shift()
                queue = queue
                current = r
                asked[r.id] = true
                // a request the plug-in refused is answered at once with no picture
                if (!ctrl.getNextSnapshot(r.id, r.locID, r.relayPath, r.timestamp, r.size) && current === r)
                    answered(r.id, "")
            }
        }
        function answered(id, source) {
            answers[id] = source
            var at = root.locate(id)
            if (at && at.groupIdx >= 0 && at.bookmarkIdx >= 0)
                root.snapshotRetrieved(at.groupIdx, at.bookmarkIdx, id, source)
            if (current && current.id === id) {
                current = null
                Qt.callLater(next)
            }
        }
    }

    SnapshotCtrl {
        id: ctrl
        snapshotUniquePrefix: root.prefix
        onSnapshotResp: core.answered(snapshotID, imgSource)
    }
}
