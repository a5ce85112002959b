import QtQuick 2.15
import QtTest 1.2
import KExtension.ViewCell 1.0 as ViewCellExt
import "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView"
import "qrc:/Kesl2/Common/ExportControl"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_panel/PanelSuite.js" as PanelSuite
import "../alarmsearch/AlarmFixtures.js" as Fx

// Screenshots of the alarm list tab with colour checks: the live thumbnail grid with ringing bells
// and the export menu open ("LIVE" in red in the title bar's left part), the export task list, the
// search state with the return button's red count, and the play panel.
TestCase {
    id: tc
    name: "AlarmSearchPixels"
    width: 1280
    height: 720
    visible: true
    when: windowShown

    readonly property var fm: ViewCellExt.FakeMedia
    property var live: null
    property var found: null

    FixtureMainPanel { id: fixturePanel }
    Component { id: viewComponent; AlarmSearchView { uid: "alarm-px"; width: 1280; height: 720 } }

    function init() {
        PanelSuite.prepare(fixturePanel, fm)
        ;["AlarmSearchPlugin", "AlarmManagerPlugin", "SnapshotSaverPlugin", "ExportMediaPlugin", "ClientSettingsPlugin",
          "ServerInfoPlugin"].forEach(function (f) { benchControl.resetFake(f) })
        UserManagementPlugin.permissionList = [0, 1, 2, 3]
        live = modelFixture.alarmList(Fx.list(6, { soundingRole: true }))
        found = modelFixture.alarmList({ kind: "alarm", items: [] })
        Fx.answerFrom({ alarmSearch: AlarmSearchPlugin, snapshotSaver: SnapshotSaverPlugin, serverInfo: ServerInfoPlugin },
                      live, modelFixture.pageModel(found))
        mouseMove(tc, tc.width - 2, tc.height - 2)
    }
    function cleanup() { fixturePanel.unload() }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function child(item, name) {
        var c = findChild(item, name)
        verify(c !== null, name)
        return c
    }
    function makeView() {
        var v = createTemporaryObject(viewComponent, tc)
        verify(v !== null)
        v.detailPanel.slideDuration = 0
        return v
    }

    function test_1_live_thumbnails_with_the_export_menu() {
        var v = makeView()
        v.viewModel.setDisplayMode(1)
        var grid = v.resultPanel.gridView
        tryVerify(function () { return grid.count === 6 })
        v.viewModel.changeSelection([1])
        v.resultPanel.resetSelection([1])
        var button = child(v.titlePanel, "alarmExportButton")
        mouseClick(button, button.width / 2, button.height / 2)
        tryCompare(v.titlePanel.exportButton.menu, "visible", true)
        wait(300)
        waitForRendering(v)
        var img = grabImage(tc)
        save(img, "alarm_live_thumbnails_menu")
        var liveText = child(v.titlePanel, "liveText")
        verify(liveText.visible)
        var p = liveText.mapToItem(v.titlePanel, 0, 0)
        verify(p.x < v.titlePanel.width / 3, "LIVE in the title bar's left part: " + p.x)
        verify(Pixels.anyNear(img, tc, liveText, 0, 0, liveText.width, liveText.height, "#e22d2d", 40), "LIVE in red")
        var bell = child(child(grid, "alarmCell_0"), "alarmCellBell")
        verify(bell.visible)
        verify(Pixels.anyNear(img, tc, bell, 0, 0, bell.width, bell.height, "#f0c210", 60), "a yellow bell")
    }

    function test_2_task_list() {
        var v = makeView()
        ExportMediaPlugin.returns = { getAlarmTaskModel: modelFixture.build({ kind: "exportTask", items: [
            { idRole: "t0", baseNameRole: "Alarm 0", statusRole: ExportStatus.pluginTask.finished, progressRole: 100,
              errTypeRole: 0, exportPathRole: "/tmp" },
            { idRole: "t1", baseNameRole: "Alarm 1", statusRole: ExportStatus.pluginTask.progress, progressRole: 45,
              errTypeRole: 0, exportPathRole: "/tmp" },
            { idRole: "t2", baseNameRole: "Alarm 2", statusRole: ExportStatus.pluginTask.error, progressRole: 10,
              errTypeRole: 2, exportPathRole: "/tmp" }] }) }
        v.viewModel.changeSelection([0, 1, 2])
        v.titlePanel.exportButton.model.exportVideos()
        ExportMediaPlugin.alarmTaskProgress = 45
        var icon = child(v.titlePanel, "alarmExportProgressIcon")
        mouseClick(icon, icon.width / 2, icon.height / 2)
        var list = v.titlePanel.exportButton.taskList
        verify(list !== null)
        tryCompare(list, "count", 3)
        mouseMove(tc, tc.width - 2, tc.height - 2)
        wait(300)
        waitForRendering(v)
        var img = grabImage(tc)
        save(img, "alarm_export_task_list")
        var p = list.mapToItem(tc, list.width / 2, 4)
        verify(Pixels.near(img.pixel(Math.round(p.x), Math.round(p.y)), "#1a1d1f", 12), "the list's dark ground")
    }

    function test_3_search_with_the_return_count() {
        var v = makeView()
        v.viewModel.startSearching([], [], 0, 0, [""], [])
        modelFixture.refill(found.rows, Fx.list(3, { statusRole: "Close" }))
        AlarmManagerPlugin.emitNow("alarmTriggered", "A9", "x", "C_1", 0, "", "", 0, 0, "")
        AlarmManagerPlugin.emitNow("alarmTriggered", "A10", "x", "C_1", 0, "", "", 0, 0, "")
        var badge = child(v.titlePanel, "newAlarmBadge")
        tryCompare(badge, "visible", true)
        wait(300)
        waitForRendering(v)
        var img = grabImage(tc)
        save(img, "alarm_search_return_count")
        verify(Pixels.anyNear(img, tc, badge, 0, 0, badge.width, badge.height, "#e22d2d", 30), "the count badge is red")
        compare(child(v.titlePanel, "newAlarmCount").text, "2")
        compare(v.titlePanel.searchingPanel.resultText, "3 results")
        verify(!child(v.titlePanel, "alarmSearchLiveIcon").visible)
    }

    function test_4_play_panel() {
        var v = makeView()
        v.viewModel.openAlarmPlayPanel("A1", "C_1", ["C_1", "C_2"], Fx.at("10:00:11"))
        verify(v.playPanel.visible)
        wait(500)
        waitForRendering(v)
        var img = grabImage(tc)
        save(img, "alarm_play_panel")
        compare(v.playPanel.title, "Alarm 1")
        var p = v.playPanel.mapToItem(tc, 4, v.playPanel.height / 2)
        verify(!Pixels.near(img.pixel(Math.round(p.x), Math.round(p.y)), "#141517", 3), "the panel covers the tab")
    }
}
