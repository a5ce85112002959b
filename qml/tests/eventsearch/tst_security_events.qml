import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView"
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView/TrendMicroEventSearchView"
import "EventFlavourFixtures.js" as Fx

// The security event search over the plug-in fakes: its values, criteria, search, the events of the
// whole result, the wide table, the trend chart with its totals and tip, the maker's page, the
// report and the stored view.
TestCase {
    id: tc
    name: "SecurityEvents"
    width: 1500
    height: 900
    visible: true
    when: windowShown

    property var state: ({})
    readonly property string infoUrl: "https://www.trendmicro.com/vinfo/us/threat-encyclopedia/"

    Component { id: viewComponent; TrendMicroEventSearchView { width: 1500; height: 900 } }
    Component { id: tabComponent; EventSearchView { uid: "tab-security"; width: 1500; height: 900 } }

    function init() {
        ;["EventSearchPlugin", "TopologyMgtPlugin", "ClientSettingsPlugin"].forEach(function (f) { benchControl.resetFake(f) })
        benchControl.clearOpenedUrls()
        benchControl.clearConsole()
        state = { rows: 0, settings: {}, exportPath: "/home/op/Security reports" }
    }
    function makeView() {
        Fx.install({ event: EventSearchPlugin, topology: TopologyMgtPlugin, settings: ClientSettingsPlugin }, modelFixture, state)
        var v = createTemporaryObject(viewComponent, tc)
        verify(v !== null)
        benchControl.waitForFrame(v)
        return v
    }
    function part(v, name) {
        var p = Fx.find(v, name)
        verify(p !== null, name)
        return p
    }
    function clickItem(item) {
        verify(item.visible && item.enabled, item.objectName + " usable")
        mouseClick(item, item.width / 2, item.height / 2)
    }
    // a search over local [start, end] (Dates) of the given type ids, clicked and finished
    function search(v, start, end, typeIds) {
        var filter = v.criteriaPanel.timeFilter
        v.viewModel.readTimeRange = function () { return [start.getTime(), end.getTime()] }
        if (typeIds)
            v.criteriaPanel.eventTypeBox.dropList.setSelectIDList(typeIds)
        clickItem(v.criteriaPanel.searchButton)
        tryCompare(v.viewModel, "state", "done")
    }
    function oneDay(v, typeIds) { search(v, new Date(2026, 11, 13, 0, 0), new Date(2026, 11, 13, 23, 59), typeIds) }

    // ---- values ----

    function test_values_data() {
        return [
            { tag: "TrendMicroEventType", object: TrendMicroEventType,
              values: { bruteForceAttack: 0, cyberAttack: 1, quarantineEvent: 2 } },
            { tag: "CriteriaType", object: CriteriaType,
              values: { all: "All", messageType: "MessageType", seqNum: "SeqNum", ruleID: "RuleId",
                        peerIDAddress: "PeerIPAddress", deviceIPAddress: "DeviceIPAddress",
                        originatorIPAddress: "OriginatorIPAddress", direction: "Direction", deviceRole: "DeviceRole",
                        domainPeerAndPortPath: "DomainPeerAndPortPath", peerIPAndServerPort: "PeerIPAndServerPort" } },
            { tag: "ResultModelRole", object: ResultModelRole, exact: true,
              values: { stationName: 257, deviceName: 258, eventType: 259, time: 260, messageType: 261, seqNum: 262,
                        ruleId: 263, peerIPAddress: 264, deviceIPAddress: 265, originatorIPAddress: 266, direction: 267,
                        deviceRole: 268, domainPeerAndPortPath: 269, peerIPAndServerPort: 270 } }
        ]
    }
    function test_values(data) {
        for (var k in data.values)
            compare(data.object[k], data.values[k], k)
        if (!data.exact)
            return
        // the record's roles and no other, each the tab's number
        Fx.tabRoleNames.forEach(function (k) {
            compare(data.object[k], data.values[k], k)
            if (data.values[k] !== undefined)
                compare(data.object[k], ModelRoles[k], k)
        })
    }

    function test_event_types() {
        compare(TrendMicroEventType.list.map(function (t) { return [t.id, t.name] }),
                [[0, "Brute force attack"], [1, "Cyber attack"], [2, "Quarantine event"]])
        var v = makeView()
        compare(TopologyMgtPlugin.callsOf("getTrendMicroDeviceModel").length, 1)
        compare(TopologyMgtPlugin.callsOf("getTrendMicroDeviceModel")[0].args[0], v, "the view owns its device tree")
        compare(v.criteriaPanel.stationSelection.selectedIds().sort(), Fx.searchable.slice().sort())
        var box = v.criteriaPanel.eventTypeBox
        compare(box.modelCount, 3)
        compare(v.viewModel.eventTypeIdList, [0, 1, 2])
        compare(box.txtInfo.text, "All events")
        compare(v.resultPanel.table.type, 6)
        // a record's type reads as its label, by number or as written
        compare(v.resultLogic.getDisplayText("eventType", 1), "Cyber attack")
        compare(v.viewModel.typeText("Quarantine event"), "Quarantine event")
        compare(v.viewModel.typeText(2), "Quarantine event")
    }

    // ---- criteria ----

    function test_criteria_box() {
        var v = makeView()
        var row = v.criteriaPanel.criteria.rows.itemAt(0)
        var box = row.typeBox
        var names = []
        for (var i = 0; i < box.modelCount; ++i)
            names.push(box.dropList.model.get(i).nameRole)
        compare(names, ["All", "SeqNum", "Message Type", "Rule ID", "Peer IP Address", "Direction", "Device IP Address",
                        "Originator IP Address", "Device Role", "Domain Peer: Port Path", "Peer IP: Server Port"])
        compare(box.txtInfo.text, "All")
        compare(row.tagBox.txtHint.text, "Maximum 3 criteria")
        verify(row.tagBox.txtHint.visible)
        verify(!row.tagBox.txtHint.truncated, "the hint is whole")
        // a fourth tag cannot be typed
        row.tagBox.setTagList(["a", "b", "c"])
        row.tagBox.focusToLastTagInputBox()
        tryVerify(function () { return row.tagBox.entryAt(row.tagBox.count - 1).inputActiveFocus })
        keyClick("d")
        keyClick(Qt.Key_Return)
        compare(row.tagBox.getTagList(), ["a", "b", "c"])
    }

    // Every criterion goes out as it stands: its type (0 while its box was never touched) and its tags
    // as a list.
    function test_search_rules_data() {
        return [
            { tag: "untouched, no tags", rows: [{ tags: [] }], rules: [{ type: 0, tagList: [] }] },
            { tag: "untouched with tags", rows: [{ tags: ["x y", "a.b"] }], rules: [{ type: 0, tagList: ["x y", "a.b"] }] },
            { tag: "chosen types", rows: [{ type: "SeqNum", tags: ["12"] }, { type: "PeerIPAndServerPort", tags: [] }],
              rules: [{ type: "SeqNum", tagList: ["12"] }, { type: "PeerIPAndServerPort", tagList: [] }] },
            { tag: "All chosen again", rows: [{ type: "Direction", then: "All", tags: ["in"] }],
              rules: [{ type: "All", tagList: ["in"] }] },
            { tag: "three, the middle untouched", rows: [{ type: "RuleId", tags: ["R1"] }, { tags: ["q"] }, { type: "DeviceRole", tags: ["S"] }],
              rules: [{ type: "RuleId", tagList: ["R1"] }, { type: 0, tagList: ["q"] }, { type: "DeviceRole", tagList: ["S"] }] }
        ]
    }
    function test_search_rules(data) {
        var v = makeView()
        var criteria = v.criteriaPanel.criteria
        for (var i = 0; i < data.rows.length; ++i) {
            if (i > 0)
                clickItem(criteria.addButton)
            var row = criteria.rows.itemAt(i)
            if (data.rows[i].type)
                row.typeBox.dropList.setSelectIDList([data.rows[i].type])
            if (data.rows[i].then)
                row.typeBox.dropList.setSelectIDList([data.rows[i].then])
            row.tagBox.setTagList(data.rows[i].tags)
        }
        var vm = v.viewModel
        var pageAtQuery = []
        var answer = EventSearchPlugin.returns.queryTrendMicroEvent
        EventSearchPlugin.returns.queryTrendMicroEvent = function () { pageAtQuery.push(vm.currentPage); return answer() }
        // a first search, on page 2 when the next one starts
        state.rows = 120
        search(v, new Date(2026, 11, 13, 0, 0), new Date(2026, 11, 13, 23, 59))
        vm.switchToPage(2)
        compare(vm.currentPage, 2)
        state.rows = 3
        search(v, new Date(2026, 11, 13, 0, 0), new Date(2026, 11, 13, 23, 59), [0, 2])
        compare(pageAtQuery, [1, 1])
        var calls = EventSearchPlugin.callsOf("queryTrendMicroEvent")
        compare(calls.length, 2)
        compare(EventSearchPlugin.callsOf("queryEvent").length, 0)
        var args = calls[1].args
        compare(args[0].slice().sort(), Fx.searchable.slice().sort())
        compare([args[1], args[2]], [new Date(2026, 11, 13, 0, 0).getTime(), new Date(2026, 11, 13, 23, 59).getTime()])
        compare(args[3], [0, 2])
        compare(args[4], data.rules)
        verify(Array.isArray(args[4][0].tagList), "the tags as a list")
    }

    // ---- search and results ----

    function test_event_list_covers_every_row() {
        var v = makeView()
        state.rows = 120
        oneDay(v)
        var vm = v.viewModel
        compare(vm.searchResults, 120)
        compare(v.resultPanel.model.rowCount(), 50, "a page shows 50")
        compare(vm.totalPage, 3)
        compare(vm.eventList.length, 120)
        var first = vm.eventList[0], last = vm.eventList[119]
        verify(first.time instanceof Date)
        compare(first.time.getTime(), new Date(2026, 11, 13, 0, 30).getTime())
        compare(first.type, "Brute force attack")
        compare(last.time.getTime(), new Date(2026, 11, 13, 119 % 24, 30).getTime())
        compare(last.type, ["Brute force attack", "Cyber attack", "Quarantine event"][119 % 3])
        // the next search replaces them
        state.rows = 2
        oneDay(v)
        compare(vm.eventList.length, 2)
    }

    function test_time_texts_data() {
        return [
            { tag: "dashes", text: "2026-12-13 01:10:05", date: [2026, 11, 13, 1, 10, 5] },
            { tag: "slashes", text: "2026/03/01 23:59:00", date: [2026, 2, 1, 23, 59, 0] },
            { tag: "T and no seconds", text: "2024-02-29T07:08", date: [2024, 1, 29, 7, 8, 0] },
            { tag: "a day alone", text: "2025-01-02", date: [2025, 0, 2, 0, 0, 0] },
            { tag: "no time", text: "yesterday", date: null },
            { tag: "empty", text: "", date: null }
        ]
    }
    function test_time_texts(data) {
        var v = makeView()
        var d = v.viewModel.parseTime(data.text)
        if (data.date === null) {
            compare(d, null)
            return
        }
        var c = data.date
        compare(d.getTime(), new Date(c[0], c[1], c[2], c[3], c[4], c[5]).getTime())
    }

    // A record whose time is no time is left out of the chart, the rows stay.
    function test_record_without_time() {
        var v = makeView()
        var rows = [Fx.securityEvent([2026, 12, 13, 1, 10], 0, 0), Fx.securityEvent([2026, 12, 13, 2, 10], 1, 1)]
        rows[1].time = "not a time"
        state.security = rows
        oneDay(v)
        compare(v.viewModel.searchResults, 2)
        compare(v.viewModel.eventList.length, 1)
    }

    // ---- table ----

    function test_table() {
        var v = makeView()
        state.rows = 4
        oneDay(v)
        var table = v.resultPanel.table
        verify(table.visible)
        var titles = [], roles = []
        for (var c = 0; c < table.columnCount; ++c) {
            titles.push(table.getColumn(c).title)
            roles.push(table.getColumn(c).role)
        }
        compare(titles, ["Station", "Device", "Event type", "Time", "Message Type", "SeqNum", "Rule ID", "PeerIPAddress",
                         "DeviceIPAddress", "OriginatorIPAddress", "Direction", "DeviceRole", "Domain Peer:PortPath",
                         "PeerIP:ServerPort"])
        compare(roles.map(function (r) { return ModelRoles[r] }), [257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270])
        // each column fits its longest value or its (larger) title with the sort arrow's room
        tryVerify(function () { return table.getColumn(12).width !== 200 })
        var longest = [[2, "Brute force attack"], [3, "2026-12-13 00:30:00"], [5, "1000"], [12, "peer0.example:443/path"]]
        metrics.font.family = table.textFamily
        titleMetrics.font.family = table.textFamily
        for (var n = 0; n < longest.length; ++n) {
            var k = longest[n][0]
            metrics.text = longest[n][1]
            titleMetrics.text = titles[k]
            fuzzyCompare(table.getColumn(k).width, Math.ceil(Math.max(metrics.advanceWidth + 30, titleMetrics.advanceWidth + 36 + table.textBoundaryOffset)), 1,
                         titles[k])
            // the title is not cut
            var title = Fx.find(table.getTitleItem(k), "tableTitleText")
            verify(!title.truncated, titles[k])
        }
        // a click focuses the table and plays nothing: the view has no tile, detail panel or snapshot
        verify(!table.activeFocus)
        mouseClick(table, 60, table.titleHeight + table.rowHeight * 1.5)
        tryVerify(function () { return table.activeFocus })
        compare(v.viewCell, null)
        compare(Fx.find(v, "eventThumbnailView"), null)
        compare(Fx.find(v, "detailPanel"), null)
        compare(EventSearchPlugin.callsOf("queryEvent").length, 0)
    }
    TextMetrics { id: metrics; font.family: "Arial"; font.pixelSize: 14 }
    TextMetrics { id: titleMetrics; font.family: "Arial"; font.pixelSize: 16 }

    function test_table_hidden_when_empty_data() {
        return [
            { tag: "list view", chart: false, rows: 0 }, { tag: "picture view", chart: true, rows: 0 },
            { tag: "picture view with rows", chart: true, rows: 3 }
        ]
    }
    function test_table_hidden_when_empty(data) {
        state.settings.trendMicro = data.chart
        var v = makeView()
        state.rows = data.rows
        oneDay(v)
        compare(v.resultPanel.table.visible, data.rows > 0)
        compare(v.resultPanel.statePanel.state, data.rows > 0 ? "done" : "notFound")
        compare(v.resultPanel.lineChart.visible, data.chart)
        if (data.chart)
            verify(v.resultPanel.table.parent.y >= v.resultPanel.lineChart.height, "the table under the chart")
    }

    // ---- chart ----

    function chartOf(v) { return v.resultPanel.lineChart }

    function test_chart_series_and_labels_data() {
        return [
            { tag: "all three", types: [0, 1, 2], names: ["Brute force attack", "Cyber attack", "Quarantine event"],
              colours: ["#2fb7cd", "#0b719a", "important"], totals: [2, 1, 1] },
            { tag: "cyber left out", types: [0, 2], names: ["Brute force attack", "Quarantine event"],
              colours: ["#2fb7cd", "important"], totals: [2, 1] },
            { tag: "cyber alone", types: [1], names: ["Cyber attack"], colours: ["#0b719a"], totals: [1] }
        ]
    }
    function test_chart_series_and_labels(data) {
        state.settings.trendMicro = true
        var v = makeView()
        state.security = [Fx.securityEvent([2026, 12, 13, 1, 10], 0, 0), Fx.securityEvent([2026, 12, 13, 1, 50], 0, 1),
                          Fx.securityEvent([2026, 12, 13, 5, 0], "Cyber attack", 2), Fx.securityEvent([2026, 12, 13, 23, 0], 2, 3)]
        oneDay(v, data.types)
        var chart = chartOf(v)
        var important = String(Preferences.settings.style.common.importantHintColor).toLowerCase()
        var colours = data.colours.map(function (c) { return c === "important" ? important : c })
        var list = chart.chart.viewModel.lineSeriesList
        compare(list.map(function (s) { return s.name }), data.names)
        compare(list.map(function (s) { return String(s.color).toLowerCase() }), colours)
        list.forEach(function (s) { compare(s.data.length, 24, s.name) })
        // the labels: colour, name and total of each drawn type, thin lines between them
        var labelItems = Fx.findAll(chart.statisticTable, "statisticLabel")
        compare(labelItems.map(function (l) { return Fx.find(l, "statisticName").text }), data.names)
        compare(labelItems.map(function (l) { return Fx.find(l, "statisticTotal").text }), data.totals.map(String))
        compare(labelItems.map(function (l) { return String(Fx.find(l, "statisticColour").color).toLowerCase() }), colours)
        compare(Fx.findAll(chart.statisticTable, "statisticSeparator").filter(function (s) { return s.visible }).length,
                data.names.length - 1)
        // the value axis: 5 ticks from 0 to 1.1 x the largest count
        var y = chart.chart.axisY
        compare([y.min, y.tickCount], [0, 5])
        fuzzyCompare(y.max, 1.1 * (data.types.indexOf(0) >= 0 ? 2 : 1), 1e-9)
        var labels = chart.chart.viewModel.tickLabels(y)
        compare([labels[0], labels[4]], ["0", data.types.indexOf(0) >= 0 ? "2.2" : "1.1"])
        compare(chart.chart.axisX.format, "hh")
        compare(chart.chart.axisX.tickCount, 24)
    }

    function test_chart_follows_the_view_and_the_search() {
        var v = makeView()
        state.rows = 3
        oneDay(v)
        var chart = chartOf(v)
        verify(!chart.visible)
        compare(chart.drawn, null, "not drawn while hidden")
        clickItem(v.titlePanel.chartButton)
        verify(chart.visible)
        compare(chart.drawn.totals["Brute force attack"], 1)
        // a search finishing while the chart shows draws it again
        state.rows = 9
        oneDay(v)
        compare(chart.drawn.totals["Brute force attack"], 3)
        compare(chart.chart.viewModel.lineSeriesList.length, 3)
        verify(chart.chart.viewModel.lineSeriesList[0].data.some(function (p) { return p[1] > 0 }))
        // the list view, another search, the picture view again: the last search
        clickItem(v.titlePanel.listButton)
        state.rows = 12
        oneDay(v, [1])
        clickItem(v.titlePanel.chartButton)
        compare(chart.chart.viewModel.lineSeriesList.map(function (s) { return s.name }), ["Cyber attack"])
        compare(chart.drawn.totals["Cyber attack"], 4)
    }

    // Without events the lines lie flat on the bottom edge, at finite places, and nothing is logged.
    function test_chart_without_events() {
        state.settings.trendMicro = true
        var v = makeView()
        state.rows = 0
        oneDay(v)
        var chart = chartOf(v).chart
        var list = chart.viewModel.lineSeriesList
        compare(list.length, 3)
        compare(chart.axisY.max, 0)
        var bottom = chart.canvasHeight - chart.plotAreaPadding
        list.forEach(function (s) {
            compare(s.data.length, 24)
            s.data.forEach(function (p) {
                var q = chart.mapToPosition(p)
                verify(isFinite(q.x) && isFinite(q.y), s.name)
                compare(q.y, bottom)
            })
        })
        benchControl.waitForFrame(chart)
        compare(benchControl.consoleMessages().filter(function (m) { return /error|warn|nan|infinity/i.test(m) }), [])
        compare(Fx.findAll(chartOf(v).statisticTable, "statisticTotal").map(function (t) { return t.text }), ["0", "0", "0"])
    }

    function test_hover_tip_data() {
        return [
            { tag: "right of a point", hour: 1, side: "right", count: 2, name: "Brute force attack" },
            { tag: "left of the last point", hour: 23, side: "left", count: 1, name: "Quarantine event" }
        ]
    }
    function test_hover_tip(data) {
        state.settings.trendMicro = true
        var v = makeView()
        state.security = [Fx.securityEvent([2026, 12, 13, 1, 10], 0, 0), Fx.securityEvent([2026, 12, 13, 1, 50], 0, 1),
                          Fx.securityEvent([2026, 12, 13, 23, 5], 2, 2)]
        oneDay(v, [0, 2])
        var lineChart = chartOf(v)
        var chart = lineChart.chart
        var s = lineChart.series[data.name]
        var point = s.data[data.hour]
        compare(point[1], data.count)
        var q = chart.mapToPosition(point)
        mouseMove(chart, q.x, q.y)
        var tip = lineChart.hoverTip
        tryCompare(tip, "visible", true)
        compare(Fx.find(tip, "hoverTipDate").text, "2026/12/13")
        compare(Fx.find(tip, "hoverTipCount").text, data.name + ": " + data.count)
        var pointX = chart.x + q.x
        if (data.side === "right")
            verify(tip.x > pointX, tip.x + " right of " + pointX)
        else
            verify(tip.x + tip.width < pointX, tip.x + " left of " + pointX)
        verify(tip.x >= 0 && tip.x + tip.width <= lineChart.width)
        // away from every point it closes
        mouseMove(chart, q.x, chart.canvasHeight - 2)
        tryCompare(tip, "visible", false)
    }

    // ---- title bar, report, page and stored view ----

    function test_more_information() {
        var v = makeView()
        var button = v.titlePanel.moreInfoButton
        compare(button.tooltip.text, "More information")
        clickItem(button)
        compare(benchControl.openedUrls(), [infoUrl])
        compare(v.viewModel.moreInfoUrl, infoUrl)
        compare(v.viewModel.exportExtra, ["More Information", infoUrl])
        compare(String(v.titlePanel.chartButton.iconSource).indexOf("btn_line_chart_view.svg") >= 0, true)
    }

    function test_export_data() {
        return [
            { tag: "success", ok: true, status: "3", folder: true, failed: false },
            { tag: "failure", ok: false, status: "4", folder: false, failed: true }
        ]
    }
    function test_export(data) {
        var v = makeView()
        var button = part(v, "exportButton")
        verify(!button.enabled, "nothing to export before a search")
        oneDay(v)
        verify(!button.enabled, "nothing to export without rows")
        state.rows = 3
        oneDay(v)
        verify(button.enabled)
        var exporter = v.titlePanel.exportButton
        exporter.doneAnimationDuration = 1
        state.exportOk = data.ok
        clickItem(button)
        compare(EventSearchPlugin.callsOf("exportToCsv").map(function (c) { return c.args }),
                [["/home/op/Security reports", [257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270],
                  "Trend Micro IoT event", ["More Information", infoUrl]]])
        tryCompare(exporter, "exportStatus", data.status)
        compare(part(v, "exportFolderButton").visible, data.folder)
        compare(part(v, "exportFailed").visible, data.failed)
    }

    function test_picture_view_is_stored() {
        var v = makeView()
        verify(!v.viewModel.isChartViewDisplayed)
        clickItem(v.titlePanel.chartButton)
        compare(ClientSettingsPlugin.callsOf("setTrendMicroEventSearchChartVisibility").map(function (c) { return c.args }), [[true]])
        compare(state.settings.trendMicro, true)
        var w = makeView()
        verify(w.viewModel.isChartViewDisplayed, "a new view starts in the stored mode")
        verify(w.resultPanel.lineChart.visible)
        clickItem(w.titlePanel.listButton)
        compare(state.settings.trendMicro, false)
    }

    function test_destroying_the_view_clears_the_results() {
        var v = makeView()
        state.rows = 2
        oneDay(v)
        v.destroy()
        tryVerify(function () { return EventSearchPlugin.callsOf("clearModel").length === 1 })
    }

    // The harness's topology hands out a fresh filtered view of its devices to each caller.
    function test_bench_topology_hands_out_the_security_device_tree() {
        var models = benchControl.loadTopology("topology")
        verify(models.standardTopology !== undefined)
        var a = TopologyMgtPlugin.getTrendMicroDeviceModel(tc)
        var b = TopologyMgtPlugin.getTrendMicroDeviceModel(tc)
        verify(a !== null && b !== null && a !== b)
        verify(a.rowCount() > 0)
        compare(a.rowCount(), models.standardTopology.rowCount())
        a.filter("no such device at all")
        compare(a.rowCount(), 0)
        verify(b.rowCount() > 0, "the other view keeps its rows")
    }

    // ---- the user's road ----

    // In the tab: the drop-down's security entry, two devices ticked, a day, the search: the table
    // fills; the picture button shows the trend; no timeline, detail panel or play panel comes.
    function test_user_road() {
        Fx.install({ event: EventSearchPlugin, topology: TopologyMgtPlugin, settings: ClientSettingsPlugin }, modelFixture, state)
        var tab = createTemporaryObject(tabComponent, tc)
        verify(tab !== null)
        tryVerify(function () { return tab.flavourView !== null })
        benchControl.waitForFrame(tab)
        var box = Fx.find(tab, "eventSearchTypeBox")
        clickItem(box)
        tryCompare(box, "opened", true)
        var entry = null
        tryVerify(function () { entry = box.dropList.listInfo.itemAtIndex(2); return entry !== null && entry.visible })
        clickItem(entry)
        tryCompare(tab.viewModel, "searchType", EventSearchType.trendMicro)
        tryVerify(function () { return tab.flavourView && tab.flavourView.objectName === "trendMicroEventSearchView" })
        var v = tab.flavourView
        benchControl.waitForFrame(v)
        // two devices: everything off, then Front door and Garage on
        var sel = v.criteriaPanel.stationSelection
        clickItem(part(sel, "selectAllDevices"))
        tryCompare(v.viewModel.stationIdList, "length", 0)
        sel.tree.selectOne(sel.tree.findModelIndexByTreeId("C_1"))
        sel.tree.selectOne(sel.tree.findModelIndexByTreeId("S_1/C_1"))
        tryVerify(function () { return v.viewModel.stationIdList.length === 2 })
        compare(v.viewModel.stationIdList.slice().sort(), ["C_1", "S_1/C_1"])
        // the day
        state.rows = 5
        search(v, new Date(2026, 11, 13, 0, 0), new Date(2026, 11, 13, 23, 59))
        compare(EventSearchPlugin.callsOf("queryTrendMicroEvent")[0].args[0].slice().sort(), ["C_1", "S_1/C_1"])
        var table = v.resultPanel.table
        verify(table.visible)
        compare(table.rowCount, 5)
        clickItem(v.titlePanel.chartButton)
        var chart = v.resultPanel.lineChart
        verify(chart.visible && chart.drawn !== null)
        compare(chart.chart.viewModel.lineSeriesList.length, 3)
        mouseClick(table, 60, table.titleHeight + table.rowHeight / 2)
        wait(50)
        verify(!tab.timelinePanel || !tab.timelinePanel.visible, "no timeline")
        verify(!tab.playPanel || !tab.playPanel.visible, "no play panel")
        compare(tab.viewModel.showEventPlayPanel, false)
        compare(v.detailPanel, undefined)
    }
}
