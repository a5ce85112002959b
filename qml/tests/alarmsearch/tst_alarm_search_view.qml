import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView"
import "qrc:/Kesl2/Common/ExportControl"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite
import "../StreamFixtureFakes.js" as StreamFixtureFakes
import "AlarmFixtures.js" as Fx

// The alarm list tab over fixture alarm lists: opening and closing, the live and search states, the
// selection kept by alarm id, status changes and the focus after them, muting, the bells, the grid's
// Ctrl and Shift clicks, the export list, menu, task list and report, the title bar, the gallery and
// the play panel (camera C_2, recorded at Loc40 from 10:00 to 10:30 in the stream fixture).
TestCase {
    id: tc
    name: "AlarmSearchView"
    width: 1400
    height: 800
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var fakes: ({ alarmSearch: AlarmSearchPlugin, snapshotSaver: SnapshotSaverPlugin,
                                    serverInfo: ServerInfoPlugin })
    readonly property var timelinePlugins: ({ interval: IntervalSearchPlugin, bookmark: BookmarkPlugin,
                                              event: TimelineEventSearchPlugin })
    property var live: null
    property var found: null
    property var page: null

    FixtureMainPanel { id: fixturePanel }
    Component { id: viewComponent; AlarmSearchView { uid: "alarm-tab"; width: 1400; height: 800 } }
    Component { id: spyComponent; SignalSpy {} }

    property var failover: null
    property var topologyReturns: ({})
    // the stations of the criteria panel: the station tree over the fixture's failover topology
    // (the other answers of the topology fake stay those it gave before)
    function initTestCase() {
        var before = TopologyMgtPlugin.returns || {}
        for (var k in before)
            topologyReturns[k] = before[k]
        failover = benchControl.loadTopology("topology").failoverTopology
        verify(failover)
    }
    function init() {
        var models = PanelSuite.prepare(fixturePanel, fm)
        verify(fixturePanel.decorate(models.location, { "C_2": { locationRole: "Loc40" } }), "C_2 at Loc40")
        ;["AlarmSearchPlugin", "AlarmManagerPlugin", "SnapshotSaverPlugin", "ExportMediaPlugin", "ClientSettingsPlugin",
          "LogManagerPlugin", "ServerInfoPlugin", "IntervalSearchPlugin", "BookmarkPlugin",
          "TimelineEventSearchPlugin"].forEach(function (f) { benchControl.resetFake(f) })
        UserManagementPlugin.permissionList = [0, 1, 2, 3]
        var stations = failover
        var answers = {}
        for (var k in topologyReturns)
            answers[k] = topologyReturns[k]
        answers.getFailoverTopologyModelWithoutRedundantServer = function (owner) {
            return modelFixture.filteredTopologyTree(owner, stations)
        }
        TopologyMgtPlugin.returns = answers
        live = modelFixture.alarmList(Fx.list(3))
        found = modelFixture.alarmList({ kind: "alarm", items: [] })
        page = modelFixture.pageModel(found)
        Fx.answerFrom(fakes, live, page)
        mouseMove(tc, 1, 1)
    }
    function cleanup() { fixturePanel.unload() }

    function spy(target, name) { return createTemporaryObject(spyComponent, tc, { target: target, signalName: name }) }
    function makeView() {
        var v = createTemporaryObject(viewComponent, tc)
        verify(v !== null)
        v.detailPanel.slideDuration = 0
        v.criteriaPanel.slideDuration = 0
        v.titlePanel.exportButton.doneAnimationDuration = 0
        return v
    }
    function args(plugin, method) { return plugin.callsOf(method).map(function (c) { return c.args }) }
    function ids(vm) { return vm.selectedAlarmId.slice() }
    function child(item, name) {
        var c = findChild(item, name)
        verify(c !== null, name)
        return c
    }
    function click(item) { mouseClick(item, item.width / 2, item.height / 2) }

    // ---- opening, states ----------------------------------------------------------------------

    function test_opening_and_closing() {
        ClientSettingsPlugin.returns = { alarmSearchDisplayMode: 1 }
        var v = makeView()
        compare(AlarmSearchPlugin.callsOf("getLiveModel").length, 1)
        compare(AlarmSearchPlugin.callsOf("getLiveModel")[0].args[0], v)
        compare(AlarmSearchPlugin.callsOf("queryUnhandledAlarm").length, 1)
        compare(v.viewModel.displayMode, 1)
        verify(v.viewModel.isThumbnailMode)
        compare(page.pageSize, 50)
        compare(v.viewModel.alarmModel, live)
        compare(v.viewModel.alarmModelCount, 3)
        v.viewModel.setDisplayMode(0)
        v.destroy()
        tryVerify(function () { return AlarmSearchPlugin.callsOf("clearLiveModel").length === 1 })
        compare(AlarmSearchPlugin.callsOf("clearResultModel").length, 1)
        compare(args(ClientSettingsPlugin, "setAlarmSearchDisplayMode"), [[0]])
        compare(SnapshotSaverPlugin.callsOf("clearSnapshotCache").length, 1)
    }

    function test_search_and_back_to_live() {
        var v = makeView()
        var vm = v.viewModel
        var t0 = new Date(2026, 0, 5), t1 = new Date(2026, 0, 6)
        var rules = [{ tagList: ["door"], type: 0 }]
        page.switchToPage(3)
        vm.queryAlarm(["0", "2"], ["0"], t0, t1, ["", "S_2"], rules)
        var q = args(AlarmSearchPlugin, "queryAlarm")
        compare(q.length, 1)
        compare(q[0], [["0", "2"], ["0"], t0, t1, ["", "S_2"], rules])
        compare(vm.state, "search")
        compare(vm.alarmModelCount, 0)
        compare(vm.alarmModel, page)
        compare(page.page, 1)
        verify(modelFixture.refill(found.rows, Fx.list(120)))
        compare(vm.alarmModelCount, 120, "the whole search, not the page")
        compare(page.rowCount(), 50)
        verify(modelFixture.insertRecord(live.rows, "alarm", Fx.alarm(7), 0))
        compare(vm.alarmModelCount, 120)
        vm.backToLive()
        compare(vm.state, "live")
        compare(AlarmSearchPlugin.callsOf("queryUnhandledAlarm").length, 2)
        compare(vm.alarmModelCount, 4)
        verify(modelFixture.insertRecord(live.rows, "alarm", Fx.alarm(8), 0))
        compare(vm.alarmModelCount, 5)
    }

    // The search from the criteria panel and the return button both wait for the detail panel to close.
    function test_search_and_return_close_the_detail_panel() {
        var v = makeView()
        v.viewModel.openDetailPanel(0)
        verify(v.detailPanel.isOpened)
        v.openSlidePanel()
        verify(v.criteriaPanel.isOpened)
        click(child(v.criteriaPanel, "alarmSearchButton"))
        tryCompare(v.viewModel, "state", "search")
        verify(!v.detailPanel.isOpened)
        compare(AlarmSearchPlugin.callsOf("queryAlarm").length, 1)
        v.viewModel.openDetailPanel(0)
        click(v.titlePanel.returnButton)
        tryCompare(v.viewModel, "state", "live")
        verify(!v.detailPanel.isOpened)
    }

    // ---- selection ----------------------------------------------------------------------------

    function test_selection_follows_the_alarm_id() {
        var v = makeView()
        var vm = v.viewModel
        var resets = spy(vm, "resetSelection")
        vm.changeSelection([1])
        compare(ids(vm), ["A1"])
        compare(vm.selectedTimecardId, ["T1"])
        verify(vm.isSelected(1))
        verify(modelFixture.insertRecord(live.rows, "alarm", Fx.alarm(9), 0))
        verify(!vm.isSelected(1))
        verify(vm.isSelected(2))
        compare(resets.signalArguments[resets.count - 1][0], [2])
        compare(v.resultPanel.selectedRows, [2])
    }

    function test_removed_alarms_drop_their_snapshots() {
        var v = makeView()
        var vm = v.viewModel
        vm.changeSelection([0, 2])
        live.removeAlarms([2, 0])
        compare(args(SnapshotSaverPlugin, "removeSnapshotCache"), [["A0", ""], ["A2", ""]])
        compare(ids(vm), [], "the removed alarms are no longer selected")
        compare(vm.alarmModelCount, 1)
    }

    function test_grid_clicks_data() {
        var ctrl = Qt.ControlModifier, shift = Qt.ShiftModifier, none = Qt.NoModifier
        return [
            { tag: "plain click", clicks: [[none, 1], [none, 3]], selected: ["A3"] },
            { tag: "ctrl adds", clicks: [[none, 1], [ctrl, 3]], selected: ["A1", "A3"] },
            { tag: "ctrl toggles off", clicks: [[none, 1], [ctrl, 3], [ctrl, 1]], selected: ["A3"] },
            { tag: "shift downwards", clicks: [[none, 1], [shift, 3]], selected: ["A1", "A2", "A3"] },
            { tag: "shift upwards", clicks: [[none, 4], [shift, 2]], selected: ["A2", "A3", "A4"] },
            { tag: "plain after shift", clicks: [[none, 0], [shift, 2], [none, 4]], selected: ["A4"] }
        ]
    }
    function test_grid_clicks(data) {
        live = modelFixture.alarmList(Fx.list(6))
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        v.viewModel.setDisplayMode(1)
        var grid = v.resultPanel.gridView
        tryVerify(function () { return grid.count === 6 })
        data.clicks.forEach(function (c) {
            var cell = child(grid, "alarmCell_" + c[1])
            var mouse = child(cell, "alarmCellMouse")
            mouseClick(mouse, 20, 20, Qt.LeftButton, c[0])
            wait(300) // no double click
        })
        compare(ids(v.viewModel).sort(), data.selected)
        compare(v.resultPanel.selectedRows.sort(), data.selected.map(function (s) { return Number(s.slice(1)) }))
    }

    // ---- processing ---------------------------------------------------------------------------

    function test_false_alarm_keys_data() {
        return [
            { tag: "two selected", rows: [0, 2], sent: [[["A0", "A2"], 2, "", ""]] },
            { tag: "nothing selected", rows: [], sent: [] }
        ]
    }
    function test_false_alarm_keys(data) {
        var v = makeView()
        v.viewModel.changeSelection(data.rows)
        v.resultPanel.forceActiveFocus()
        keyClick(Qt.Key_F, Qt.ControlModifier)
        var sent = args(AlarmSearchPlugin, "updateAlarm")
        compare(sent, data.sent)
        if (sent.length)
            compare(typeof sent[0][1], "number")
    }

    function test_mute_sends_distinct_timecards_then_false_alarm() {
        live = modelFixture.alarmList({ kind: "alarm", items: [Fx.alarm(0, { timecardIdRole: "T1" }),
                                                               Fx.alarm(1, { timecardIdRole: "T1" }),
                                                               Fx.alarm(2, { timecardIdRole: "T2" })] })
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        v.viewModel.changeSelection([0, 1, 2])
        v.resultPanel.forceActiveFocus()
        keyClick(Qt.Key_M, Qt.ControlModifier)
        tryCompare(v.mutePanel, "visible", true)
        keyClick(Qt.Key_1)
        keyClick(Qt.Key_5)
        keyClick(Qt.Key_Return)
        compare(AlarmSearchPlugin.recordedCalls().filter(function (c) {
            return c.name === "muteAlarm" || c.name === "updateAlarm"
        }).map(function (c) { return [c.name].concat(c.args) }),
                [["muteAlarm", ["T1", "T2"], true, 900], ["updateAlarm", ["A0", "A1", "A2"], 2, "", ""]])
        verify(!v.mutePanel.visible)
    }

    function test_mute_key_needs_live_and_selection_data() {
        return [
            { tag: "live with a selection", search: false, rows: [1], opens: 1 },
            { tag: "live without a selection", search: false, rows: [], opens: 0 },
            { tag: "searching", search: true, rows: [1], opens: 0 }
        ]
    }
    function test_mute_key_needs_live_and_selection(data) {
        var v = makeView()
        var opened = spy(v.viewModel, "openMuteSettingPanel")
        if (data.search) {
            v.viewModel.queryAlarm([], [], 0, 0, [], [])
            verify(modelFixture.refill(found.rows, Fx.list(3)))
        }
        v.viewModel.changeSelection(data.rows)
        v.resultPanel.forceActiveFocus()
        keyClick(Qt.Key_M, Qt.ControlModifier)
        compare(opened.count, data.opens)
        compare(v.mutePanel.visible, data.opens > 0)
    }

    function test_focus_after_update_data() {
        return [
            { tag: "leaves the list, the row above takes the focus", select: 2, remove: [2], answer: [{ alarmId: "A2" }],
              focus: 1, focusId: "A1" },
            { tag: "the first leaves, row 0", select: 0, remove: [0], answer: ["A0"], focus: 0, focusId: "A1" },
            { tag: "one answer still listed keeps its row", select: 1, remove: [], answer: ["A1"], focus: 1,
              focusId: "A1" },
            { tag: "another relay path is ignored", select: 2, remove: [2], answer: ["A2"], relayPath: "S_2",
              focus: -1 },
            { tag: "no row left resets the detail panel", rows: 1, select: 0, remove: [0], answer: ["A0"], focus: -1,
              reset: 1 }
        ]
    }
    function test_focus_after_update(data) {
        live = modelFixture.alarmList(Fx.list(data.rows || 3))
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        var vm = v.viewModel
        var updated = spy(vm, "updateDetailPanel")
        var resets = spy(vm, "resetDetailPanel")
        vm.changeSelection([data.select])
        vm.setSelectionFalseAlarm()
        live.removeAlarms(data.remove)
        AlarmSearchPlugin.emitNow("updateAlarmFinished", data.relayPath || "", data.answer)
        if (data.focus < 0) {
            compare(updated.count, 0)
        } else {
            compare(updated.count, 1)
            compare(updated.signalArguments[0][0], data.focus)
            compare(ids(vm), [data.focusId])
            compare(v.resultPanel.currentRow, data.focus)
        }
        compare(resets.count, data.reset || 0)
    }

    function test_stop_alarm_sound_data() {
        return [
            { tag: "live", search: false, stops: [["A1"]], logs: [["StopAlarmSound", [{ param: "Alarm 1" }]]] },
            { tag: "search", search: true, stops: [], logs: [] }
        ]
    }
    function test_stop_alarm_sound(data) {
        var v = makeView()
        if (data.search) {
            v.viewModel.queryAlarm([], [], 0, 0, [], [])
            verify(modelFixture.refill(found.rows, Fx.list(3)))
        }
        v.viewModel.stopAlarmSound(1)
        compare(args(AlarmSearchPlugin, "stopAlarmSound"), data.stops)
        compare(args(LogManagerPlugin, "addOperationalLog"), data.logs)
    }

    function test_highlight_data() {
        return [
            { tag: "live new", search: false, status: "New", lit: true },
            { tag: "live closed", search: false, status: "Close", lit: false },
            { tag: "search new", search: true, status: "New", lit: false }
        ]
    }
    function test_highlight(data) {
        var rows = { kind: "alarm", items: [Fx.alarm(0, { statusRole: data.status })] }
        live = modelFixture.alarmList(rows)
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        if (data.search) {
            v.viewModel.queryAlarm([], [], 0, 0, [], [])
            verify(modelFixture.refill(found.rows, rows))
        }
        compare(v.viewModel.showHighlight(0), data.lit)
    }

    // A sounding alarm's bell in the live list stops the sound through the view model.
    function test_bell_stops_the_sound() {
        live = modelFixture.alarmList({ kind: "alarm", items: [Fx.alarm(0, { soundingRole: true }), Fx.alarm(1)] })
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        var table = v.resultPanel.table
        tryVerify(function () { return findChild(table, "alarmSoundCell_1") !== null })
        var bell = child(child(table, "alarmSoundCell_0"), "alarmRowBell")
        verify(bell.visible)
        verify(!child(child(table, "alarmSoundCell_1"), "alarmRowBell").visible)
        bell.disappearDuration = 0
        click(bell)
        tryCompare(AlarmSearchPlugin.callsOf("stopAlarmSound"), "length", 1)
        compare(args(AlarmSearchPlugin, "stopAlarmSound"), [["A0"]])
    }

    // A bell hidden by its click stays hidden only until its row's sound changes: when the alarm
    // stops and sounds again (or the table hands the cell another row) the bell follows its row.
    function test_a_clicked_bell_shows_again_when_its_alarm_sounds_again() {
        live = modelFixture.alarmList({ kind: "alarm", items: [Fx.alarm(0, { soundingRole: true }), Fx.alarm(1)] })
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        var table = v.resultPanel.table
        tryVerify(function () { return findChild(table, "alarmSoundCell_0") !== null })
        var bell = child(findChild(table, "alarmSoundCell_0"), "alarmRowBell")
        tryVerify(function () { return bell.visible })
        bell.disappearDuration = 0
        click(bell)
        tryCompare(AlarmSearchPlugin.callsOf("stopAlarmSound"), "length", 1)
        tryVerify(function () { return !bell.visible })
        var alarm = live.rows.FindItem(0)
        verify(alarm !== null)
        alarm.setData("soundingRole", false)
        verify(!bell.visible)
        alarm.setData("soundingRole", true)
        tryVerify(function () { return bell.visible }, 1000, "the alarm sounds again: its bell shows")
    }

    // The list makes rows a little past its bottom edge: a bell there stays hidden (it would shake
    // and draw where nobody sees it) until the list is scrolled to it.
    function test_bell_shows_only_in_sight() {
        var items = []
        for (var i = 0; i < 40; ++i)
            items.push(Fx.alarm(i, { soundingRole: i === 0 || i === 20 }))
        live = modelFixture.alarmList({ kind: "alarm", items: items })
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        var table = v.resultPanel.table
        var list = table.flickableItem
        // row 20 is made (the list keeps rows past its edge) but lies under the bottom edge
        tryVerify(function () { return findChild(table, "alarmSoundCell_20") !== null })
        verify(20 * table.rowHeight > list.height - list.headerItem.height, "the view is too tall for the case")
        var top = child(child(table, "alarmSoundCell_0"), "alarmRowBell")
        tryVerify(function () { return top.visible })
        var below = child(child(table, "alarmSoundCell_20"), "alarmRowBell")
        verify(!below.visible)
        table.positionViewAtRow(20, ListView.End)
        tryVerify(function () { return below.visible })
        tryVerify(function () { return below.rotation !== 0 }, 5000, "it shakes once in sight")
        // the first row has gone over the top edge
        verify(list.contentY + list.headerItem.height >= table.rowHeight)
        var first = findChild(table, "alarmSoundCell_0")
        if (first)
            verify(!child(first, "alarmRowBell").visible)
    }

    // ---- export -------------------------------------------------------------------------------

    function cameras(n) {
        var out = []
        for (var i = 1; i <= n; ++i)
            out.push(i === 2 ? "C_2" : "S_2/C_" + i)
        return out
    }
    function test_export_list_data() {
        return [{ tag: "one camera", n: 1, side: 1 }, { tag: "nine cameras", n: 9, side: 3 },
                { tag: "ten cameras", n: 10, side: 4 }]
    }
    function test_export_list(data) {
        live = modelFixture.alarmList({ kind: "alarm", items: [Fx.alarm(0),
                                                               Fx.alarm(1, { alarmRawXMLRole: Fx.rawXml(cameras(data.n)) })] })
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        v.viewModel.changeSelection([1])
        var list = v.viewModel.getExportList()
        compare(list.length, 1)
        var e = list[0]
        compare(e.alarmName, "Alarm 1")
        compare(e.timestamp, Fx.at("10:00:21"))
        compare(e.layout.cellnumber, data.side * data.side)
        compare(e.layout.cellRect.length, data.side * data.side)
        compare(e.cameraList.length, data.n)
        e.cameraList.forEach(function (c, i) {
            compare(Object.keys(c).sort(), ["cameraName", "cellIndex", "hasRecording", "isVCACamera", "locationId",
                                            "queryFrom", "relayPath"])
            compare(c.cellIndex, i)
            compare(c.hasRecording, true)
            compare(c.relayPath, i === 1 ? "" : "S_2")
        })
        if (data.n >= 2)
            compare(e.cameraList[1].locationId, "Loc40")
    }

    function openMenu(v) {
        var button = child(v.titlePanel, "alarmExportButton")
        click(button)
        var menu = v.titlePanel.exportButton.menu
        tryCompare(menu, "visible", true)
        return menu
    }
    function test_export_menu_entries_data() {
        return [
            { tag: "nothing selected", rows: [], video: false, report: true, button: true },
            { tag: "a selection", rows: [0], video: true, report: true, button: true },
            { tag: "no rows", empty: true, rows: [], video: false, report: false, button: false }
        ]
    }
    function test_export_menu_entries(data) {
        if (data.empty) {
            live = modelFixture.alarmList({ kind: "alarm", items: [] })
            Fx.answerFrom(fakes, live, page)
        }
        var v = makeView()
        v.viewModel.changeSelection(data.rows)
        var m = v.titlePanel.exportButton.model
        compare([m.canExportVideo, m.canExportReport, m.enabled], [data.video, data.report, data.button])
        compare(child(v.titlePanel, "alarmExportButton").enabled, data.button)
    }

    function test_menu_closes_on_focus_loss() {
        var v = makeView()
        var menu = openMenu(v)
        verify(menu.activeFocus)
        v.resultPanel.forceActiveFocus()
        verify(!menu.visible)
    }

    function test_video_export() {
        ClientSettingsPlugin.exportBeforeAlarmMinutes = 2
        ClientSettingsPlugin.exportAfterAlarmMinutes = 3
        ClientSettingsPlugin.exportWithoutStandalonePlayer = true
        var v = makeView()
        var m = v.titlePanel.exportButton.model
        v.viewModel.changeSelection([1])
        var menu = openMenu(v)
        click(child(menu, "exportVideosEntry"))
        var sent = args(ExportMediaPlugin, "exportAlarmMedia")
        compare(sent.length, 1)
        compare(sent[0][0].map(function (e) { return e.alarmName }), ["Alarm 1"])
        compare(sent[0].slice(1), [2, 3, false])
        compare(m.running, "video")
        verify(!m.canExportReport, "no report while videos export")
        var icon = child(v.titlePanel, "alarmExportProgressIcon")
        verify(icon.visible)
        ;[[0, "progress_0"], [19, "progress_10"], [45, "progress_40"], [100, "progress_90"]].forEach(function (p) {
            ExportMediaPlugin.alarmTaskProgress = p[0]
            verify(String(icon.source).indexOf(p[1] + ".svg") > 0, p[0] + ": " + icon.source)
        })
        ExportMediaPlugin.alarmTaskStatus = ExportStatus.pluginTask.error
        verify(child(v.titlePanel, "alarmExportWarningMark").visible)
        compare(m.running, "video")
        ExportMediaPlugin.alarmTaskStatus = ExportStatus.pluginTask.progress
        ExportMediaPlugin.alarmTaskStatus = ExportStatus.pluginTask.finished
        compare(m.running, "")
        tryCompare(m, "outcome", "folder")
        verify(!icon.visible)
    }

    function taskModel(states) {
        return modelFixture.build({ kind: "exportTask", items: states.map(function (s, i) {
            return { idRole: "t" + i, baseNameRole: "Alarm " + i, statusRole: s, progressRole: 40, errTypeRole: 0,
                     exportPathRole: "/tmp" }
        }) })
    }
    function startVideos(v, tasks) {
        ExportMediaPlugin.returns = { getAlarmTaskModel: tasks }
        v.viewModel.changeSelection([0])
        v.titlePanel.exportButton.model.exportVideos()
        click(child(v.titlePanel, "alarmExportProgressIcon"))
        var list = v.titlePanel.exportButton.taskList
        verify(list !== null)
        tryCompare(list, "count", tasks.rowCount())
        return list
    }
    function answerBox(v, button) {
        var box = v.titlePanel.exportButton.abortBox
        tryCompare(box, "visible", true)
        compare(box.messageTxtInfo.text, "Do you want to abort exporting clips?")
        compare([box.actionBtnInfo.text, box.cancelBtnInfo.text], ["Abort", "Cancel"])
        var b = findChild(box.contentItem, button)
        verify(b, button)
        mouseClick(b, b.width / 2, b.height / 2)
        verify(!box.visible)
    }
    function test_task_list_cancel_data() {
        return [
            { tag: "abort one of two", tasks: 2, button: "btnAction", cancels: [["t1"]], running: "video" },
            { tag: "cancel keeps it", tasks: 2, button: "btnCancel", cancels: [], running: "video" },
            { tag: "abort the last ends the export", tasks: 1, button: "btnAction", cancels: [["t0"]], running: "" }
        ]
    }
    function test_task_list_cancel(data) {
        var v = makeView()
        var states = data.tasks === 2 ? [ExportStatus.pluginTask.finished, ExportStatus.pluginTask.progress]
                                      : [ExportStatus.pluginTask.progress]
        var list = startVideos(v, taskModel(states))
        // the question's box is made when it is first asked
        compare(v.titlePanel.exportButton.abortBox, null)
        compare(findChild(v, "alarmExportAbortBox"), null)
        var row = findChild(list, "alarmExportTaskListView").itemAtIndex(data.tasks - 1)
        var img = child(row, "taskStatusImage")
        mouseMove(img, img.width / 2, img.height / 2)
        mouseClick(img, img.width / 2, img.height / 2)
        answerBox(v, data.button)
        compare(args(ExportMediaPlugin, "cancelAlarmTask"), data.cancels)
        compare(v.titlePanel.exportButton.model.running, data.running)
    }
    function test_task_list_retry_and_abort_all() {
        var v = makeView()
        var list = startVideos(v, taskModel([ExportStatus.pluginTask.error, ExportStatus.pluginTask.progress]))
        var img = child(findChild(list, "alarmExportTaskListView").itemAtIndex(0), "taskStatusImage")
        mouseClick(img, img.width / 2, img.height / 2)
        compare(args(ExportMediaPlugin, "retryAlarmTask"), [["t0"]])
        click(child(list, "abortAllButton"))
        answerBox(v, "btnAction")
        compare(ExportMediaPlugin.callsOf("clearAllAlarmTasks").length, 1)
        compare(v.titlePanel.exportButton.model.running, "")
        compare(v.titlePanel.exportButton.taskList, null)
    }

    function test_report_export_data() {
        return [
            { tag: "live list, done", search: false, success: true, outcome: "folder" },
            { tag: "search results, failed", search: true, success: false, outcome: "fail" }
        ]
    }
    function test_report_export(data) {
        ClientSettingsPlugin.exportPath = "/home/op/Alarm reports #1"
        var v = makeView()
        if (data.search) {
            v.viewModel.queryAlarm([], [], 0, 0, [], [])
            verify(modelFixture.refill(found.rows, Fx.list(2)))
        }
        var m = v.titlePanel.exportButton.model
        var menu = openMenu(v)
        click(child(menu, "exportReportEntry"))
        var sent = args(AlarmSearchPlugin, "exportFile")
        compare(sent.length, 1)
        compare(sent[0][0], "/home/op/Alarm reports #1")
        compare(sent[0][1], data.search ? found : live)
        compare(m.running, "report")
        verify(!m.canExportVideo)
        AlarmSearchPlugin.emitNow("exportFileResponse", 42)
        compare(child(v.titlePanel, "alarmReportProgress").text, "42")
        AlarmSearchPlugin.emitNow("exportFileFinished", data.success)
        tryCompare(m, "outcome", data.outcome)
        if (data.success) {
            var opened = benchControl.openedUrls().length
            click(child(v.titlePanel, "alarmExportFolderButton"))
            var urls = benchControl.openedUrls()
            compare(urls.length, opened + 1)
            // the desktop's opener records the URL as Qt reads it back (spaces decoded)
            compare(urls[urls.length - 1], "file:///home/op/Alarm reports %231")
        } else {
            verify(child(v.titlePanel, "alarmExportFailed").visible)
        }
    }

    // ---- title --------------------------------------------------------------------------------

    function test_title_counts_alarms_since_the_search() {
        var v = makeView()
        var live1 = child(v.titlePanel, "alarmSearchLiveIcon")
        verify(live1.visible)
        verify(!v.titlePanel.returnButton.visible)
        AlarmManagerPlugin.emitNow("alarmTriggered", "A9", "x", "C_1", 0, "", "", 0, 0, "")
        compare(v.titlePanel.titleModel.newAlarmCount, 0, "not counted while live")
        v.viewModel.queryAlarm([], [], 0, 0, [], [])
        verify(!live1.visible)
        verify(v.titlePanel.returnButton.visible)
        var badge = child(v.titlePanel, "newAlarmBadge")
        verify(!badge.visible)
        AlarmManagerPlugin.emitNow("alarmTriggered", "A9", "x", "C_1", 0, "", "", 0, 0, "")
        AlarmManagerPlugin.emitNow("alarmTriggered", "A10", "x", "C_1", 0, "", "", 0, 0, "")
        verify(badge.visible)
        compare(child(v.titlePanel, "newAlarmCount").text, "2")
        compare(v.titlePanel.searchingPanel.maxSearchCount, 5000)
        verify(modelFixture.refill(found.rows, Fx.list(7)))
        compare(v.titlePanel.searchingPanel.results, 7)
        v.viewModel.backToLive()
        compare(v.titlePanel.titleModel.newAlarmCount, 0)
        verify(live1.visible)
    }

    // ---- gallery and play panel ---------------------------------------------------------------

    function galleryOf(v, row, snapshots) {
        Fx.answerFrom(fakes, live, page, snapshots)
        v.viewModel.openDetailPanel(row)
        var g = v.detailPanel.gallery
        compare(args(SnapshotSaverPlugin, "getSnapshot").slice(-1)[0][0], "A" + row)
        SnapshotSaverPlugin.emitNow("getSnapshotFinished", "A" + row, "")
        return g
    }

    function test_gallery_page_switcher_data() {
        return [
            { tag: "two, 80 high", count: 2, height: 80, shown: true },
            { tag: "two, 79 high", count: 2, height: 79, shown: false },
            { tag: "one, 200 high", count: 1, height: 200, shown: false }
        ]
    }
    function test_gallery_page_switcher(data) {
        var v = makeView()
        var shots = []
        for (var i = 0; i < data.count; ++i)
            shots.push(Fx.snapshot("C_1"))
        var g = galleryOf(v, 1, { A1: shots })
        compare(g.galleryModel.count, data.count)
        g.height = data.height
        compare(child(g, "galleryPageSwitcher").visible, data.shown)
    }

    function test_gallery_covers_data() {
        return [
            { tag: "no snapshot", shots: [], mode: "empty", shown: "galleryNoImage" },
            { tag: "a snapshot", shots: [Fx.snapshot("C_1")], mode: "snapshot", shown: "gallerySnapshot" },
            { tag: "outside the logical tree", shots: [Fx.snapshot("C_404")], mode: "noPermission",
              shown: "galleryNoPermission" }
        ]
    }
    function test_gallery_covers(data) {
        var v = makeView()
        var g = galleryOf(v, 0, { A0: data.shots })
        tryCompare(g, "mode", data.mode)
        verify(child(g, data.shown).visible)
    }

    function test_gallery_snapshots_answer_for_its_alarm_only() {
        var v = makeView()
        Fx.answerFrom(fakes, live, page, { A0: [Fx.snapshot("C_1")], A1: [Fx.snapshot("C_1"), Fx.snapshot("C_2")] })
        v.viewModel.openDetailPanel(0)
        var g = v.detailPanel.gallery
        SnapshotSaverPlugin.emitNow("getSnapshotFinished", "A1", "")
        SnapshotSaverPlugin.emitNow("getSnapshotFinished", "A0", "S_2")
        compare(g.galleryModel.count, 0)
        SnapshotSaverPlugin.emitNow("getSnapshotFinished", "A0", "")
        compare(g.galleryModel.count, 1)
    }

    function playGallery(v) {
        live = modelFixture.alarmList({ kind: "alarm", items: [Fx.alarm(0, { alarmRawXMLRole: Fx.rawXml(["C_2", "C_1"]) })] })
        var g = galleryOf(v, 0, { A0: [Fx.snapshot("C_2"), Fx.snapshot("C_1")] })
        return g
    }
    function advance(ms) {
        for (var done = 0; done < ms; done += 40) {
            fm.advance(Math.min(40, ms - done))
            wait(0)
        }
    }
    function test_gallery_plays_from_ten_seconds_before() {
        Fx.answerFrom(fakes, modelFixture.alarmList({ kind: "alarm", items: [Fx.alarm(0, { alarmRawXMLRole: Fx.rawXml(["C_2", "C_1"]) })] }), page)
        live = AlarmSearchPlugin.returns.getLiveModel
        var v = makeView()
        var g = galleryOf(v, 0, { A0: [Fx.snapshot("C_2"), Fx.snapshot("C_1")] })
        mouseMove(g, g.width / 4, g.height / 4)
        var play = child(g, "galleryPlayButton")
        tryCompare(play, "visible", true)
        var cells = {}
        compare(v.timelinePanel, null, "the timeline is made when a tile first plays")
        mouseClick(play, play.width / 2, play.height / 2)
        var tile = g.viewCell
        verify(tile !== null)
        cells[tile.uid] = "Loc40"
        StreamFixtureFakes.useIntervals(fm, IntervalSearchPlugin, cells)
        compare(v.viewModel.viewCell, tile)
        compare([tile.nodeID, tile.startTimestamp], ["C_2", Fx.at("10:00:10")])
        compare([tile.playTypeCtrlVisible, tile.showThumbnailCtrl, tile.showSmartSearch], [false, false, false])
        compare(v.timelinePanel.height, 140)
        compare(v.timelinePanel.width, v.width)
        tryCompare(v.timelinePanel, "y", v.height - 140)
        compare(v.resultPanel.mapToItem(v, 0, v.resultPanel.height).y, v.height - 140, "the list ends above the timeline")
        advance(200)
        tryCompare(tile, "playState", KvViewCellPlayState.playing)
        // a double click opens the play panel at the tile's time and unloads the tile
        advance(1000)
        var t = tile.playbackTime
        verify(t > Fx.at("10:00:10"), "the tile played on")
        mouseDoubleClickSequence(g, g.width / 4, g.height / 4)
        verify(v.viewModel.showAlarmPlayPanel)
        compare(g.viewCell, null)
        compare(v.viewModel.playTimestamp, t)
        compare(v.playPanel.title, "Alarm 0")
        compare(v.playPanel.nodeID, "C_2")
    }

    function test_gallery_play_needs_the_permission() {
        UserManagementPlugin.permissionList = [0]
        var v = makeView()
        var g = galleryOf(v, 0, { A0: [Fx.snapshot("C_1")] })
        mouseMove(g, g.width / 4, g.height / 4)
        verify(!g.canPlay)
        verify(!child(g, "galleryPlayButton").visible)
        verify(!g.play())
    }

    function test_play_panel_steps_through_the_cameras() {
        var v = makeView()
        var vm = v.viewModel
        compare(v.playPanel, null, "the player is made when first needed")
        vm.openAlarmPlayPanel("A1", "C_2", ["C_1", "C_2", "S_2/C_3"], Fx.at("10:00:11"))
        var p = v.playPanel
        verify(p.visible)
        verify(p.activeFocus)
        compare(p.title, "Alarm 1")
        compare(p.nodeID, "C_2")
        compare(p.viewCell.startTimestamp, Fx.at("10:00:11"))
        p.forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(p.nodeID, "S_2/C_3")
        keyClick(Qt.Key_Right)
        compare(p.nodeID, "S_2/C_3", "no camera after the last")
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        compare(p.nodeID, "C_1")
        verify(!vm.showPreviousPlayButton)
        p.openThumbnailSearchPanel("C_1", Fx.at("10:00:12"), Qt.size(1920, 1080))
        verify(!p.visible)
        verify(!vm.showAlarmPlayPanel)
        verify(v.thumbnailSearch !== null)
        tryCompare(v.thumbnailSearch, "visible", true)
        // the next alarm plays in the same player
        vm.openAlarmPlayPanel("A2", "C_1", ["C_1"], Fx.at("10:00:20"))
        compare(v.playPanel, p)
        verify(p.visible)
        compare(p.title, "Alarm 2")
        compare(p.viewCell.startTimestamp, Fx.at("10:00:20"))
    }
}
