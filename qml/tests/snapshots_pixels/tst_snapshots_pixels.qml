import QtQuick 2.15
import QtTest 1.2
import KExtension.Core 1.0
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellSnapshotWidget"
import "../common"
import "../common/Pixels.js" as Pixels
import "../snapshots/SnapshotSuite.js" as Suite

// Snapshot feedback and captures as drawn: the thumbnail under the button (white frame, the picture
// under a black layer at half opacity, the check mark and then the folder icon), the warning tip,
// and the files the fisheye and stereo captures write, read back.
TestCase {
    id: tc
    name: "SnapshotsPixels"
    width: 640
    height: 480
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    property var models
    property string dir: ""
    readonly property string picture: "image://camera_snapshot/pixels"

    FixtureMainPanel { id: panel }
    KDirectory { id: kdir }

    Rectangle {
        id: scene
        width: 400
        height: 300
        color: "#3a3f44"
        Row {
            x: 300
            ViewCellSnapshotCover { id: cover; width: 70; height: 40; buttonEnabled: true; panelParent: scene }
        }
        // the same picture without the layer, where the thumbnail's picture would be
        Image {
            id: plain
            x: 10
            y: 150
            width: 128
            height: 96
            source: tc.picture
            cache: false
            fillMode: Image.PreserveAspectCrop
        }
    }

    Component {
        id: captureComponent
        Item {
            property alias tile: tile
            property alias fisheye: fisheye
            property alias stereo: stereo
            property var saved: []
            x: 0; y: 300
            width: 160; height: 120
            ViewCell { id: tile; width: 160; height: 120; onSnapshotSaved: saved.push([success, targetName]) }
            VideoShaderEffects { id: effects; viewCell: tile; width: 160; height: 120 }
            FisheyeSnapshotControl { id: fisheye; viewCell: tile; fisheyeCover: effects; sourceItem: tile.videoOutput }
            StereoCameraSnapshotControl { id: stereo; viewCell: tile }
        }
    }
    Component {
        id: readerComponent
        Image { x: 0; y: 0; width: 200; height: 120; cache: false; asynchronous: false }
    }

    function init() {
        models = Suite.prepare(panel, fm)
        dir = Suite.freshFolder(kdir, "pixels")
        ClientSettingsPlugin.exportPath = dir
        cover.hideThumbnail()
        cover.hideWarningMsg()
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        kdir.removeRecursively(dir)
        panel.unload()
    }

    function test_thumbnail_under_the_button() {
        var thumb = cover.panel.thumbnail
        cover.showThumbnail(picture)
        tryCompare(thumb, "state", "showThumbnail", 2000)
        tryCompare(thumb, "opacity", 1, 2000)
        tryCompare(thumb, "y", 41, 2000)
        var img = grabImage(scene)
        img.save(benchControl.screenshotPath("snapshot_thumbnail_check_mark"))
        // the 3-px white frame
        tc.compare(Pixels.mismatch(img, scene, thumb, 1, 1, "#ffffff"), "")
        tc.compare(Pixels.mismatch(img, scene, thumb, 2, 50, "#ffffff"), "")
        tc.compare(Pixels.mismatch(img, scene, thumb, 131, 50, "#ffffff"), "")
        // the picture under a black layer at half opacity: half of the plain picture's channels
        var raw = Pixels.channels(Pixels.pixelOf(img, scene, plain, 10, 10))
        var shown = Pixels.channels(Pixels.pixelOf(img, scene, thumb, 13, 13))
        for (var i = 0; i < 3; ++i)
            verify(Math.abs(shown[i] - raw[i] / 2) <= 3, "channel " + i + ": " + shown + " against " + raw)

        tryCompare(findChild(thumb, "captureSnapshotStatus"), "folderIsReady", true, 3000)
        mouseMove(thumb, 5, 5)
        tryCompare(thumb, "opacity", 1, 2000)
        img = grabImage(scene)
        img.save(benchControl.screenshotPath("snapshot_thumbnail_folder"))
        // the folder icon in the middle stands out of the darkened picture around it
        var around = Pixels.channels(Pixels.pixelOf(img, scene, thumb, 13, 13))
        var differs = 0
        for (var y = 39; y < 63; ++y)
            for (var x = 55; x < 79; ++x)
                if (!Pixels.within(Pixels.channels(Pixels.pixelOf(img, scene, thumb, x, y)), around, 24))
                    ++differs
        verify(differs > 20, differs + " pixels of the icon")
    }

    function test_warning_tip() {
        cover.showWarningMsg()
        var tip = findChild(scene, "snapshotWarningTip")
        verify(tip.visible)
        var img = grabImage(scene)
        img.save(benchControl.screenshotPath("snapshot_warning"))
        // the warning colour under the button
        verify(Pixels.anyNear(img, scene, tip, 0, 0, tip.width, tip.height, tip.color, 12))
        verify(tip.y >= 40 + 10)
    }

    function liveCapture(node) {
        var s = createTemporaryObject(captureComponent, tc)
        s.tile.nodeID = node
        s.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(200)
        compare(s.tile.playState, KvViewCellPlayState.playing)
        return s
    }
    function colours(img, w, h) {
        var seen = {}
        for (var y = 0; y < h; y += Math.max(1, Math.floor(h / 12)))
            for (var x = 0; x < w; x += Math.max(1, Math.floor(w / 12)))
                seen[Pixels.channels(img.pixel(x, y)).join(",")] = true
        return Object.keys(seen).length
    }

    function test_fisheye_file_is_drawn() {
        var s = liveCapture("C_20")
        s.fisheye.fisheyeCover.setFisheyeLayoutScheme("1O3R", 4, [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5],
                                                                  [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]],
                                                      0, false, false)
        fm.advance(200)
        s.fisheye.saveSnapshot(dir, "Fish", "PNG")
        tryVerify(function () { return s.saved.length === 1 }, 5000)
        compare(s.saved[0], [true, dir + "/Fish.png"])
        var r = createTemporaryObject(readerComponent, tc, { source: "file://" + dir + "/Fish.png" })
        compare(r.status, Image.Ready)
        var img = grabImage(r)
        verify(colours(img, r.width, r.height) > 2, "one colour")
    }

    function test_stereo_file_is_one_view() {
        var s = liveCapture("C_23")
        s.stereo.saveSnapshot(dir, "Eye", "PNG")
        tryVerify(function () { return s.saved.length === 1 }, 5000)
        compare(s.saved[0], [true, dir + "/Eye.png"])
        var r = createTemporaryObject(readerComponent, tc, { source: "file://" + dir + "/Eye.png" })
        compare(r.status, Image.Ready)
        // the stream is 1280 wide
        compare(r.sourceSize.width, 640)
        var img = grabImage(r)
        verify(colours(img, r.width, r.height) > 1, "one colour")
    }
}
