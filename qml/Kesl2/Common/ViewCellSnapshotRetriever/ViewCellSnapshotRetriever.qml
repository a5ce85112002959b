import QtQuick 2.15
import KExtension.ExportTool 1.0
import "../../js/LocalFileUrl.js" as LocalFileUrl
import "../../KorvQuick/KvViewCell"
import "../ViewCell"
import ".."

// A picture of a camera at a moment, or live, without a visible cell: a hidden tile opens the
// stream, and its first frame is saved into the search's cache (smartSearchKey) or handed back
// as a picture (storeSnapshot false, matched by snapshotID). One capture at a time; a recorded
// picture asked for again in the same search comes from the cache without a stream.
//   ViewCellSnapshotRetriever { smartSearchKey: "search-1"
//                               onSnapshotRetrieved: thumb.source = imageSource }
//   retriever.saveSnapshot("S_2/C_7", 160, 90, Date.UTC(2026, 0, 5, 10, 0, 5))
Item {
    id: root

    property string smartSearchKey: ""
    readonly property var cacheHelper: core.helper
    property bool idle: true
    property string snapshotName: ""
    property bool storeSnapshot: true
    property int snapshotID: 0
    readonly property size resolution: core.resolution
    readonly property Item viewCell: tileLoader.item
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null

    signal snapshotRetrieved(string imageSource, var originalResolution)

    visible: false

    // The key of a node's picture at a moment: the node id and the time, the first "/" dropped.
    function cacheKey(nodeID, timestamp) { return (String(nodeID) + String(timestamp)).replace("/", "") }
    // The key as one file name of the cache folder ("%" and "/" written as %25 and %2F): two keys
    // never share a file, and none leaves the folder.
    function cacheFileName(key) { return String(key).replace(/%/g, "%25").replace(/\//g, "%2F") }

    function saveSnapshot(nodeID, width, height, timestamp) {
        var key = cacheKey(nodeID, timestamp)
        var helper = core.helper
        if (helper && helper.exists(cacheFileName(key))) {
            root.snapshotRetrieved(core.fileUrl(helper.cachePath(cacheFileName(key))), core.resolution)
            return
        }
        core.start(nodeID, width, height, key, false, Number(timestamp))
    }
    function getLiveSnapshot(nodeID, width, height) {
        core.start(nodeID, width, height, "", true, 0)
    }
    function clearSnapshot() {
        tileLoader.active = false
        root.idle = true
    }

    QtObject {
        id: core

        property var helper: null
        property size resolution: Qt.size(0, 0)
        property bool live: false
        property real timestamp: 0
        property bool waiting: false     // no frame captured yet
        property bool started: false     // the stream left "stopped" once

        function fileUrl(path) { return LocalFileUrl.fromPath(path) }

        function findHelper() {
            if (root.smartSearchKey === "") {
                helper = null
                return
            }
            helper = CacheHelperMap.create(root.smartSearchKey)
        }

        function start(nodeID, width, height, key, isLive, timestamp) {
            tileLoader.active = false
            root.idle = false
            root.snapshotName = key
            live = isLive
            core.timestamp = timestamp
            waiting = true
            started = false
            tileLoader.active = true
            var t = tileLoader.item
            if (!t) {
                finish("", Qt.size(0, 0))
                return
            }
            t.width = Math.max(1, Math.floor(Number(width) || 0))
            t.height = Math.max(1, Math.floor(Number(height) || 0))
            t.nodeID = String(nodeID)
            openLater.restart()
        }
        function open() {
            var t = tileLoader.item
            if (!t)
                return
            if (live) {
                t.play(KvViewCellPlayType.live)
            } else {
                if (t.locId === "") {
                    finish("", Qt.size(0, 0))
                    return
                }
                t.seekForward(core.timestamp, false)
            }
        }
        function finish(source, size) {
            waiting = false
            openLater.stop()
            tileLoader.active = false
            root.idle = true
            root.snapshotRetrieved(source, size)
        }
        function framePresented() {
            var t = tileLoader.item
            if (!waiting || !t)
                return
            waiting = false
            if (root.storeSnapshot) {
                var dir = helper ? helper.cacheDir() : ""
                if (dir === "" || !(dirs.mkpath(dir))) {
                    finish("", t.resolution)
                    return
                }
                t.saveSnapshot(dir, root.cacheFileName(root.snapshotName), "JPG", 100)
            } else {
                t.getSnapshot(root.snapshotID)
            }
        }
    }
    onSmartSearchKeyChanged: core.findHelper()
    Component.onCompleted: core.findHelper()

    ExportTool { id: dirs; visible: false }

    Timer {
        id: openLater
        interval: 0
        onTriggered: core.open()
    }

    Loader {
        id: tileLoader
        active: false
        sourceComponent: tileComponent
    }
    Component {
        id: tileComponent
        ViewCell {
            objectName: "retrieverTile"
            hardwareAcceleration: root.clientSettings && root.clientSettings.viewCellHardwareAcceleration === true ? 1 : 0
            onOneFramePresented: core.framePresented()
            onPlayStateChanged: {
                if (playState !== KvViewCellPlayState.stopped)
                    core.started = true
                else if (!root.idle && core.started && core.waiting)
                    core.finish("", Qt.size(0, 0))
            }
            onSnapshotSaved: {
                if (root.idle)
                    return
                core.resolution = resolution
                core.finish(success ? core.fileUrl(targetName) : "", resolution)
            }
            onSnapshotCaptured: {
                if (root.idle)
                    return
                core.resolution = resolution
                core.finish(snapshot, resolution)
            }
        }
    }
}
