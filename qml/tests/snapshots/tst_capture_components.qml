import QtQuick 2.15
import QtTest 1.2
import KExtension.Core 1.0
import KExtension.ExportTool 1.0
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellSnapshotWidget"
import "../common"
import "SnapshotSuite.js" as Suite

// The three captures of a cell's picture against the media stand-in: the live capture's server
// picture at the largest frame size, the fisheye capture's dewarped layout, the stereo capture's
// corrected view, and the file names they may write.
TestCase {
    id: tc
    name: "CaptureComponents"
    visible: true
    when: windowShown
    width: 400
    height: 300

    readonly property var fm: MediaFixture
    property var models
    property string dir: ""

    FixtureMainPanel { id: panel }
    KDirectory { id: kdir }
    ExportTool { id: tool }

    Component {
        id: sceneComponent
        Item {
            property alias tile: tile
            property alias live: live
            property alias fisheye: fisheye
            property alias stereo: stereo
            property var saved: []
            width: 320; height: 240
            ViewCell {
                id: tile
                width: 320; height: 240
                onSnapshotSaved: saved.push([success, targetName])
            }
            VideoShaderEffects { id: effects; viewCell: tile; width: 320; height: 240 }
            CameraLiveSnapshotControl { id: live; viewCell: tile; fisheyeCover: effects }
            FisheyeSnapshotControl { id: fisheye; viewCell: tile; fisheyeCover: effects; sourceItem: tile.videoOutput }
            StereoCameraSnapshotControl { id: stereo; viewCell: tile }
        }
    }
    Component {
        id: readerComponent
        Image { cache: false; asynchronous: false }
    }

    function init() {
        models = Suite.prepare(panel, fm)
        dir = Suite.freshFolder(kdir, "capture")
    }
    function cleanup() {
        kdir.removeRecursively(dir)
        panel.unload()
    }

    function liveScene(node) {
        var s = createTemporaryObject(sceneComponent, tc)
        s.tile.nodeID = node
        s.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(200)
        compare(s.tile.playState, KvViewCellPlayState.playing)
        return s
    }
    function liveRequests() { return SnapshotRetrieverPlugin.callsOf("retrieveLiveSnapshot") }
    function answer(i, ok) {
        SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", liveRequests()[i].args[0], ok)
    }
    function read(file) {
        var img = createTemporaryObject(readerComponent, tc, { source: "file://" + file })
        compare(img.status, Image.Ready)
        return img
    }

    function test_live_capture_takes_the_largest_frame_size() {
        var s = liveScene("C_1")
        s.live.saveSnapshot(dir, "Hall", "JPG")
        tryVerify(function () { return liveRequests().length === 1 }, 3000)
        var call = liveRequests()[0].args
        // key, host, port, user, password, https, camera, relay path, resolution, stream
        compare([call[6], call[7], call[8], call[9]], ["C_1", "", "640x368", 0])
        var id = s.live.snapshotID
        verify(id.indexOf(s.tile.uid + "::") === 0)
        compare(call[0], "cameraLiveSnapshot_" + id)
        answer(0, true)
        tryVerify(function () { return s.saved.length === 1 }, 5000)
        compare(s.saved[0], [true, dir + "/Hall.jpg"])
        compare(read(dir + "/Hall.jpg").sourceSize, Qt.size(640, 360))
    }

    function test_live_capture_without_sizes_saves_the_tiles_frame() {
        verify(tool.mkpath(dir))
        var s = liveScene("C_1")
        fm.clearCallLog()
        // a camera the stream fixture knows no frame sizes of
        s.tile.camId = "C_404"
        s.live.saveSnapshot(dir, "Own", "JPG")
        tryVerify(function () { return s.saved.length === 1 }, 5000)
        compare(s.saved[0], [true, dir + "/Own.JPG"])
        compare(liveRequests().length, 0)
        var calls = fm.callLog.filter(function (e) { return e.call === "SaveSnapshot" })
        compare(calls[0].arguments, [dir, "Own", "JPG", 100])
    }

    function test_live_capture_answers_data() {
        return [
            { tag: "empty picture", ok: false, saved: [[false, ""]] },
            { tag: "another tile's answer is ignored", foreign: true, saved: [] }
        ]
    }
    function test_live_capture_answers(data) {
        var s = liveScene("C_1")
        s.live.saveSnapshot(dir, "Hall", "JPG")
        tryVerify(function () { return liveRequests().length === 1 }, 3000)
        var answered = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"retrieveSnapshotResp\" }", tc)
        answered.target = SnapshotRetrieverPlugin
        if (data.foreign)
            SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", "cameraLiveSnapshot_other::1", true)
        else
            answer(0, data.ok)
        answered.wait(10000)
        if (data.saved.length)
            tryVerify(function () { return s.saved.length === data.saved.length }, 10000)
        else
            wait(100)   // nor saved a moment later
        compare(s.saved, data.saved)
        compare(kdir.exists(dir + "/Hall.jpg"), false)
    }

    function test_older_request_writes_but_does_not_report() {
        var s = liveScene("C_1")
        s.live.saveSnapshot(dir, "First", "JPG")
        tryVerify(function () { return liveRequests().length === 1 }, 3000)
        var first = liveRequests()[0].args[0]
        wait(5)
        s.live.saveSnapshot(dir, "Second", "JPG")
        tryVerify(function () { return liveRequests().length === 2 }, 3000)
        // the first answer arrives after the second request
        SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", first, true)
        tryVerify(function () { return kdir.exists(dir + "/Second.jpg") }, 5000)
        wait(50)
        compare(s.saved, [])
    }

    function test_fisheye_capture_draws_the_layout() {
        var s = liveScene("C_20")
        verify(s.tile.isFisheye)
        var effects = s.fisheye.fisheyeCover
        effects.setFisheyeLayoutScheme("1O3R", 4, [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5],
                                                    [0.5, 0.5, 0.5, 0.5]], 0, false, false)
        wait(50)
        s.fisheye.saveSnapshot(dir, "Fish", "PNG")
        verify(s.fisheye.active)
        s.fisheye.saveSnapshot(dir, "Again", "PNG")
        compare(s.fisheye.item.layoutName, "1O3R")
        tryVerify(function () { return s.saved.length === 1 }, 5000)
        compare(s.saved[0], [true, dir + "/Fish.png"])
        verify(!s.fisheye.active)
        verify(!kdir.exists(dir + "/Again.png"))
        // the stream's 960 x 720 in the shape of the 320 x 240 cell: 960 x (720 x 240 / 320)
        compare(read(dir + "/Fish.png").sourceSize, Qt.size(960, 540))
    }

    function test_stereo_capture_saves_one_view() {
        var s = liveScene("C_23")
        verify(s.tile.isStereoCamera)
        s.stereo.saveSnapshot(dir, "Eye", "PNG")
        s.stereo.saveSnapshot(dir, "Again", "PNG")
        tryVerify(function () { return s.saved.length === 1 }, 5000)
        compare(s.saved[0], [true, dir + "/Eye.png"])
        verify(!kdir.exists(dir + "/Again.png"))
        compare(read(dir + "/Eye.png").sourceSize.width, 640)
    }

    function test_available_file_name_never_overwrites() {
        verify(tool.mkpath(dir))
        var s = liveScene("C_23")
        s.stereo.saveSnapshot(dir, "Eye", "PNG")
        tryVerify(function () { return s.saved.length === 1 }, 5000)
        s.stereo.saveSnapshot(dir, "Eye", "PNG")
        tryVerify(function () { return s.saved.length === 2 }, 5000)
        compare(s.saved[1], [true, dir + "/Eye_1.png"])
    }

    function test_bad_base_paths_data() {
        return [
            { tag: "empty", base: "" },
            { tag: "relative", base: "rel/x" },
            { tag: "parent segment", base: "/tmp/../etc/x" },
            { tag: "NUL", base: "/tmp/a\u0000b" }
        ]
    }
    function test_bad_base_paths(data) {
        compare(tool.availableFileName(data.base, "jpg"), "")
    }
}
