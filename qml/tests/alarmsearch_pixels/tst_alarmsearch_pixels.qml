import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView"
import "qrc:/Kesl2/Common/ExportControl"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_panel/PanelSuite.js" as PanelSuite
import "../alarmsearch/AlarmFixtures.js" as Fx

// Screenshots of the alarm list tab with colour checks: the live thumbnail grid with ringing bells
// and the export menu open ("LIVE" in red in the title bar's left part), the export task list, the
// search state with the return button's red count, the play panel, the live table with bells and
// yellow "New" rows, the criteria with a filtered station tree and three criteria, the detail panel
// of a local and of a sub-station alarm, and the mute panel.
TestCase {
    id: tc
    name: "AlarmSearchPixels"
    width: 1280
    height: 720
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    property var live: null
    property var found: null
    property var failover: null
    property var topologyReturns: ({})

    FixtureMainPanel { id: fixturePanel }
    Component { id: viewComponent; AlarmSearchView { uid: "alarm-px"; width: 1280; height: 720 } }

    function initTestCase() {
        var before = TopologyMgtPlugin.returns || {}
        for (var k in before)
            topologyReturns[k] = before[k]
        failover = benchControl.loadTopology("topology").failoverTopology
        verify(failover)
    }
    function init() {
        PanelSuite.prepare(fixturePanel, fm)
        var stations = failover
        var answers = {}
        for (var k in topologyReturns)
            answers[k] = topologyReturns[k]
        answers.getFailoverTopologyModelWithoutRedundantServer = function (owner) {
            return modelFixture.filteredTopologyTree(owner, stations)
        }
        TopologyMgtPlugin.returns = answers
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
        verify(benchControl.drawNow(v), "a frame drawn")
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
        verify(benchControl.drawNow(v), "a frame drawn")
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
        verify(benchControl.drawNow(v), "a frame drawn")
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
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "alarm_play_panel")
        compare(v.playPanel.title, "Alarm 1")
        var p = v.playPanel.mapToItem(tc, 4, v.playPanel.height / 2)
        verify(!Pixels.near(img.pixel(Math.round(p.x), Math.round(p.y)), "#141517", 3), "the panel covers the tab")
    }

    function test_5_live_table_with_bells_and_new_rows() {
        live = modelFixture.alarmList({ kind: "alarm", items: [Fx.alarm(0, { soundingRole: true }), Fx.alarm(1, { statusRole: "Close" }),
                                                                Fx.alarm(2, { soundingRole: true, statusRole: "In progress" }), Fx.alarm(3)] })
        Fx.answerFrom({ alarmSearch: AlarmSearchPlugin, snapshotSaver: SnapshotSaverPlugin, serverInfo: ServerInfoPlugin },
                      live, modelFixture.pageModel(found))
        var v = makeView()
        var table = v.resultPanel.table
        tryCompare(table, "columnCount", 7)
        var bellCell = null
        tryVerify(function () { bellCell = findChild(table, "alarmSoundCell_0"); return bellCell !== null && bellCell.width > 0 })
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "alarm_live_table")
        compare(bellCell.width, 45, "the bell column is 45 pixels wide")
        // the columns share the list's width: the last one ends at the list's right edge
        var total = 0
        for (var c = 0; c < table.columnCount; ++c)
            total += table.getColumn(c).width
        compare(total, Math.floor(table.rowAreaWidth), "the columns fill the list")
        var lastCell = child(table, "resultCell_0_6"), edge = lastCell.mapToItem(table, lastCell.width, 0).x
        verify(edge > table.rowAreaWidth - 4, "the status column ends at the list's edge (" + edge + ")")
        var bell = child(bellCell, "alarmRowBell")
        verify(bell.visible)
        verify(Pixels.anyNear(img, tc, bell, 0, 0, bell.width, bell.height, "#f0c210", 60), "a yellow bell")
        verify(!child(findChild(table, "alarmSoundCell_1"), "alarmRowBell").visible)
        // the status column's texts: "New" in yellow, the others not
        var newStatus = child(table, "resultCell_0_6"), closed = child(table, "resultCell_1_6")
        verify(Pixels.anyNear(img, tc, newStatus, 0, 0, newStatus.width, newStatus.height, "#f0c210", 30), "New in yellow")
        verify(!Pixels.anyNear(img, tc, closed, 0, 0, closed.width, closed.height, "#f0c210", 30), "Close not yellow")
    }

    function test_6_criteria_with_a_filtered_tree() {
        var v = makeView()
        v.criteriaPanel.slideDuration = 0
        v.openSlidePanel()
        var sel = v.criteriaPanel.stationSelection
        sel.filterBox.text = "Station"
        var c = v.criteriaPanel.criteria
        mouseClick(c.addButton, c.addButton.width / 2, c.addButton.height / 2)
        mouseClick(c.addButton, c.addButton.width / 2, c.addButton.height / 2)
        c.rows.itemAt(0).tagBox.setTagList(["door"])
        c.rows.itemAt(1).typeBox.dropList.setSelectIDList(["1"])
        compare(c.rows.count, 3)
        compare(sel.logic.shownIds(), ["", "S_1", "S_2", "S_2/S_3"])
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "alarm_criteria_filtered")
        verify(Pixels.anyNear(img, tc, sel.tree, 0, 0, sel.tree.width, sel.tree.height / 2, "#ffffff", 40), "the tree's names")
    }

    function test_7_detail_panels_data() {
        return [{ tag: "local", station: "", name: "alarm_detail_local" },
                { tag: "sub-station", station: "S_2", name: "alarm_detail_substation" }]
    }
    function test_7_detail_panels(data) {
        live = modelFixture.alarmList({ kind: "alarm", items: [Fx.alarm(0, { stationRole: data.station })] })
        Fx.answerFrom({ alarmSearch: AlarmSearchPlugin, snapshotSaver: SnapshotSaverPlugin, serverInfo: ServerInfoPlugin },
                      live, modelFixture.pageModel(found))
        var v = makeView()
        v.viewModel.openDetailPanel(0)
        AlarmSearchPlugin.getAlarmHistoryFinished([{ modifier: "admin", time: "2026/01/05 10:01:00", status: "In progress" },
                                                   { modifier: "operator", time: "2026/01/05 10:02:00", comment: "Checked the door" }])
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, data.name)
        var ack = v.detailPanel.acknowledgment.acknowledgeButton
        compare(ack.visible, data.station === "")
        compare(v.detailPanel.historyList.count, data.station === "" ? 2 : 0)
        var text = child(v.detailPanel, "detailAlarmNameValue")
        verify(Pixels.anyNear(img, tc, text, 0, 0, text.width, text.height, "#ffffff", 40), "the alarm's name")
    }

    function test_8_mute_panel() {
        var v = makeView()
        v.mutePanel.open()
        // the panel slides down from above the view: the picture is taken once it is in place
        tryCompare(v.mutePanel, "y", v.titlePanel.height)
        benchControl.waitForFrame(v)
        var img = grabImage(tc)
        save(img, "alarm_mute_panel")
        var m = v.mutePanel
        verify(Pixels.anyNear(img, tc, m, 0, 0, m.width, m.height, "#33393d", 6), "the panel's ground")
        compare(m.y, v.titlePanel.height)
    }
}
