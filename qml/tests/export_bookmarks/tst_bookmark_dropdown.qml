import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellBookmarkWidget"
import "qrc:/Kesl2/Common/Bookmark"
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite
import "BookmarkFixture.js" as BookmarkFixture

// A cell's bookmark corner over the bookmark and snapshot fakes: the star, the drop-down of the
// latest bookmarks with their snapshots, deleting and refilling, its height, how it closes and what
// it leaves in the snapshot cache.
TestCase {
    id: tc
    name: "BookmarkDropDown"
    width: 400
    height: 500
    visible: true
    when: windowShown

    readonly property real t0: Date.parse("2026-01-05T10:00:00Z")
    property var recent: null
    property int queries: 0

    FixtureMainPanel { id: fixturePanel }
    Item { id: host; y: 20; width: 400; height: 480 }
    Component {
        id: coverComponent
        ViewCellBookmarkCover { x: 100; panelParent: host; nodeID: "C_1"; addButtonEnabled: true; playingTime: tc.t0 + 1234 }
    }
    Component { id: controlComponent; BookmarkPluginControl {} }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        var models = CellSuite.prepare(fixturePanel, MediaFixture)
        benchControl.setContextProperty("uifEnv", true)
        benchControl.clearConsole()
        ServerInfoPlugin.serverVersion = 2
        SnapshotRetrieverPlugin.clearCalls()
        SnapshotRetrieverPlugin.returns = {}
        recent = BookmarkFixture.recent(modelFixture, t0, 0)
        BookmarkFixture.answerRecent(BookmarkPlugin, recent, function () { ++tc.queries })
        queries = 0
        mouseMove(tc, tc.width - 1, tc.height - 1)
        return models
    }
    function cleanup() {
        fixturePanel.unload()
        ServerInfoPlugin.serverVersion = 2
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function bookmarks(n) { BookmarkFixture.addBookmarks(modelFixture, recent, t0, 0, n) }
    function answerSnapshots(success) { BookmarkFixture.answerSnapshots(SnapshotRetrieverPlugin, success) }
    // A cover over the host whose requests go to a real plug-in control, as the mediator passes them.
    function cover(props) {
        var c = createTemporaryObject(coverComponent, host, props || {})
        var control = createTemporaryObject(controlComponent, tc)
        c.queryBookmarkList.connect(function (callback) { control.queryBookmarkList(c.nodeID, callback) })
        c.deleteBookmark.connect(function (id, update) {
            // the server forgets it before answering
            recent.RemoveOne(id)
            control.deleteBookmark(id, c.nodeID, update)
            BookmarkPlugin.emitLater("deleteBookmarkResponsed", true)
        })
        return c
    }
    function openList(c) {
        mouseClick(findChild(c, "bookmarkListButton"))
        tryVerify(function () { return c.panelOpened })
        var panel = c.listPanel
        // the drop-down grows into place
        tryCompare(panel, "height", panel.getHeight(panel.totalBmkAmount))
        return panel
    }
    function entry(panel, i) { return findChild(panel, "bookmarkEntry" + i) }
    function shownIds(panel) {
        var out = []
        for (var i = 0; i < panel.bookmarkCount; ++i)
            out.push(entry(panel, i).bookmarkID)
        return out
    }
    function logged(module) {
        var prefix = "[UI][Info][" + module + "] "
        return benchControl.consoleMessages().filter(function (m) { return m.indexOf(prefix) === 0 })
                                             .map(function (m) { return m.slice(prefix.length) })
    }

    function test_star_adds_at_the_time_shown() {
        var c = cover()
        var added = spy(c, "addBookmark")
        var clicked = spy(c, "btnClicked")
        var star = findChild(c, "bookmarkStarButton")
        compare(String(findChild(star, "starGlyph").color), "#ffffff")
        mouseClick(star)
        compare(clicked.count, 1)
        compare(added.signalArguments[0][0], t0 + 1234)
        verify(star.blinking)
        tryVerify(function () { return !star.blinking }, 5000)
        c.addButtonEnabled = false
        compare(String(findChild(star, "starGlyph").color), "#737373")
        mouseClick(star)
        compare(added.count, 1)
    }

    function test_five_bookmarks_show_three_then_refill_after_delete() {
        bookmarks(5)
        answerSnapshots(true)
        var c = cover()
        var panel = openList(c)
        compare(queries, 1)
        compare(BookmarkPlugin.callsOf("queryBookmarkForRecent")[0].args, ["Loc1", "", 4])
        compare(shownIds(panel), ["bm-0", "bm-1", "bm-2"])
        compare(panel.totalBmkAmount, 5)
        verify(panel.full)
        var asked = SnapshotRetrieverPlugin.callsOf("retrieveSnapshot").map(function (x) { return x.args })
        compare(asked.length, 3)
        for (var i = 0; i < 3; ++i) {
            verify(asked[i][0].indexOf("_" + i + "x" + (t0 + i * 60000)) > 0, asked[i][0])
            compare(asked[i][10], "128x96")
        }
        tryVerify(function () { return entry(panel, 2).loaded })
        // hover the middle one and delete it
        var e = entry(panel, 1)
        mouseMove(e, 10, 10)
        tryVerify(function () { return findChild(e, "bookmarkHoverCover").visible })
        verify(findChild(e, "bookmarkPlayButton").visible)
        var del = findChild(e, "bookmarkDeleteButton")
        verify(del.visible)
        var deleted = spy(c, "deleteBookmark")
        mouseClick(del)
        tryCompare(deleted, "count", 1)
        compare(deleted.signalArguments[0][0], "bm-1")
        compare(BookmarkPlugin.callsOf("deleteBookmark")[0].args, ["bm-1", ""])
        tryCompare(panel, "bookmarkCount", 3)
        compare(shownIds(panel), ["bm-0", "bm-2", "bm-3"])
        compare(panel.totalBmkAmount, 4)
        tryVerify(function () { return entry(panel, 2).loaded })
    }

    function test_play_closes_and_reports_the_start() {
        bookmarks(2)
        answerSnapshots(true)
        var c = cover()
        var panel = openList(c)
        tryVerify(function () { return entry(panel, 1).loaded })
        var played = spy(c, "playBookmark")
        mouseMove(entry(panel, 1), 10, 10)
        var play = findChild(entry(panel, 1), "bookmarkPlayButton")
        tryVerify(function () { return play.visible })
        mouseClick(play)
        compare(played.count, 1)
        compare([played.signalArguments[0][0], played.signalArguments[0][1]], ["bm-1", t0 + 60000])
        verify(!c.panelOpened)
        verify(!findChild(c, "bookmarkListButton").checked)
    }

    function test_without_bookmarks_the_no_image_and_both_buttons() {
        var c = cover()
        var panel = openList(c)
        compare(panel.bookmarkCount, 0)
        verify(findChild(panel, "bookmarkListNoImage").visible)
        verify(findChild(panel, "bookmarkSettingButton").visible)
        verify(findChild(panel, "bookmarkCollectionButton").visible)
        tryCompare(panel, "height", 96 + 5 + 20 + 24)
        var settings = spy(c, "openBookmarkSettings")
        var collection = spy(c, "openBookmarkSearchPanel")
        mouseClick(findChild(panel, "bookmarkSettingButton"))
        compare(settings.count, 1)
        verify(c.panelOpened)
        mouseClick(findChild(panel, "bookmarkCollectionButton"))
        compare(collection.count, 1)
        verify(!c.panelOpened)
    }

    function test_redundant_server_offers_no_delete_nor_setting() {
        ServerInfoPlugin.serverVersion = 6
        bookmarks(1)
        answerSnapshots(true)
        var c = cover()
        var panel = openList(c)
        tryVerify(function () { return entry(panel, 0).loaded })
        mouseMove(entry(panel, 0), 10, 10)
        tryVerify(function () { return findChild(entry(panel, 0), "bookmarkHoverCover").visible })
        verify(!findChild(entry(panel, 0), "bookmarkDeleteButton").visible)
        verify(!findChild(panel, "bookmarkSettingButton").visible)
        verify(findChild(panel, "bookmarkCollectionButton").visible)
    }

    function test_height_by_count_data() {
        return [
            { tag: "none", count: 0, height: 96 + 5 + 20 + 24 },
            { tag: "one", count: 1, height: 96 + 5 + 20 + 24 },
            { tag: "two", count: 2, height: 2 * 96 + 5 + 5 + 20 + 24 },
            { tag: "three", count: 3, height: 3 * 96 + 2 * 5 + 5 + 20 + 24 },
            { tag: "five", count: 5, height: 3 * 96 + 2 * 5 + 5 + 20 + 24 }
        ]
    }
    function test_height_by_count(data) {
        bookmarks(data.count)
        var c = cover()
        var panel = openList(c)
        tryCompare(panel, "height", data.height)
        compare(panel.width, 138)
        compare(panel.getHeight(data.count), data.height)
    }

    function test_closing_removes_its_own_snapshots_data() {
        return [
            { tag: "pointer left", how: "leave" },
            { tag: "focus lost", how: "focus" },
            { tag: "cover hidden", how: "hide" },
            { tag: "arrow again", how: "arrow" }
        ]
    }
    function test_closing_removes_its_own_snapshots(data) {
        bookmarks(2)
        answerSnapshots(true)
        var c = cover()
        var panel = openList(c)
        tryVerify(function () { return entry(panel, 1).loaded })
        var keys = SnapshotRetrieverPlugin.callsOf("retrieveSnapshot").map(function (x) { return x.args[0] })
        if (data.how === "leave") {
            mouseMove(entry(panel, 0), 5, 5)
            // the close delay lowered: it runs only once the pointer has left
            c.closeDelay = 300
            wait(400)
            verify(c.panelOpened, "held while the pointer is on it")
            mouseMove(tc, tc.width - 1, tc.height - 1)
        } else if (data.how === "focus") {
            host.forceActiveFocus()
        } else if (data.how === "hide") {
            c.visible = false
        } else {
            mouseClick(findChild(c, "bookmarkListButton"))
        }
        tryVerify(function () { return !c.panelOpened })
        compare(panel.bookmarkCount, 0)
        compare(panel.totalBmkAmount, 0)
        verify(!findChild(c, "bookmarkListButton").checked)
        compare(SnapshotRetrieverPlugin.callsOf("removeCachedSnapshotList").map(function (x) { return x.args[0] }), [keys])
        compare(SnapshotRetrieverPlugin.callsOf("removeAllCachedSnapshot").length, 0)
    }

    function test_snapshot_answers_data() {
        return [
            { tag: "no picture", success: false, state: "none", logs: [] },
            { tag: "picture", success: true, state: "loaded", logs: [] }
        ]
    }
    function test_snapshot_answers(data) {
        bookmarks(1)
        answerSnapshots(data.success)
        var c = cover()
        var panel = openList(c)
        var e = entry(panel, 0)
        tryCompare(e, "snapshotState", data.state)
        compare(findChild(e, "bookmarkNoImage").visible, data.state === "none")
        compare(logged("Bookmark list"), data.logs)
    }

    function test_broken_picture_and_stray_answers() {
        bookmarks(1)
        var c = cover()
        var panel = openList(c)
        var e = entry(panel, 0)
        compare(e.snapshotState, "loading")
        verify(findChild(e, "bookmarkLoading").visible)
        panel.setSnapshot("7x" + t0, "image://camera_snapshot/other")
        compare(logged("Bookmark snapshot"), ["bmkSnapshotListView.currentItem is null or undefined !!!"])
        // the picture that cannot be read is the case: Qt's image says so
        ignoreWarning(new RegExp("BookmarkListSnapshotDelegate\\.qml:\\d+:\\d+: QML Image: Cannot open: file:///nonexistent/bookmark\\.png"))
        panel.setSnapshot("0x" + t0, "file:///nonexistent/bookmark.png")
        tryCompare(e, "snapshotState", "none")
        verify(findChild(e, "bookmarkNoImage").visible)
        compare(logged("Bookmark list"), ["Snapshot status Image.Error!!!"])
    }

    function test_stereo_camera_asks_its_own_size_and_draws_twice_as_wide() {
        verify(fixturePanel.decorate(fixturePanel.mdCamInfoModel,
                                     { "C_1": { camModelRole: "SC-1" } }))
        bookmarks(1)
        answerSnapshots(true)
        var c = cover()
        var panel = openList(c)
        compare(SnapshotRetrieverPlugin.callsOf("retrieveSnapshot")[0].args[10], "")
        var e = entry(panel, 0)
        tryVerify(function () { return e.loaded })
        compare(findChild(e, "bookmarkSnapshot").width, 256)
    }

    function test_unchecked_before_the_answer_opens_nothing() {
        bookmarks(2)
        var c = cover()
        var arrow = findChild(c, "bookmarkListButton")
        mouseClick(arrow)
        mouseClick(arrow)
        wait(50)
        verify(!c.panelOpened)
        compare(SnapshotRetrieverPlugin.callsOf("retrieveSnapshot").length, 0)
    }
}
