import QtQuick 2.15
import QtTest 1.2
import KExtension.ViewCell 1.0 as ViewCellExt
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellBookmarkWidget"
import "qrc:/Kesl2/Common/Bookmark"
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite
import "../common/Pixels.js" as Pixels
import "../export_bookmarks/BookmarkFixture.js" as BookmarkFixture

// A cell's bookmark corner as drawn: the drop-down with three snapshots from the bench, one hovered,
// and the star greyed out while nothing can be bookmarked.
TestCase {
    id: tc
    name: "ExportBookmarksPixels"
    width: 400
    height: 480
    visible: true
    when: windowShown

    readonly property real t0: Date.parse("2026-01-05T10:00:00Z")
    property var recent: null

    FixtureMainPanel { id: fixturePanel }
    Rectangle { id: scene; anchors.fill: parent; color: "#3a3f44" }
    Component {
        id: coverComponent
        ViewCellBookmarkCover { x: 100; y: 10; panelParent: scene; nodeID: "C_1"; addButtonEnabled: true }
    }
    Component { id: controlComponent; BookmarkPluginControl {} }

    function init() {
        CellSuite.prepare(fixturePanel, ViewCellExt.FakeMedia)
        benchControl.setContextProperty("uifEnv", true)
        recent = BookmarkFixture.recent(modelFixture, t0, 5)
        BookmarkFixture.answerRecent(BookmarkPlugin, recent)
        BookmarkFixture.answerSnapshots(SnapshotRetrieverPlugin, true)
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() { fixturePanel.unload() }

    function cover(props) {
        var c = createTemporaryObject(coverComponent, scene, props || {})
        var control = createTemporaryObject(controlComponent, tc)
        c.queryBookmarkList.connect(function (callback) { control.queryBookmarkList(c.nodeID, callback) })
        return c
    }

    function test_drop_down_with_three_snapshots_one_hovered() {
        var c = cover()
        mouseClick(findChild(c, "bookmarkListButton"))
        tryVerify(function () { return c.panelOpened })
        var panel = c.listPanel
        tryCompare(panel, "height", panel.getHeight(3))
        for (var i = 0; i < 3; ++i) {
            var e = findChild(panel, "bookmarkEntry" + i)
            tryVerify(function () { return e.loaded })
        }
        var hovered = findChild(panel, "bookmarkEntry1")
        mouseMove(hovered, 30, 30)
        tryVerify(function () { return findChild(hovered, "bookmarkHoverCover").visible })
        tryCompare(findChild(panel, "bookmarkSettingButton").parent, "opacity", 1, 3000)
        waitForRendering(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("bookmark_drop_down"))
        // the panel's own colour in the margin beside the entries
        var m = Pixels.mismatch(image, scene, panel, 2, 50, "#1a1d1f", 6)
        verify(m === "", "panel background " + m)
        // the hovered entry is darker than its neighbour at the same place
        var a = Pixels.channels(Pixels.pixelOf(image, scene, hovered, 10, 60))
        var b = Pixels.channels(Pixels.pixelOf(image, scene, findChild(panel, "bookmarkEntry0"), 10, 60))
        verify(a[0] + a[1] + a[2] < b[0] + b[1] + b[2], "hovered " + a + " neighbour " + b)
    }

    function test_disabled_star_is_grey() {
        var c = cover({ addButtonEnabled: false })
        var glyph = findChild(c, "starGlyph")
        waitForRendering(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("bookmark_star_disabled"))
        var m = Pixels.mismatch(image, scene, glyph, glyph.width / 2, glyph.height / 2 + 1, "#737373", 12)
        verify(m === "", "disabled star " + m)
    }
}
