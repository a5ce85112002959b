import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView"
import "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView/ResultPanel"
import "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView/DetailPanel"
import "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView/SearchCriteriaPanel"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite
import "AlarmFixtures.js" as Fx

// The panels of the alarm list tab over fixture alarm lists and the fixture's failover topology:
// the criteria (stations, triggers, statuses, criteria rows, the search), the result table and grid
// (columns, widths, keys, state, pages, highlight), the detail panel and the mute panel.
TestCase {
    id: tc
    name: "AlarmSearchPanels"
    width: 1400
    height: 800
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var fakes: ({ alarmSearch: AlarmSearchPlugin, snapshotSaver: SnapshotSaverPlugin,
                                    serverInfo: ServerInfoPlugin })
    readonly property var connectedStations: ["", "S_1", "S_2", "S_2/S_3"]
    property var live: null
    property var found: null
    property var page: null
    property var failover: null
    property var topologyReturns: ({})

    FixtureMainPanel { id: fixturePanel }
    Component { id: viewComponent; AlarmSearchView { uid: "alarm-tab"; width: 1400; height: 800 } }
    Component { id: spyComponent; SignalSpy {} }
    TextMetrics { id: measure }

    function initTestCase() {
        var before = TopologyMgtPlugin.returns || {}
        for (var k in before)
            topologyReturns[k] = before[k]
        failover = benchControl.loadTopology("topology").failoverTopology
        verify(failover)
    }
    function init() {
        PanelSuite.prepare(fixturePanel, fm)
        ;["AlarmSearchPlugin", "AlarmManagerPlugin", "SnapshotSaverPlugin", "ExportMediaPlugin", "ClientSettingsPlugin",
          "LogManagerPlugin", "ServerInfoPlugin"].forEach(function (f) { benchControl.resetFake(f) })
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
    function child(item, name) {
        var c = findChild(item, name)
        verify(c !== null, name)
        return c
    }
    function click(item) { mouseClick(item, item.width / 2, item.height / 2) }
    function sorted(list) { return Array.prototype.slice.call(list).map(String).sort() }
    // the stations chosen become `ids` (in any order)
    function tryIds(sel, ids) {
        var want = JSON.stringify(ids.slice().sort())
        tryVerify(function () { return JSON.stringify(sorted(sel.currentSelectedIDs)) === want }, 5000,
                  "chosen " + want)
    }
    function openCriteria() {
        var v = makeView()
        v.openSlidePanel()
        tryCompare(v.criteriaPanel, "isOpened", true)
        return v
    }
    // the station rows the tree shows, depth first
    function shown(sel) { return sel.logic.shownIds() }
    function typeFilter(sel, text) {
        sel.filterBox.text = ""
        sel.filterBox.forceActiveFocus()
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    // ---- stations -----------------------------------------------------------------------------

    function test_station_filter_data() {
        return [
            { tag: "nothing typed", text: "", ids: ["", "S_1", "S_2", "S_2/S_3"], notFound: false },
            { tag: "part of the names", text: "Sta", ids: ["", "S_1", "S_2", "S_2/S_3"], notFound: false },
            { tag: "a sub-station keeps its parents", text: "Station 3", ids: ["", "S_2", "S_2/S_3"], notFound: false },
            { tag: "the disconnected station never", text: "Station 10", ids: [], notFound: true },
            { tag: "nothing matches", text: "zzz", ids: [], notFound: true }
        ]
    }
    function test_station_filter(data) {
        var v = openCriteria()
        var sel = v.criteriaPanel.stationSelection
        tryIds(sel, connectedStations)
        var model = sel.topologyModel
        var collapsed = []
        model.modelAboutToBeReset.connect(function () {
            collapsed.push(model.rowCount() === 0 || !sel.tree.isExpanded(model.index(0, 0)))
        })
        typeFilter(sel, data.text)
        compare(sel.logic.filterRules(data.text), [{ role: "nameRole", value: data.text }, { role: "connectedRole", value: true },
                                                    { role: "nodeTypeRole", value: 1 }])
        compare(shown(sel), data.ids)
        verify(collapsed.every(function (c) { return c }), "the root is collapsed while the rules change")
        compare(sel.notFoundShown, data.notFound)
        if (data.ids.length > 0)
            verify(sel.tree.isExpanded(model.index(0, 0)), "the root is expanded again")
        compare(sorted(sel.currentSelectedIDs), connectedStations.slice().sort(), "the choice survives the filter")
    }

    function rowOf(tree, id) {
        var row = null
        tryVerify(function () {
            row = tree.getItemDelegateObj(tree._viewRowOf(tree.findModelIndexByTreeId(id)))
            return row !== null && row.width > 0
        }, 5000, "row " + id)
        return row
    }
    function boxOf(tree, id) { return child(rowOf(tree, id), "selectionCheckBox") }
    function test_station_choice_and_toggle() {
        var v = openCriteria()
        var sel = v.criteriaPanel.stationSelection
        var search = v.criteriaPanel.searchButton
        tryIds(sel, connectedStations)
        // the local server alone (single boxes)
        click(boxOf(sel.tree, ""))
        tryIds(sel, ["S_1", "S_2", "S_2/S_3"])
        click(boxOf(sel.tree, ""))
        tryVerify(function () { return sel.currentSelectedIDs.indexOf("") >= 0 })
        var toggle = sel.selectAllToggle
        click(toggle)
        tryIds(sel, [])
        verify(!search.enabled, "no station, no search")
        click(toggle)
        tryIds(sel, connectedStations)
        verify(search.enabled)
        // a station the filter hides stays chosen, one cleared while shown stays cleared
        typeFilter(sel, "Station 3")
        click(boxOf(sel.tree, "S_2/S_3"))
        tryIds(sel, ["", "S_1", "S_2"])
        typeFilter(sel, "")
        compare(shown(sel), connectedStations)
        compare(sorted(sel.currentSelectedIDs), ["", "S_1", "S_2"])
    }

    function test_station_tip() {
        var v = openCriteria()
        var sel = v.criteriaPanel.stationSelection
        sel.tree.showTipInterval = 10
        var row = rowOf(sel.tree, "S_1")
        mouseMove(row, row.width / 2, row.height / 2)
        mouseMove(row, row.width / 2 + 1, row.height / 2)
        tryCompare(sel.tip, "visible", true)
        compare(sel.tip.contentList[0], "Station 1")
        var pointer = row.mapToItem(sel, row.width / 2 + 1, row.height / 2)
        compare(sel.tip.y, pointer.y + 20)
        compare(sel.tip.x, pointer.x)
    }

    // ---- triggers, statuses, criteria ---------------------------------------------------------

    function test_boxes_start_full() {
        var v = openCriteria()
        var c = v.criteriaPanel.criteria
        compare(c.triggerTypeIDFilters, ["0", "1", "2"])
        compare(c.statusTypeIDFilters, ["0", "1", "2", "3"])
        compare([AlarmTriggerType.camera, AlarmTriggerType.system, AlarmTriggerType.externalDevices], [0, 1, 2])
        compare([CriteriaType.name, CriteriaType.triggerSource], [0, 1])
        compare([AlarmProcessingStatus.newAlarm, AlarmProcessingStatus.inProgress, AlarmProcessingStatus.falseAlarm,
                 AlarmProcessingStatus.close], ["0", "1", "2", "3"])
    }

    function test_empty_box_tip_data() {
        return [{ tag: "trigger", box: "triggerBox", tip: "triggerTip", text: "Select at least one trigger" },
                { tag: "status", box: "statusBox", tip: "statusTip", text: "Select at least one status" }]
    }
    function test_empty_box_tip(data) {
        var v = openCriteria()
        var c = v.criteriaPanel.criteria
        var box = c[data.box], tip = c[data.tip]
        click(box)
        tryCompare(box, "opened", true)
        box.unselectAllItem()
        verify(!v.criteriaPanel.searchButton.enabled, "nothing chosen, no search")
        verify(!tip.visible, "not while the list is open")
        click(box)
        tryCompare(box, "opened", false)
        tryCompare(tip, "visible", true)
        compare(tip.text, data.text)
        // scrolling the column hides it
        c.scrollArea.scrollBoundary.contentY = 1
        tryCompare(tip, "visible", false)
    }

    function test_criteria_rows() {
        var v = openCriteria()
        var c = v.criteriaPanel.criteria
        compare(c.rows.count, 1)
        var first = c.rows.itemAt(0)
        verify(!first.removeButton.visible && !first.removeButton.enabled, "the first row keeps its place")
        compare(first.typeBox.selectedIds, ["0"])
        click(c.addButton)
        compare(c.rows.count, 2)
        var second = c.rows.itemAt(1)
        verify(second.removeButton.visible)
        compare(second.typeBox.selectedIds, ["0"], "a name criterion")
        second.typeBox.dropList.setSelectIDList(["1"])
        compare(c.viewModel.typeAt(1), 1, "stored as an integer")
        compare(typeof c.viewModel.typeAt(1), "number")
        second.tagBox.setTagList(["gate"])
        compare(JSON.stringify(c.getRules()), JSON.stringify([{ tagList: ["gate"], type: 1 }]), "the empty first row is not sent")
        click(c.addButton)
        c.rows.itemAt(2).tagBox.setTagList(["x"])
        // once the column has placed the new row
        tryVerify(function () { return c.rows.itemAt(2).y > c.rows.itemAt(1).y })
        c.rows.itemAt(1).removeButton.clicked()
        compare(c.rows.count, 2)
        compare(JSON.stringify(c.getRules()), JSON.stringify([{ tagList: ["x"], type: 0 }]))
    }

    function test_validity_data() {
        return [
            { tag: "everything", time: true, triggers: true, statuses: true, stations: true, valid: true },
            { tag: "no trigger", time: true, triggers: false, statuses: true, stations: true, valid: false },
            { tag: "no status", time: true, triggers: true, statuses: false, stations: true, valid: false },
            { tag: "bad time range", time: false, triggers: true, statuses: true, stations: true, valid: false },
            { tag: "no station", time: true, triggers: true, statuses: true, stations: false, valid: true }
        ]
    }
    function test_validity(data) {
        var v = openCriteria()
        var p = v.criteriaPanel
        var c = p.criteria
        if (!data.triggers)
            c.triggerBox.unselectAllItem()
        if (!data.statuses)
            c.statusBox.unselectAllItem()
        if (!data.stations) {
            click(p.stationSelection.selectAllToggle)
            tryIds(p.stationSelection, [])
        }
        if (!data.time)
            c.timeFilter.settingPanel.setTime(Date.now(), Date.now() - 3600000)
        compare(c.isCriteriaValid, data.valid)
        compare(p.searchButton.enabled, data.valid && data.stations)
    }

    function test_search_emits_the_choice() {
        var v = openCriteria()
        var p = v.criteriaPanel
        var c = p.criteria
        v.viewModel.openDetailPanel(0)
        verify(v.detailPanel.isOpened)
        v.detailPanel.slideDuration = 100
        c.triggerBox.dropList.setSelectIDList(["0", "2"])
        c.statusBox.dropList.setSelectIDList(["0", "1"])
        c.rows.itemAt(0).tagBox.setTagList(["x"])
        var started = spy(v.viewModel, "startSearching")
        // the clock moves on between reads: both ends come from one reading of it
        var ticks = 0
        c.timeFilter.getNow = function () { return new Date(Date.UTC(2026, 11, 15, 4, 0, 0) + ticks++) }
        click(p.searchButton)
        compare(started.count, 1)
        var a = started.signalArguments[0]
        compare([a[0], a[1]], [["0", "2"], ["0", "1"]])
        verify(a[2] instanceof Date && a[3] instanceof Date)
        compare([a[2].getTime(), a[3].getTime()], [Date.UTC(2026, 11, 15, 4, 0, 0) - 24 * 3600 * 1000,
                                                   Date.UTC(2026, 11, 15, 4, 0, 0)], "the last day")
        compare(sorted(a[4]), connectedStations.slice().sort())
        compare(JSON.stringify(a[5]), JSON.stringify([{ tagList: ["x"], type: 0 }]))
        compare(AlarmSearchPlugin.callsOf("queryAlarm").length, 0, "not before the detail panel has closed")
        tryVerify(function () { return !v.detailPanel.isOpened && !v.detailPanel.isRunning })
        tryCompare(AlarmSearchPlugin.callsOf("queryAlarm"), "length", 1)
        compare(args(AlarmSearchPlugin, "queryAlarm")[0].slice(0, 2), [["0", "2"], ["0", "1"]])
    }

    // ---- results ------------------------------------------------------------------------------

    function test_result_roles() {
        compare([ResultModelRole.name, ResultModelRole.station, ResultModelRole.eventType, ResultModelRole.source,
                 ResultModelRole.time, ResultModelRole.status, ResultModelRole.sounding, ResultModelRole.alarmID,
                 ResultModelRole.recordToCamera, ResultModelRole.alarmRawXML, ResultModelRole.timecardId],
                [257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267])
    }

    function columns(table) {
        var out = []
        for (var c = 0; c < table.columnCount; ++c)
            out.push([table.getColumn(c).role, table.getColumn(c).title])
        return out
    }
    function test_columns_by_state() {
        var v = makeView()
        var table = v.resultPanel.table
        var titled = [["nameRole", "Name"], ["stationRole", "Station"], ["sourceRole", "Trigger source"],
                      ["eventTypeRole", "Event type"], ["timeRole", "Time"], ["statusRole", "Status"]]
        tryCompare(table, "columnCount", 7)
        compare(columns(table), [["soundingRole", ""]].concat(titled))
        compare(table.getColumn(0).width, 45)
        verify(table.columnListed(table.columnsDisableTitleSpliter, 0))
        verify(!table.sortIndicatorVisible)
        for (var c = 0; c < 7; ++c)
            verify(table.columnListed(table.columnsDisableSortIndicator, c))
        compare(v.resultPanel.logic.getDisplayText("stationRole", ""), "Root Station")
        v.viewModel.queryAlarm([], [], 0, 0, [], [])
        tryCompare(table, "columnCount", 6)
        compare(columns(table), titled)
        v.viewModel.backToLive()
        tryCompare(table, "columnCount", 7)
    }

    // the width each titled column should have over the table's rows: its longest text in the
    // cells' font, or its title in the header's, each with its margins
    function expectedWidths(v) {
        var p = v.resultPanel, table = p.table, vm = v.viewModel
        measure.font.family = table.textFamily
        var fitted = p.titledColumns.map(function (t) {
            var longest = ""
            for (var r = 0; r < vm.rowCount(); ++r) {
                var s = p.logic.getDisplayText(t.name, vm.getAlarmDataByRow(r, t.number))
                if (s.length > longest.length)
                    longest = s
            }
            measure.font.pixelSize = table.contentFontSize
            measure.text = longest
            var w = Math.ceil(measure.advanceWidth) + p.textMargin
            measure.font.pixelSize = table.titleFontSize
            measure.text = t.title
            return Math.max(w, Math.ceil(measure.advanceWidth) + p.titleMargin)
        })
        // the list's spare width shared after each column's own, the last taking what rounding leaves
        var natural = fitted.reduce(function (a, w) { return a + w }, 0)
        var bell = p.isLive ? p.bellColumnWidth : 0
        var spare = Math.max(0, Math.floor(table.rowAreaWidth) - bell - natural), given = 0
        return fitted.map(function (w, i) {
            var more = i === fitted.length - 1 ? spare - given : Math.floor(spare * w / natural)
            given += more
            return w + more
        })
    }
    // the header's titles that do not show whole
    function cutTitles(table) {
        var cut = []
        for (var c = 0; c < table.columnCount; ++c) {
            var title = findChild(table, "tableTitle" + c)
            var text = title ? findChild(title, "tableTitleText") : null
            if (text && text.text !== "" && text.truncated)
                cut.push(text.text)
        }
        return cut
    }
    function titledWidths(table) {
        var out = []
        for (var c = 0; c < table.columnCount; ++c)
            if (table.getColumn(c).role !== "soundingRole")
                out.push(table.getColumn(c).width)
        return out
    }
    function test_column_widths_follow_the_texts() {
        var v = makeView()
        var table = v.resultPanel.table
        tryCompare(table, "columnCount", 7)
        tryVerify(function () { return JSON.stringify(titledWidths(table)) === JSON.stringify(expectedWidths(v)) },
                  5000, "widths " + JSON.stringify(titledWidths(table)) + " not " + JSON.stringify(expectedWidths(v)))
        var before = titledWidths(table)
        // below 50 rows arriving alarms leave the widths alone
        verify(modelFixture.insertRecord(live.rows, "alarm", Fx.alarm(90, { nameRole: "A much longer alarm name than any" }), 0))
        wait(50)
        compare(titledWidths(table), before)
        // at 50 rows and more, once per turn, however many come
        for (var i = 0; i < 47; ++i)
            verify(modelFixture.insertRecord(live.rows, "alarm", Fx.alarm(100 + i), -1))
        verify(modelFixture.insertRecord(live.rows, "alarm", Fx.alarm(200, { sourceRole: "A trigger source with a long name" }), -1))
        tryCompare(v.viewModel, "alarmModelCount", 52)
        tryVerify(function () { return JSON.stringify(titledWidths(table)) === JSON.stringify(expectedWidths(v)) },
                  5000, "widths " + JSON.stringify(titledWidths(table)) + " not " + JSON.stringify(expectedWidths(v)))
        verify(titledWidths(table)[0] > before[0])
        // a finished query measures the whole result again
        v.viewModel.queryAlarm([], [], 0, 0, [], [])
        verify(modelFixture.refill(found.rows, Fx.list(3, { eventTypeRole: "Short" })))
        AlarmSearchPlugin.queryAlarmFinished()
        tryVerify(function () { return JSON.stringify(titledWidths(table)) === JSON.stringify(expectedWidths(v)) },
                  5000, "widths " + JSON.stringify(titledWidths(table)) + " not " + JSON.stringify(expectedWidths(v)))
        // short texts: the titles set the widths, and every title shows whole
        tryVerify(function () { return cutTitles(table).length === 0 }, 5000, "cut titles " + cutTitles(table))
    }

    // The widths keep to what the whole list holds as rows come, go and change: of texts as long, the
    // one nearer the top counts, wherever rows arrive or leave; the longest leaving or shortened, the
    // rest count. Each case ends with a row of a long trigger source at the end, so that the widths
    // are worked out again after the steps.
    function test_column_widths_keep_to_the_list_data() {
        var narrow = "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", wide = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"
        return [
            { tag: "as long, at the top", held: narrow, steps: [{ name: wide, at: 0 }] },
            { tag: "as long, at the end", held: wide, steps: [{ name: narrow, at: -1 }] },
            { tag: "as long, above the longest moved down", held: narrow,
              steps: [{ name: "", at: 0 }, { name: wide, at: 11 }] },
            { tag: "as long, below the longest moved up", held: wide, steps: [{ remove: 5 }, { name: narrow, at: 10 }] },
            { tag: "the longest leaving", held: wide, steps: [{ remove: 10 }] },
            { tag: "the longest leaving, one as long behind it", held: wide,
              steps: [{ name: narrow, at: 30 }, { remove: 10 }] },
            { tag: "the longest shortened", held: wide, steps: [{ set: 10, name: "Short" }] },
            { tag: "one ahead of the longest made as long", held: narrow, steps: [{ set: 5, name: wide }] },
            { tag: "one behind the longest made as long", held: wide, steps: [{ set: 20, name: narrow }] }
        ]
    }
    function test_column_widths_keep_to_the_list(data) {
        var items = Fx.list(50).items
        items[10].nameRole = data.held
        live = modelFixture.alarmList({ kind: "alarm", items: items })
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        var table = v.resultPanel.table
        tryCompare(table, "columnCount", 7)
        tryVerify(function () { return JSON.stringify(titledWidths(table)) === JSON.stringify(expectedWidths(v)) },
                  5000, "widths " + JSON.stringify(titledWidths(table)) + " not " + JSON.stringify(expectedWidths(v)))
        var rows = 50
        data.steps.forEach(function (s, k) {
            if (s.set !== undefined) {
                live.rows.FindItem(s.set).setData("nameRole", s.name)
            } else if (s.remove !== undefined) {
                compare(live.removeAlarms([s.remove]).length, 1)
                --rows
            } else {
                verify(modelFixture.insertRecord(live.rows, "alarm",
                                                 Fx.alarm(100 + k, s.name ? { nameRole: s.name } : {}), s.at))
                ++rows
            }
        })
        var before = titledWidths(table)
        verify(modelFixture.insertRecord(live.rows, "alarm", Fx.alarm(200, {
            sourceRole: "A trigger source with a name far longer than any other of the list" }), -1))
        tryCompare(v.viewModel, "alarmModelCount", rows + 1)
        tryVerify(function () { return titledWidths(table)[2] > before[2] }, 5000, "no widths after the last row")
        compare(JSON.stringify(titledWidths(table)), JSON.stringify(expectedWidths(v)))
    }

    function test_keys_data() {
        return [
            { tag: "down", grid: false, from: 0, key: Qt.Key_Down, to: 1 },
            { tag: "up", grid: false, from: 2, key: Qt.Key_Up, to: 1 },
            { tag: "up on the first", grid: false, from: 0, key: Qt.Key_Up, to: 0 },
            { tag: "down on the last", grid: false, from: 5, key: Qt.Key_Down, to: 5 },
            { tag: "right in the table", grid: false, from: 1, key: Qt.Key_Right, to: 1 },
            { tag: "down in the grid", grid: true, from: 0, key: Qt.Key_Down, to: 4 },
            { tag: "down in the grid past the end", grid: true, from: 3, key: Qt.Key_Down, to: 3 },
            { tag: "right in the grid", grid: true, from: 1, key: Qt.Key_Right, to: 2 },
            { tag: "left in the grid", grid: true, from: 1, key: Qt.Key_Left, to: 0 }
        ]
    }
    function test_keys(data) {
        live = modelFixture.alarmList(Fx.list(6))
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        var vm = v.viewModel
        var p = v.resultPanel
        if (data.grid) {
            vm.setDisplayMode(1)
            tryCompare(p.gridView, "count", 6)
            compare(p.gridView.columns, 4)
        }
        vm.openDetailPanel(data.from)
        p.selectRow(data.from)
        p.forceActiveFocus()
        keyClick(data.key)
        compare(p.currentRow, data.to)
        compare(vm.selectedAlarmId, ["A" + data.to], "the row alone")
        compare(v.detailPanel.viewModel.focusAlarmID, "A" + data.to, "the detail panel follows")
    }

    function test_enter_and_select_all() {
        var v = makeView()
        var p = v.resultPanel
        p.selectRow(1)
        p.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(v.detailPanel, "isOpened", true)
        compare(v.detailPanel.viewModel.focusAlarmID, "A1")
        p.forceActiveFocus()
        keyClick(Qt.Key_A, Qt.ControlModifier)
        compare(v.viewModel.selectedAlarmId, ["A0", "A1", "A2"])
        verify(v.detailPanel.multipleShown, "several selected show the picture")
        p.forceActiveFocus()
        keyClick(Qt.Key_F, Qt.ControlModifier)
        compare(args(AlarmSearchPlugin, "updateAlarm"), [[["A0", "A1", "A2"], 2, "", ""]])
    }

    function test_table_click_selects() {
        var v = makeView()
        var table = v.resultPanel.table
        tryCompare(table, "columnCount", 7)
        var cell = null
        tryVerify(function () { cell = findChild(table, "resultCell_2_1"); return cell !== null && cell.width > 0 })
        v.viewModel.openDetailPanel(0)
        click(cell)
        compare(v.viewModel.selectedAlarmId, ["A2"])
        compare(v.detailPanel.viewModel.focusAlarmID, "A2")
        verify(v.resultPanel.activeFocus || table.activeFocus || v.resultPanel.activeFocus)
    }

    function test_grid_cell_width_data() {
        return [{ tag: "1200 x 900", w: 1200, h: 900, cell: 300 }, { tag: "1600 x 720", w: 1600, h: 720, cell: 320 }]
    }
    function test_grid_cell_width(data) {
        var v = makeView()
        v.viewModel.setDisplayMode(1)
        var g = v.resultPanel.gridView
        g.anchors.fill = undefined
        g.anchors.top = undefined
        g.anchors.bottom = undefined
        g.anchors.left = undefined
        g.anchors.right = undefined
        g.width = data.w
        g.height = data.h
        compare(g.cellWidth, data.cell)
        compare(g.cellHeight, data.cell * 9 / 16)
        verify(g.columns >= 4)
    }

    function test_grid_bells_and_frames() {
        live = modelFixture.alarmList({ kind: "alarm", items: [Fx.alarm(0, { soundingRole: true }),
                                                                Fx.alarm(1, { statusRole: "Close" })] })
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        v.viewModel.setDisplayMode(1)
        var g = v.resultPanel.gridView
        tryCompare(g, "count", 2)
        var c0 = child(g, "alarmCell_0"), c1 = child(g, "alarmCell_1")
        verify(child(c0, "alarmCellBell").visible)
        compare([child(c0, "alarmCellBell").x, child(c0, "alarmCellBell").y], [10, 10])
        verify(!child(c1, "alarmCellBell").visible)
        verify(child(c0, "alarmCellFrame").visible, "New is framed")
        verify(!child(c1, "alarmCellFrame").visible)
    }

    function test_state_panel() {
        live = modelFixture.alarmList({ kind: "alarm", items: [] })
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        var sp = v.resultPanel.statePanel
        compare(sp.state, "standby")
        verify(modelFixture.insertRecord(live.rows, "alarm", Fx.alarm(1), 0))
        tryCompare(sp, "state", "done")
        v.viewModel.startSearching([], [], 0, 0, [""], [])
        tryCompare(v.viewModel, "state", "search")
        compare(sp.state, "searching")
        verify(modelFixture.refill(found.rows, Fx.list(2)))
        tryCompare(sp, "state", "done")
        v.viewModel.startSearching([], [], 0, 0, [""], [])
        verify(modelFixture.refill(found.rows, { kind: "alarm", items: [] }))
        tryCompare(sp, "state", "searching")
        AlarmSearchPlugin.queryAlarmFinished()
        tryCompare(sp, "state", "notFound")
    }

    function test_page_switcher() {
        var v = makeView()
        var pages = v.resultPanel.pageSwitcher
        verify(!pages.visible, "not in the live state")
        v.viewModel.queryAlarm([], [], 0, 0, [""], [])
        verify(modelFixture.refill(found.rows, Fx.list(120)))
        tryCompare(pages, "totalPage", 3)
        verify(pages.visible)
        verify(modelFixture.insertRecord(found.rows, "alarm", Fx.alarm(500), -1))
        compare(pages.totalPage, 3)
        for (var i = 0; i < 30; ++i)
            verify(modelFixture.insertRecord(found.rows, "alarm", Fx.alarm(600 + i), -1))
        tryCompare(pages, "totalPage", 4)
        click(child(pages, "pageNext"))
        tryCompare(page, "page", 2)
        compare(pages.currentPage, 2)
        v.viewModel.startSearching([], [], 0, 0, [""], [])
        tryCompare(pages, "currentPage", 1)
        click(child(pages, "pageNext"))
        compare(pages.currentPage, 2)
        v.viewModel.backToLive()
        compare(pages.currentPage, 1)
        verify(!pages.visible)
    }

    function test_highlight_follows_updates() {
        var v = makeView()
        var table = v.resultPanel.table
        verify(table.isHighlighted(0))
        live.rows.FindItem(0).setData("statusRole", "In progress")
        AlarmSearchPlugin.updateAlarmFinished("", [])
        verify(!table.isHighlighted(0), "In progress loses its yellow")
        verify(table.isHighlighted(1))
        v.viewModel.queryAlarm([], [], 0, 0, [""], [])
        verify(modelFixture.refill(found.rows, Fx.list(2)))
        verify(!table.isHighlighted(0), "no highlight in the search state")
    }

    // ---- detail panel -------------------------------------------------------------------------

    function test_detail_panel_by_station_data() {
        return [
            { tag: "local server", station: "", history: [["A0", ""]], box: true },
            { tag: "sub-station", station: "S_2", history: [], box: false }
        ]
    }
    function test_detail_panel_by_station(data) {
        live = modelFixture.alarmList({ kind: "alarm", items: [Fx.alarm(0, { stationRole: data.station, statusRole: "In progress" })] })
        Fx.answerFrom(fakes, live, page)
        var v = makeView()
        v.viewModel.openDetailPanel(0)
        var d = v.detailPanel
        compare(args(AlarmSearchPlugin, "getAlarmHistory"), data.history)
        compare(child(d, "detailStatusRow").visible, data.box)
        compare(child(d, "detailStatusText").visible, !data.box)
        compare(d.acknowledgment.visible, data.box)
        compare(d.historyList.visible, data.box)
        if (data.box)
            compare(d.statusBox.selectedIds, ["1"], "preset to the row's status")
        else
            compare(child(d, "detailStatusTextValue").text, "In progress")
    }

    function test_acknowledge_data() {
        return [
            { tag: "same status, no comment", status: "0", comment: "", enabled: false },
            { tag: "another status", status: "2", comment: "", enabled: true },
            { tag: "a comment", status: "0", comment: "seen", enabled: true }
        ]
    }
    function test_acknowledge(data) {
        var v = makeView()
        v.viewModel.openDetailPanel(1)
        var d = v.detailPanel
        d.statusBox.dropList.setSelectIDList([data.status])
        d.acknowledgment.commentBox.text = data.comment
        var button = d.acknowledgment.acknowledgeButton
        compare(button.enabled, data.enabled)
        if (!data.enabled)
            return
        click(button)
        compare(args(AlarmSearchPlugin, "updateAlarm"), [[["A1"], Number(data.status), data.comment, ""]])
    }

    function test_history() {
        var v = makeView()
        v.viewModel.openDetailPanel(0)
        var d = v.detailPanel
        verify(child(d, "detailNoHistory").visible)
        var logs = []
        for (var i = 0; i < 12; ++i)
            logs.push({ modifier: "admin", time: "2026/01/05 10:0" + (i % 10) + ":00", status: i % 2 ? "Close" : undefined,
                        comment: i === 11 ? "last" : "" })
        AlarmSearchPlugin.getAlarmHistoryFinished(logs)
        var list = d.historyList
        tryCompare(list, "count", 12)
        compare(d.viewModel.historyDataModel.map(function (e) { return e.isLastHistory }).indexOf(true), 11)
        verify(!child(d, "detailNoHistory").visible)
        tryVerify(function () { return list.contentHeight > list.height && list.contentY > 0 && list.atYEnd }, 5000,
                  "scrolled to the end")
        AlarmSearchPlugin.getAlarmHistoryFinished([])
        tryCompare(list, "count", 0)
        verify(child(d, "detailNoHistory").visible)
        // a new alarm clears the comment
        d.acknowledgment.commentBox.text = "x"
        v.viewModel.openDetailPanel(1)
        compare(d.acknowledgment.commentBox.text, "")
    }

    function test_closing_pauses_the_video() {
        var v = makeView()
        var paused = spy(v.viewModel, "pauseVideo")
        v.viewModel.openDetailPanel(0)
        v.detailPanel.close()
        tryCompare(paused, "count", 1)
    }

    // ---- mute ---------------------------------------------------------------------------------

    function test_mute_input_data() {
        return [
            { tag: "1440", keys: "1440", muted: [1440] },
            { tag: "1", keys: "1", muted: [1] },
            { tag: "0", keys: "0", muted: [] },
            { tag: "1441", keys: "1441", muted: [] },
            { tag: "empty", keys: "", muted: [] },
            { tag: "letters and dots do not type", keys: "1a.5", muted: [15] }
        ]
    }
    function test_mute_input(data) {
        var v = makeView()
        var m = v.mutePanel
        var muted = spy(m, "muteAlarm")
        m.open()
        var input = child(m, "muteMinutesInput")
        tryCompare(input, "activeFocus", true)
        for (var i = 0; i < data.keys.length; ++i)
            keyClick(data.keys[i])
        keyClick(Qt.Key_Return)
        compare(muted.signalArguments.map(function (a) { return a[0] }), data.muted)
        compare(m.visible, data.muted.length === 0)
    }

    function test_mute_closes_without_muting_data() {
        return [{ tag: "escape" }, { tag: "cancel" }, { tag: "focus loss" }]
    }
    function test_mute_closes_without_muting(data) {
        var v = makeView()
        var m = v.mutePanel
        var muted = spy(m, "muteAlarm")
        m.open()
        var input = child(m, "muteMinutesInput")
        tryCompare(input, "activeFocus", true)
        keyClick("5")
        if (data.tag === "escape")
            keyClick(Qt.Key_Escape)
        else if (data.tag === "cancel")
            click(child(m, "muteCancelButton"))
        else
            v.resultPanel.forceActiveFocus()
        tryCompare(m, "visible", false)
        compare(muted.count, 0)
        // each opening starts empty and focused
        m.open()
        compare(input.text, "")
        tryCompare(input, "activeFocus", true)
    }
}
