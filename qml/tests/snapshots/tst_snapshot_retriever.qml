import QtQuick 2.15
import QtTest 1.2
import KExtension.Core 1.0
import KExtension.ExportTool 1.0
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/ViewCellSnapshotRetriever"
import "qrc:/Kesl2/js/LocalFileUrl.js" as LocalFileUrl
import "../common"
import "SnapshotSuite.js" as Suite

// Pictures from hidden tiles against the media stand-in: the per-search cache, the answers of a
// stream that stops, of a failed save and of a picture handed back, and the live picture item.
TestCase {
    id: tc
    name: "SnapshotRetriever"
    visible: true
    when: windowShown
    width: 400
    height: 300

    readonly property var fm: MediaFixture
    property var models
    readonly property real t0: Date.parse("2026-01-05T10:00:05Z")
    // the searches of this run
    readonly property string searchA: Suite.unique("search-A")
    readonly property string searchB: Suite.unique("search-B")
    readonly property string searchC: Suite.unique("search-C")

    FixtureMainPanel { id: panel }
    KDirectory { id: kdir }
    ExportTool { id: tool }

    Component {
        id: retrieverComponent
        ViewCellSnapshotRetriever {
            property var answers: []
            property var idleSeen: []
            onIdleChanged: idleSeen.push(idle)
            onSnapshotRetrieved: answers.push([imageSource, originalResolution])
        }
    }
    Component {
        id: liveComponent
        ViewCellLiveSnapshot { width: 160; height: 90 }
    }

    function init() {
        models = Suite.prepare(panel, fm)
    }
    function cleanup() {
        ;[searchA, searchB, searchC].forEach(function (k) {
            var h = CacheHelperMap.get(k)
            if (h)
                h.removeCachePath()
        })
        panel.unload()
    }

    function make(props) {
        var r = createTemporaryObject(retrieverComponent, tc, props || {})
        verify(r !== null)
        return r
    }
    // Moves the media clock until the retriever answered.
    function answered(r, count) {
        for (var i = 0; i < 200 && r.answers.length < count; ++i) {
            wait(5)
            fm.advance(40)
        }
        compare(r.answers.length, count)
    }
    function tileCalls() {
        return fm.callLog.filter(function (e) { return e.item && e.item.objectName === "viewCellExt" }).length
    }

    function test_keys() {
        var r = make()
        compare(r.cacheKey("a/b/c", 100), "ab/c100")
        compare(r.cacheKey("C_1", 100), "C_1100")
        compare(r.cacheFileName("ab/c100"), "ab%2Fc100")
        // two keys that would meet once "/" were dropped stay apart
        verify(r.cacheFileName("a%2Fb") !== r.cacheFileName("a/b"))
    }

    function test_cached_picture_needs_no_stream() {
        var r = make({ smartSearchKey: searchA })
        r.saveSnapshot("C_1", 160.7, 90.2, t0)
        compare(r.idle, false)
        compare(r.snapshotName, "C_1" + t0)
        compare(r.viewCell.width, 160)
        compare(r.viewCell.height, 90)
        answered(r, 1)
        var file = r.cacheHelper.cachePath("C_1" + t0)
        compare(r.answers[0][0], LocalFileUrl.fromPath(file))
        compare(r.answers[0][1], Qt.size(640, 360))
        verify(kdir.exists(file))
        compare(r.idleSeen, [false, true])
        tryCompare(r, "viewCell", null)
        fm.clearCallLog()
        r.saveSnapshot("C_1", 160, 90, t0)
        compare(r.answers.length, 2)
        compare(r.answers[1], r.answers[0])
        compare(r.viewCell, null)
        compare(fm.callLog.length, 0)
    }

    function test_searches_keep_their_own_caches() {
        var a = make({ smartSearchKey: searchA })
        a.saveSnapshot("C_1", 160, 90, t0)
        answered(a, 1)
        var b = make({ smartSearchKey: searchB })
        b.saveSnapshot("C_1", 160, 90, t0)
        // the other search opens a stream of its own
        verify(b.viewCell !== null)
        answered(b, 1)
        verify(b.answers[0][0] !== a.answers[0][0])
        verify(String(b.answers[0][0]).indexOf(searchB) > 0)
    }

    function test_nested_relay_key_saves_directly_in_the_cache() {
        var r = make({ smartSearchKey: searchC })
        var helper = r.cacheHelper
        var path = helper.cachePath(r.cacheFileName(r.cacheKey("a/b/c", 100)))
        verify(path.indexOf(helper.cacheDir()) === 0)
        compare(path.substring(helper.cacheDir().length).indexOf("/"), -1)
        // a picture already there is found by the same key
        verify(tool.mkpath(helper.cacheDir()))
        verify(benchControl.writeTextFile(path, ["picture"]))
        r.saveSnapshot("a/b/c", 160, 90, 100)
        compare(r.answers.length, 1)
        compare(r.answers[0][0], LocalFileUrl.fromPath(path))
    }

    function test_stream_that_stops_answers_empty() {
        var r = make({ storeSnapshot: false })
        r.getLiveSnapshot("C_1", 160, 90)
        tryVerify(function () { return r.viewCell.playState !== KvViewCellPlayState.stopped })
        fm.dropLink("C_1")
        tryVerify(function () { return r.answers.length === 1 }, 5000)
        compare(r.answers[0], ["", Qt.size(0, 0)])
        verify(r.idle)
    }

    function test_failed_save_answers_with_the_resolution() {
        var r = make({ smartSearchKey: searchA })
        // the cache folder cannot be made: a file stands in its place
        var dir = r.cacheHelper.cacheDir()
        verify(benchControl.writeTextFile(dir.substring(0, dir.length - 1), ["in the way"]))
        r.saveSnapshot("C_1", 160, 90, t0)
        answered(r, 1)
        compare(r.answers[0], ["", Qt.size(640, 360)])
        kdir.removeRecursively(dir.substring(0, dir.length - 1))
    }

    function test_picture_by_id() {
        var r = make({ storeSnapshot: false, snapshotID: 7 })
        r.getLiveSnapshot("C_1", 160, 90)
        answered(r, 1)
        verify(String(r.answers[0][0]).indexOf("data:image/jpeg;base64,") === 0)
        compare(r.answers[0][1], Qt.size(640, 360))
        var asked = fm.callLog.filter(function (e) { return e.call === "Snapshot" })
        compare(asked[asked.length - 1].arguments, [7])
    }

    function test_clear_closes_the_tile_early() {
        var r = make({ storeSnapshot: false })
        r.getLiveSnapshot("C_1", 160, 90)
        verify(r.viewCell !== null)
        compare(r.idle, false)
        r.clearSnapshot()
        verify(r.idle)
        tryCompare(r, "viewCell", null)
        fm.advance(400)
        wait(20)
        compare(r.answers, [])
    }

    Component {
        id: ctrlComponent
        SnapshotCtrl {
            property var answers: ({})
            onSnapshotResp: answers[snapshotID] = imgSource
        }
    }
    // Two views cache pictures in the shared plug-in; clearing one sends only its own keys.
    function test_clearing_one_controller_keeps_the_others_pictures() {
        var bookmark = createTemporaryObject(ctrlComponent, tc, { snapshotUniquePrefix: "bookmark" })
        var thumbnail = createTemporaryObject(ctrlComponent, tc, { snapshotUniquePrefix: "thumbnail" })
        verify(bookmark.getNextSnapshot("b1", "Loc1", "", t0, Qt.size(0, 0), 0))
        verify(thumbnail.getNextSnapshot("t1", "Loc1", "", t0, Qt.size(0, 0), 0))
        SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", "bookmark_b1", true)
        SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", "thumbnail_t1", true)
        tryVerify(function () { return thumbnail.answers["t1"] !== undefined && bookmark.answers["b1"] !== undefined })
        bookmark.removeAllCachedSnapshot()
        compare(SnapshotRetrieverPlugin.callsOf("removeAllCachedSnapshot").length, 0)
        var removed = SnapshotRetrieverPlugin.callsOf("removeCachedSnapshotList")
        compare(removed.length, 1)
        compare(removed[0].args, [["bookmark_b1"]])
        // the second view's picture still answers
        SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", "thumbnail_t1", true)
        thumbnail.answers = {}
        tryVerify(function () { return thumbnail.answers["t1"] === "image://camera_snapshot/thumbnail_t1" })
        // cleared once, nothing is sent again
        bookmark.removeAllCachedSnapshot()
        compare(SnapshotRetrieverPlugin.callsOf("removeCachedSnapshotList").length, 1)
    }

    function test_live_picture_item_data() {
        return [
            { tag: "plain camera", node: "C_1", width: 160, placeholder: false },
            { tag: "failed picture keeps the placeholder", node: "C_1", drop: true, width: 160, placeholder: true }
        ]
    }
    function test_live_picture_item(data) {
        var item = createTemporaryObject(liveComponent, tc)
        var heard = 0
        item.snapshotRetrieved.connect(function () { ++heard })
        verify(findChild(item, "liveSnapshotPlaceholder").visible)
        item.getLiveSnapshot(data.node, 160, 90)
        if (data.drop) {
            wait(0)
            fm.dropLink(data.node)
            tryVerify(function () { return heard === 1 }, 5000)
        } else {
            for (var i = 0; i < 200 && heard === 0; ++i) {
                wait(5)
                fm.advance(40)
            }
        }
        compare(heard, 1)
        compare(findChild(item, "liveSnapshotPlaceholder").visible, data.placeholder)
        compare(item.image.width, data.width)
        compare(item.image.height, 90)
    }

    // The site's stereo camera C_7 streams its two views side by side (1280 x 480): the picture is
    // drawn twice as wide, its left view filling the item. The camera's model decides: the same
    // picture from a camera of another model is drawn as it is.
    function test_live_picture_of_a_stereo_camera_data() {
        return [
            { tag: "stereo camera", width: 320 },
            { tag: "camera of another model", model: "KV-2120", width: 160 }
        ]
    }
    function test_live_picture_of_a_stereo_camera(data) {
        var camera = models.camera.FindItem("C_7", true)
        compare(camera.getData("camModelRole"), "SC8131")
        if (data.model)
            verify(panel.decorate(models.camera, { "C_7": { camModelRole: data.model } }))
        try {
            var item = createTemporaryObject(liveComponent, tc)
            var heard = 0
            item.snapshotRetrieved.connect(function () { ++heard })
            item.getLiveSnapshot("C_7", 160, 90)
            for (var i = 0; i < 200 && heard === 0; ++i) {
                wait(5)
                fm.advance(40)
            }
            compare(heard, 1)
            verify(!findChild(item, "liveSnapshotPlaceholder").visible)
            // the stream's whole picture, decoded
            tryCompare(item.image, "status", Image.Ready)
            compare(item.image.sourceSize, Qt.size(1280, 480))
            compare(item.image.width, data.width)
            compare(item.image.height, 90)
        } finally {
            camera.setData("camModelRole", "SC8131")
        }
    }
}
