import QtQuick 2.15
import "../../Common"
import "../../js/Logger.js" as Logger
import "../ThumbnailSearch.js" as Search
import ".."
import "PreviewSerial.js" as PreviewSerial

// The hover preview of one step: a few pictures inside [timestamp, nextTimestamp], asked for one
// after another when the pointer enters; once all have answered the pointer's position picks the
// picture (the cover is cut into one band per picture). stop() drops the requests and the pictures.
Item {
    id: root

    property real timestamp: 0
    property real nextTimestamp: 0
    property string locID: ""
    property string relayPath: ""
    property bool sideBySide: false
    readonly property bool showing: core.shown >= 0
    readonly property real shownTimestamp: showing && core.shown < core.pictures.length ? core.pictures[core.shown].time : 0
    readonly property int pictureCount: core.pictures.length
    readonly property bool complete: core.complete
    readonly property string prefix: snapshots.snapshotUniquePrefix

    function start() {
        var x = core.pointerX
        stop()
        core.pointerX = x
        var plan = Search.previewPlan(timestamp, nextTimestamp)
        if (plan.count <= 0)
            return
        adapter.setSliceNum(plan.count)
        if (!adapter.searchByStartTimeAndInterval(plan.start, plan.interval))
            return
        core.running = true
        core.ask(0)
    }
    function stop() {
        var ids = core.ids()
        snapshots.cleanPendingSnapshot(ids)
        snapshots.removeCachedSnapshotList(ids)
        core.shown = -1
        core.running = false
        core.complete = false
        core.asked = -1
        core.pictures = []
        core.pointerX = -1
    }
    // The pointer moved to x on the cover.
    function pointAt(x) {
        core.pointerX = x
        core.show()
    }

    QtObject {
        id: core
        property bool running: false
        property bool complete: false
        property int asked: -1
        property var pictures: []
        property int shown: -1
        property real pointerX: -1

        function ids() {
            var list = []
            for (var i = 0; i < adapter.slices.length; ++i)
                list.push(String(i))
            return list
        }
        function ask(i) {
            if (i >= adapter.slices.length) {
                finish()
                return
            }
            asked = i
            var size = root.sideBySide ? Qt.size(0, 0) : Qt.size(root.width, root.height)
            if (!snapshots.getNextSnapshot(String(i), root.locID, root.relayPath, adapter.slices[i], size)
                    && running && asked === i)
                answered(String(i), "")
        }
        function answered(id, source) {
            if (!running || id !== String(asked))
                return
            if (source !== "") {
                var list = pictures.slice()
                list.push({ time: adapter.slices[asked], source: source })
                pictures = list
            }
            ask(asked + 1)
        }
        function finish() {
            running = false
            complete = true
            if (pictures.length === 0)
                Logger.info("No any preview snapshot image", "Thumbnail preview")
            show()
        }
        function show() {
            if (!complete || pointerX < 0 || pictures.length === 0) {
                shown = -1
                return
            }
            shown = Search.bandAt(pointerX, root.width, pictures.length)
        }
    }

    ThumbnailSearchEngineAdapter { id: adapter }
    SnapshotCtrl {
        id: snapshots
        snapshotUniquePrefix: "thumbnailpreview" + PreviewSerial.next()
        onSnapshotResp: core.answered(snapshotID, imgSource)
    }

    ThumbnailSnapshot {
        objectName: "previewPicture"
        anchors.fill: parent
        visible: root.showing
        sideBySide: root.sideBySide
        source: root.showing && core.shown < core.pictures.length ? core.pictures[core.shown].source : ""
    }
    CoverTimeText {
        objectName: "previewTime"
        visible: root.showing
        text: root.showing ? Search.timeText(root.shownTimestamp) : ""
    }
}
