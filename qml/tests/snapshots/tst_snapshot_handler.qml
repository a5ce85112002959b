import QtQuick 2.15
import QtTest 1.2
import KExtension.Core 1.0
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/js/LocalFileUrl.js" as LocalFileUrl
import "../common"
import "SnapshotSuite.js" as Suite

// Saving a cell's picture: the file's name and folder, the way each kind of camera is captured,
// and how the result is told (notification, thumbnail, failure).
TestCase {
    id: tc
    name: "SnapshotHandler"
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    property var models
    property string dir: ""

    FixtureMainPanel { id: panel }
    KDirectory { id: kdir }

    Component {
        id: sceneComponent
        Item {
            property alias tile: tile
            property alias handler: handler
            property var heard: []
            width: 320; height: 180
            ViewCell { id: tile; width: 320; height: 180 }
            SnapshotHandler {
                id: handler
                viewCell: tile
                onShowThumbnail: heard.push("thumbnail " + targetNameUrl)
                onShowFailedThumbnail: heard.push("failed thumbnail")
                onShowSuccessNotification: heard.push("notification")
                onShowFailedNotification: heard.push("failed notification")
            }
        }
    }

    // Stands for a tile where only the route matters: records what it was asked to do.
    Component {
        id: routeComponent
        Item {
            property alias handler: handler
            SnapshotHandler {
                id: handler
                viewCell: routeTile
                fisheyeCover: null
            }
            Item {
                id: routeTile
                property bool isLive: false
                property real playingTime: Date.UTC(2026, 0, 5, 10, 0, 5)
                property string camName: "Hall"
                property string camBrand: "0"
                property bool isStereoCamera: false
                property bool isFisheye: false
                property size resolution: Qt.size(640, 360)
                property var fisheyeInfo
                property var stereoCameraInfo
                property string uid: "route-tile"
                property string camId: "C_1"
                property string nodeID: "C_1"
                property Item videoOutput: null
                property var calls: []
                signal snapshotSaved(bool success, string targetName)
                function saveSnapshot(path, name, format, quality) { calls.push([path, name, format, quality]) }
            }
        }
    }

    function init() {
        models = Suite.prepare(panel, fm)
        zoneClock.use("UTC")
        dir = Suite.freshFolder(kdir, "handler")
        ClientSettingsPlugin.exportPath = dir
        benchControl.clearConsole()
    }
    function cleanup() {
        kdir.removeRecursively(dir)
        panel.unload()
    }

    function liveScene(node, decoration) {
        if (decoration)
            verify(panel.decorate(models.camera, decoration))
        var s = createTemporaryObject(sceneComponent, tc)
        s.tile.nodeID = node
        s.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(200)
        compare(s.tile.playState, KvViewCellPlayState.playing)
        return s
    }
    function logged(module) {
        return benchControl.consoleMessages().filter(function (m) { return m.indexOf("[" + module + "]") >= 0 })
    }

    function test_live_name_in_server_time() {
        zoneClock.use("Australia/Perth")
        var s = liveScene("C_1", { "C_1": { nameRole: "Door", brandRole: "URLC" } })
        // 14:03:07 in Perth (UTC+8)
        s.handler.currentTime = function () { return Date.UTC(2024, 2, 5, 6, 3, 7) }
        s.handler.saveSnapshotAndShowResultWithNotification()
        tryVerify(function () { return s.heard.length === 2 }, 5000)
        var file = dir + "/Door_20240305_140307.JPG"
        compare(s.heard, ["notification", "thumbnail " + LocalFileUrl.fromPath(file)])
        verify(kdir.exists(file))
    }

    function test_names_stay_in_the_folder_data() {
        return [
            { tag: "parent segments", name: "../x/Door", file: "_x_Door" },
            { tag: "slash", name: "A/B", file: "A_B" },
            { tag: "colon", name: "a:b", file: "a_b" },
            { tag: "leading dot", name: ".hidden", file: "hidden" },
            { tag: "backslash and reserved", name: "a\\b*?\"<>|", file: "a_b______" },
            { tag: "control character", name: "a\u0001b", file: "a_b" }
        ]
    }
    function test_names_stay_in_the_folder(data) {
        var s = liveScene("C_1", { "C_1": { nameRole: data.name, brandRole: "URLC" } })
        s.handler.currentTime = function () { return Date.UTC(2026, 0, 5, 10, 0, 5) }
        s.handler.saveSnapshotAndShowResultWithThumbnail()
        tryVerify(function () { return s.heard.length === 1 }, 5000)
        var file = dir + "/" + data.file + "_20260105_100005.JPG"
        compare(s.heard, ["thumbnail " + LocalFileUrl.fromPath(file)])
        verify(kdir.exists(file))
    }

    function test_routes_data() {
        return [
            { tag: "live plain RTSP", live: true, brand: "2", tile: true },
            { tag: "live other brand", live: true, brand: "0", capture: "liveSnapshotCapture" },
            { tag: "live fisheye", live: true, brand: "0", fisheye: true, capture: "liveSnapshotCapture" },
            { tag: "playback stereo", live: false, stereo: true, fisheye: true, capture: "stereoSnapshotCapture" },
            { tag: "playback fisheye", live: false, fisheye: true, capture: "fisheyeSnapshotCapture" },
            { tag: "playback plain", live: false, tile: true }
        ]
    }
    function test_routes(data) {
        var r = createTemporaryObject(routeComponent, tc)
        var tile = r.handler.viewCell
        tile.isLive = data.live
        tile.camBrand = data.brand === undefined ? "0" : data.brand
        tile.isFisheye = !!data.fisheye
        tile.isStereoCamera = !!data.stereo
        r.handler.currentTime = function () { return Date.UTC(2026, 0, 5, 11, 0, 0) }
        var watched = ["liveSnapshotCapture", "fisheyeSnapshotCapture", "stereoSnapshotCapture"]
        var before = watched.map(function (n) { return findChild(r.handler, n).active })
        compare(before, [false, false, false])
        r.handler.saveSnapshotAndShowResultWithNotification()
        var name = "Hall_" + (data.live ? "20260105_110000" : "20260105_100005")
        if (data.tile)
            compare(tile.calls, [[dir, name, "JPG", 100]])
        else
            compare(tile.calls, [])
        compare(watched.map(function (n) { return findChild(r.handler, n).active }),
                watched.map(function (n) { return n === data.capture }))
    }

    function test_results_told_data() {
        return [
            { tag: "button, saved", button: true, ok: true, heard: ["thumbnail"] },
            { tag: "shortcut, saved", button: false, ok: true, heard: ["notification", "thumbnail"] },
            { tag: "button, failed", button: true, ok: false, heard: ["failed thumbnail"] },
            { tag: "shortcut, failed", button: false, ok: false, heard: ["failed notification"] }
        ]
    }
    function test_results_told(data) {
        if (!data.ok)
            ClientSettingsPlugin.exportPath = "/proc/self"
        var s = liveScene("C_1", { "C_1": { brandRole: "URLC" } })
        if (data.button)
            s.handler.saveSnapshotAndShowResultWithThumbnail()
        else
            s.handler.saveSnapshotAndShowResultWithNotification()
        tryVerify(function () { return s.heard.length === data.heard.length }, 5000)
        wait(50)
        compare(s.heard.map(function (h) { return h.split(" file:")[0] }), data.heard)
        compare(logged("SnapshotHandler").length, data.ok ? 0 : 1)
        if (!data.ok)
            verify(logged("SnapshotHandler")[0].indexOf("Failed to save snapshot on view cell") >= 0)
    }

    // Nobody may create a file in /proc/self, the administrator neither: a folder that exists and
    // refuses writes.
    function test_read_only_folder_fails_and_writes_nothing_data() {
        return [
            { tag: "by the tile", brand: "URLC" },
            { tag: "by the live capture", brand: "KRVN" }
        ]
    }
    function test_read_only_folder_fails_and_writes_nothing(data) {
        ClientSettingsPlugin.exportPath = "/proc/self"
        var s = liveScene("C_1", { "C_1": { nameRole: "Door", brandRole: data.brand } })
        s.handler.currentTime = function () { return Date.UTC(2026, 0, 5, 10, 0, 5) }
        var saved = []
        s.tile.snapshotSaved.connect(function (ok, path) { saved.push(ok) })
        s.handler.saveSnapshotAndShowResultWithNotification()
        if (data.brand === "KRVN") {
            tryVerify(function () { return SnapshotRetrieverPlugin.callsOf("retrieveLiveSnapshot").length === 1 }, 5000)
            var key = SnapshotRetrieverPlugin.callsOf("retrieveLiveSnapshot")[0].args[0]
            SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", key, true)
        }
        tryVerify(function () { return s.heard.length === 1 }, 5000)
        compare(s.heard, ["failed notification"])
        compare(saved, [false])
        verify(!kdir.exists("/proc/self/Door_20260105_100005.JPG"))
        verify(!kdir.exists("/proc/self/Door_20260105_100005.jpg"))
    }
}
