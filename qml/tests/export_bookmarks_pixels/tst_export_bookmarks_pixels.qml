import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellBookmarkWidget"
import "qrc:/Kesl2/Common/Bookmark"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Playback/TimelinePanel/Controls/ExportControl"
import "../timeline_panel/PanelSuite.js" as PanelSuite
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite
import "../common/Pixels.js" as Pixels
import "../export_bookmarks/BookmarkFixture.js" as BookmarkFixture

// A cell's bookmark corner as drawn: the drop-down with three snapshots from the harness, one hovered,
// and the star greyed out while nothing can be bookmarked. The clip export as drawn: the timeline's
// controls in export mode, the task list with a running, a failed and a finished task, and the
// "Export time frame" dialog with its warning.
TestCase {
    id: tc
    name: "ExportBookmarksPixels"
    width: 1500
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
    Component {
        id: panelComponent
        TimelinePanel { y: 350; width: 1476; height: 110 }
    }
    Component {
        id: exportComponent
        ExportControl { x: 1300; y: 420; disableExport: false }
    }

    function init() {
        CellSuite.prepare(fixturePanel, MediaFixture)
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
        verify(benchControl.drawNow(scene), "a frame drawn")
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
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("bookmark_star_disabled"))
        var m = Pixels.mismatch(image, scene, glyph, glyph.width / 2, glyph.height / 2 + 1, "#737373", 12)
        verify(m === "", "disabled star " + m)
    }

    // ---- clip export ----

    function panelInExportMode() {
        zoneClock.use("UTC")
        var panel = createTemporaryObject(panelComponent, scene)
        verify(panel)
        var tl = findChild(panel, "timeline")
        PanelSuite.settle(tc, tl)
        tl.setDate(t0)
        panel.setPlayState(TimelineStatus.pause)
        waitForItemPolished(findChild(panel, "rightRow"))
        return panel
    }

    function test_controls_in_export_mode() {
        var panel = panelInExportMode()
        var exportButton = findChild(panel, "exportButton"), start = findChild(panel, "exportStartButton")
        // not clicked: the pointer would leave the button in its hovered look
        findChild(panel, "exportControls").gotoExportMode()
        verify(panel.isExportActive)
        tryCompare(start, "opacity", 1)
        tryCompare(start, "x", exportButton.x - start.width - 5)
        var range = findChild(panel, "timelineDecorations").currentRange
        verify(range && range.visible && !range.invalid)
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("export_mode_controls"))
        // the round dark disc of the export button in export mode, the green start arrow beside it
        Pixels.expectAt(tc, image, exportButton, exportButton.width / 2, 3, "#3a3f44", "export button disc", 12)
        Pixels.expectAt(tc, image, exportButton, 1, 1, panel.color, "round corner", 12)
        verify(Pixels.anyNear(image, scene, start, 0, 0, start.width, start.height, "#2ecc71", 24), "start arrow")
        // the range lightens the strip under it
        var bar = findChild(range, "rangeBar")
        var inside = Pixels.channels(Pixels.pixelOf(image, scene, bar, bar.width / 2, bar.height / 2))
        var outside = Pixels.channels(Pixels.pixelOf(image, scene, bar, -bar.width / 2, bar.height / 2))
        verify(inside[0] + inside[1] + inside[2] > outside[0] + outside[1] + outside[2] + 30,
               "range " + inside + " strip " + outside)
    }

    function test_task_list_with_running_failed_and_finished() {
        var m = modelFixture.build({ kind: "exportTask", items: [
            { idRole: "t1", baseNameRole: "C_1_20260105_100000", statusRole: 1, progressRole: 45, errTypeRole: 0,
              exportPathRole: "/tmp/clips/t1" },
            { idRole: "t2", baseNameRole: "C_2_20260105_100500", statusRole: 3, progressRole: 20, errTypeRole: 3,
              exportPathRole: "/tmp/clips/t2" },
            { idRole: "t3", baseNameRole: "C_5_20260105_101000", statusRole: 2, progressRole: 100, errTypeRole: 0,
              exportPathRole: "/tmp/clips/t3" }] })
        var c = createTemporaryObject(exportComponent, scene, { exportTaskModel: m, taskStatus: 1, progress: 45 })
        mouseClick(findChild(c, "exportTaskButton"))
        mouseMove(tc, 1, 1)
        var list = c.taskList
        verify(list)
        compare(list.height, 3 * 40 + 40)
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("export_task_list"))
        Pixels.expectAt(tc, image, list, 5, 5, "#1a1d1f", "task list", 4)
        var view = findChild(list, "exportTaskListView")
        var running = view.itemAtIndex(0), failed = view.itemAtIndex(1), finished = view.itemAtIndex(2)
        var number = findChild(running, "taskProgressNumber")
        verify(Pixels.anyNear(image, scene, number, 0, 0, number.width, number.height, "#ffffff", 40), "45 written")
        var err = findChild(failed, "taskErrorText")
        compare(err.text, "Failed to read/write files")
        verify(Pixels.anyNear(image, scene, err, 0, 0, err.width, err.height, "#f8c066", 30), "error line")
        var done = findChild(finished, "taskStatusImage")
        verify(Pixels.anyNear(image, scene, done, 0, 0, done.width, done.height, "#2ecc71", 30), "done picture")
        var retry = findChild(failed, "taskStatusImage")
        verify(Pixels.anyNear(image, scene, retry, 0, 0, retry.width, retry.height, "#f5b800", 30), "retry picture")
    }

    function test_time_frame_dialog_with_its_warning() {
        var panel = panelInExportMode()
        findChild(panel, "timelineMenu").openExportDateTimeSetting()
        var dlg = findChild(panel, "exportSettingLoader").item
        verify(dlg)
        tryVerify(function () { return dlg.visible })
        tryCompare(dlg, "y", dlg.slideCenterY)
        dlg.period.setDateTimeAndEmitDefaultSignals("2026/01/05", "03:59:59", "2026/01/05", "10:00:00")
        var action = findChild(dlg.contentItem, "btnAction")
        mouseClick(action, action.width / 2, action.height / 2)
        var tip = findChild(dlg.contentItem, "dialogWarningTip")
        verify(tip.visible)
        compare(tip.text, "Duration limitation : 6 hour")
        benchControl.waitForFrame(dlg.contentItem)
        var image = grabImage(dlg.contentItem)
        image.save(benchControl.screenshotPath("export_time_frame_warning"))
        compare([image.width, image.height], [470, 215])
        var p = tip.mapToItem(dlg.contentItem, tip.width / 2, tip.height / 2)
        verify(!Pixels.near(image.pixel(p.x, p.y), dlg.color, 8), "the warning is drawn")
        dlg.close()
    }
}
