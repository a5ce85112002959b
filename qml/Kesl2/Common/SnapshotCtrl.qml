import QtQuick 2.15
import "../js/Logger.js" as Logger

// Recorded and live snapshots of cameras through the snapshot plug-in. Requests carry the key
// snapshotUniquePrefix + "_" + the caller's snapshot id; the plug-in is shared by every view, so a
// reply with another prefix belongs to someone else and is dropped. A reply becomes
// snapshotResp(id, source): the picture's source "image://camera_snapshot/<key>" on success, an
// empty source on failure. A request the plug-in does not send is answered the same way at once,
// so that a waiting view always hears back.
Item {
    id: root

    property string snapshotUniquePrefix: "snapshot"
    property int snapshotRetrieverResolutionFactor: 16
    property real timestampNow: -1
    property var snapshotRetrieverPlugin: typeof SnapshotRetrieverPlugin !== "undefined" ? SnapshotRetrieverPlugin : null
    property var serverInfoPlugin: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null

    signal snapshotResp(string snapshotID, string imgSource)

    // timestamp: UTC milliseconds, or timestampNow for the latest picture; preferSize: the size
    // wanted (0 by 0: the camera's own); scale: the plug-in's scaling choice (0 by default).
    function getNextSnapshot(id, locID, relayPath, timestamp, preferSize, scale) {
        if (!core.hostReady() || core.text(locID) === "")
            return false
        var time = core.timeText(timestamp)
        if (time === undefined) {
            Logger.error("getNextSnapshot: bad time " + timestamp, "SnapshotCtrl")
            return false
        }
        var key = core.key(id)
        core.remember(id)
        return core.sent(id, snapshotRetrieverPlugin.retrieveSnapshot(
                             key, framework.host, core.httpsPort(), framework.username, framework.password, true,
                             core.text(locID), core.text(relayPath), time, false, core.resolution(preferSize),
                             framework.authType === "ad", scale ? scale : 0))
    }

    function getLiveSnapshot(id, camID, relayPath, preferSize, streamID) {
        if (!core.hostReady() || core.text(camID) === "")
            return false
        var key = core.key(id)
        core.remember(id)
        return core.sent(id, snapshotRetrieverPlugin.retrieveLiveSnapshot(
                             key, framework.host, core.httpsPort(), framework.username, framework.password, true,
                             core.text(camID), core.text(relayPath), core.resolution(preferSize),
                             streamID === undefined ? 0 : streamID, framework.authType === "ad"))
    }

    function removeCachedSnapshot(id) {
        core.forget([id])
        if (snapshotRetrieverPlugin)
            snapshotRetrieverPlugin.removeCachedSnapshot(core.key(id))
    }

    function removeCachedSnapshotList(ids) {
        core.forget(ids)
        if (snapshotRetrieverPlugin)
            snapshotRetrieverPlugin.removeCachedSnapshotList(core.keys(ids))
    }

    // The plug-in's cache is shared by every view: only the pictures this controller asked for go.
    function removeAllCachedSnapshot() {
        var ids = Object.keys(core.asked)
        core.asked = {}
        if (snapshotRetrieverPlugin && ids.length > 0)
            snapshotRetrieverPlugin.removeCachedSnapshotList(core.keys(ids))
    }

    function cleanPendingSnapshot(ids) {
        if (snapshotRetrieverPlugin)
            snapshotRetrieverPlugin.clearPending(core.keys(ids))
    }

    Connections {
        target: root.snapshotRetrieverPlugin
        ignoreUnknownSignals: true
        function onRetrieveSnapshotResp(recUID, success) {
            var key = core.text(recUID)
            var mine = root.snapshotUniquePrefix + "_"
            if (key.indexOf(mine) !== 0)
                return
            root.snapshotResp(key.substring(mine.length), success === true ? "image://camera_snapshot/" + key : "")
        }
    }

    QtObject {
        id: core

        // the ids asked for since the last clearing, as keys of an object
        property var asked: ({})

        function remember(id) { asked[text(id)] = true }
        function forget(ids) {
            for (var i = 0; ids && i < ids.length; ++i)
                delete asked[text(ids[i])]
        }

        function text(v) {
            return (v === undefined || v === null) ? "" : String(v)
        }
        function key(id) {
            return root.snapshotUniquePrefix + "_" + text(id)
        }
        function keys(ids) {
            var list = []
            for (var i = 0; ids && i < ids.length; ++i)
                list.push(key(ids[i]))
            return list
        }
        function hostReady() {
            return typeof uifEnv !== "undefined" && typeof framework !== "undefined" && framework !== null
                    && root.snapshotRetrieverPlugin !== null
        }
        function httpsPort() {
            return root.serverInfoPlugin ? root.serverInfoPlugin.httpsPort : 0
        }
        function side(v) {
            var n = Number(v)
            var f = Math.max(1, root.snapshotRetrieverResolutionFactor)
            return (isFinite(n) && n > 0) ? Math.ceil(n / f) * f : 0
        }
        // "" for 0 by 0, else each side rounded up to the resolution factor: 100 by 50 gives "112x64".
        function resolution(preferSize) {
            var w = side(preferSize ? preferSize.width : 0)
            var h = side(preferSize ? preferSize.height : 0)
            return (w === 0 && h === 0) ? "" : w + "x" + h
        }
        function two(n) {
            return n < 10 ? "0" + n : String(n)
        }
        // "" for the latest picture, else the UTC time as yyyyMMdd_hhmmss; undefined when the
        // timestamp is no time.
        function timeText(timestamp) {
            if (Number(timestamp) === root.timestampNow)
                return ""
            var d = new Date(Number(timestamp))
            if (timestamp === null || timestamp === undefined || isNaN(d.getTime()))
                return undefined
            return d.getUTCFullYear() + two(d.getUTCMonth() + 1) + two(d.getUTCDate()) + "_"
                    + two(d.getUTCHours()) + two(d.getUTCMinutes()) + two(d.getUTCSeconds())
        }
        function sent(id, ok) {
            if (ok === false)
                root.snapshotResp(text(id), "")
            return ok !== false
        }
    }
}
