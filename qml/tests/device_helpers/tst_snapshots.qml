import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "../common"

// Recorded and live snapshots through the snapshot plug-in, the live snapshot view and the layout
// thumbnail.
TestCase {
    id: tc
    name: "Snapshots"
    width: 400
    height: 300

    readonly property real t: Date.UTC(2024, 2, 5, 8, 9, 10)

    SnapshotCtrl { id: ctrl }
    SignalSpy { id: respSpy; target: ctrl; signalName: "snapshotResp" }
    FixtureMainPanel { id: panel }

    function init() {
        benchControl.resetFake("SnapshotRetrieverPlugin")
        benchControl.resetFake("ServerInfoPlugin")
        ServerInfoPlugin.httpsPort = 8443
        // the plug-in objects were replaced: point the controller at the new ones
        ctrl.snapshotRetrieverPlugin = SnapshotRetrieverPlugin
        ctrl.serverInfoPlugin = ServerInfoPlugin
        framework.set("host", "10.1.1.1")
        framework.set("username", "operator")
        framework.set("password", "s3cret")
        framework.set("authType", "basic")
        respSpy.clear()
    }

    function cleanup() {
        benchControl.setContextProperty("uifEnv", true)
    }

    function args(i) {
        return Array.prototype.slice.call(respSpy.signalArguments[i])
    }

    function lastCall(method) {
        var calls = SnapshotRetrieverPlugin.callsOf(method)
        return calls.length > 0 ? calls[calls.length - 1].args : undefined
    }

    function test_resolution_texts_data() {
        return [
            { tag: "0 x 0", size: Qt.size(0, 0), text: "" },
            { tag: "100 x 50", size: Qt.size(100, 50), text: "112x64" },
            { tag: "16 x 16", size: Qt.size(16, 16), text: "16x16" },
            { tag: "17 x 1", size: Qt.size(17, 1), text: "32x16" },
            { tag: "no size", size: undefined, text: "" }
        ]
    }
    function test_resolution_texts(data) {
        verify(ctrl.getLiveSnapshot("a", "C_1", "", data.size, 0))
        compare(lastCall("retrieveLiveSnapshot")[8], data.text)
        verify(ctrl.getNextSnapshot("a", "L1", "", ctrl.timestampNow, data.size, 0))
        compare(lastCall("retrieveSnapshot")[10], data.text)
    }

    function test_recorded_snapshot_request_data() {
        return [
            { tag: "at a time", time: t, authType: "basic", scale: 0,
              args: ["snapshot_a", "10.1.1.1", 8443, "operator", "s3cret", true, "L1", "S_2", "20240305_080910",
                     false, "112x64", false, 0] },
            { tag: "latest picture", time: -1, authType: "basic", scale: undefined,
              args: ["snapshot_a", "10.1.1.1", 8443, "operator", "s3cret", true, "L1", "S_2", "",
                     false, "112x64", false, 0] },
            { tag: "directory account, scaled", time: t, authType: "ad", scale: 2,
              args: ["snapshot_a", "10.1.1.1", 8443, "operator", "s3cret", true, "L1", "S_2", "20240305_080910",
                     false, "112x64", true, 2] }
        ]
    }
    function test_recorded_snapshot_request(data) {
        framework.set("authType", data.authType)
        verify(ctrl.getNextSnapshot("a", "L1", "S_2", data.time, Qt.size(100, 50), data.scale))
        compare(SnapshotRetrieverPlugin.callsOf("retrieveSnapshot").length, 1)
        compare(lastCall("retrieveSnapshot"), data.args)
    }

    function test_live_snapshot_request() {
        framework.set("authType", "ad")
        verify(ctrl.getLiveSnapshot("b", "C_7", "S_2/S_3", Qt.size(100, 50), 1))
        compare(lastCall("retrieveLiveSnapshot"),
                ["snapshot_b", "10.1.1.1", 8443, "operator", "s3cret", true, "C_7", "S_2/S_3", "112x64", 1, true])
    }

    function test_refused_requests_call_nothing_data() {
        return [
            { tag: "recorded, empty location", live: false, id: "" },
            { tag: "recorded, no location", live: false, id: undefined },
            { tag: "recorded, outside the host", live: false, id: "L1", noHost: true },
            { tag: "recorded, bad time", live: false, id: "L1", time: "soon" },
            { tag: "live, empty camera", live: true, id: "" },
            { tag: "live, outside the host", live: true, id: "C_1", noHost: true }
        ]
    }
    function test_refused_requests_call_nothing(data) {
        if (data.noHost)
            benchControl.removeContextProperty("uifEnv")
        var ok = data.live ? ctrl.getLiveSnapshot("a", data.id, "", Qt.size(0, 0), 0)
                           : ctrl.getNextSnapshot("a", data.id, "", data.time === undefined ? t : data.time,
                                                  Qt.size(0, 0), 0)
        compare(ok, false)
        compare(SnapshotRetrieverPlugin.recordedCalls().length, 0)
        compare(respSpy.count, 0)
    }

    function test_request_not_sent_is_answered_at_once() {
        SnapshotRetrieverPlugin.returns = { retrieveSnapshot: false }
        compare(ctrl.getNextSnapshot("a", "L1", "", t, Qt.size(0, 0), 0), false)
        compare(respSpy.count, 1)
        compare(args(0), ["a", ""])
    }

    function test_replies_data() {
        return [
            { tag: "success", key: "snapshot_a", success: true, resp: ["a", "image://camera_snapshot/snapshot_a"] },
            { tag: "failure", key: "snapshot_a", success: false, resp: ["a", ""] },
            { tag: "sub-station camera id", key: "snapshot_S_2/C_1", success: true,
              resp: ["S_2/C_1", "image://camera_snapshot/snapshot_S_2/C_1"] },
            { tag: "another component's key", key: "other_a", success: true, resp: null },
            { tag: "prefix without separator", key: "snapshotA", success: true, resp: null }
        ]
    }
    function test_replies(data) {
        SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", data.key, data.success)
        if (data.resp === null) {
            // a later reply of our own proves the foreign one was passed over
            SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", "snapshot_z", true)
            respSpy.wait(2000)
            compare(respSpy.count, 1)
            compare(args(0)[0], "z")
            return
        }
        respSpy.wait(2000)
        compare(args(0), data.resp)
    }

    function test_remove_and_clear_pass_prefixed_keys() {
        ctrl.removeCachedSnapshot("a")
        ctrl.removeCachedSnapshotList(["a", "S_2/C_1"])
        ctrl.cleanPendingSnapshot(["b"])
        ctrl.removeAllCachedSnapshot()
        compare(SnapshotRetrieverPlugin.callsOf("removeCachedSnapshot")[0].args, ["snapshot_a"])
        compare(SnapshotRetrieverPlugin.callsOf("removeCachedSnapshotList")[0].args, [["snapshot_a", "snapshot_S_2/C_1"]])
        compare(SnapshotRetrieverPlugin.callsOf("clearPending")[0].args, [["snapshot_b"]])
        // the shared cache is never cleared whole: at most this controller's own keys go
        compare(SnapshotRetrieverPlugin.callsOf("removeAllCachedSnapshot").length, 0)
        verify(SnapshotRetrieverPlugin.callsOf("removeCachedSnapshotList").every(function (c) {
            return c.args[0].every(function (k) { return k.indexOf("snapshot_") === 0 })
        }))
    }

    function test_password_is_never_logged() {
        benchControl.clearConsole()
        framework.clearRecords()
        ctrl.getNextSnapshot("a", "L1", "", "soon", Qt.size(0, 0), 0)
        ctrl.getLiveSnapshot("a", "C_1", "", Qt.size(0, 0), 0)
        verify(benchControl.consoleMessages().every(function (m) { return m.indexOf("s3cret") < 0 }))
        verify(framework.logs.every(function (l) { return String(l.text).indexOf("s3cret") < 0 }))
    }

    Component {
        id: liveComponent
        LiveSnapshot { width: 320; height: 240 }
    }

    function answerLiveSnapshots() {
        SnapshotRetrieverPlugin.returns = {
            retrieveLiveSnapshot: function (key) {
                SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", key, true)
                return true
            }
        }
    }

    function test_live_snapshot_of_the_stereo_camera() {
        var models = panel.load("topology")
        verify(panel.decorate(models.camera, { "S_2/C_1": { camModelRole: "SC-1" } }))
        benchControl.setSnapshotSize("liveSnapshot_S_2/C_1", 2560, 960)
        answerLiveSnapshots()
        var view = createTemporaryObject(liveComponent, tc)
        verify(view.init("S_2/C_1"))
        compare(lastCall("retrieveLiveSnapshot").slice(6, 8), ["C_1", "S_2"])
        tryCompare(view, "imageVisible", true)
        verify(view.isSideBySide)
        // one view of the pair, fitted: 4:3 in 320 x 240
        var frame = findChild(view, "liveSnapshotFrame")
        compare(frame.width, 320)
        compare(frame.height, 240)
        compare(findChild(view, "liveSnapshotImage").width, 640)
        panel.unload()
    }

    function test_live_snapshot_plain_and_failed() {
        answerLiveSnapshots()
        var view = createTemporaryObject(liveComponent, tc)
        verify(view.init("C_2"))
        tryCompare(view, "imageVisible", true)
        verify(!view.isSideBySide)
        // a failed picture hides the last one
        SnapshotRetrieverPlugin.returns = {
            retrieveLiveSnapshot: function (key) {
                SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", key, false)
                return true
            }
        }
        verify(view.init("C_2"))
        compare(view.imageVisible, false)
        wait(50)
        compare(view.imageVisible, false)
        verify(!view.init(""))
    }

    LayoutSnapshotCtrl { id: layoutSnapshot; targetWidth: 160; targetHeight: 90 }

    function test_layout_snapshot_picture() {
        var img = layoutSnapshot.getLayoutSnapshot("#ffffff", "#000000",
                                                   [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5],
                                                    [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]], 0)
        compare(benchControl.imageSize(img), Qt.size(160, 90))
        verify(layoutSnapshot.getLayoutImgStr([[0, 0, 1, 1]]).indexOf("/9j/") === 0)
    }
}
