import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/LogSearchView"
import "qrc:/Kesl2/Common/LogManager"
import "qrc:/Kesl2/js/LocalFileUrl.js" as LocalFileUrl
import "../common"
import "LogFixtures.js" as Fx

// The log search tab over the log plug-in's fake: the criteria and what a search sends, the
// plug-in's answers, paging, sorting, the export, the columns and what the cells show of node
// references (names from the fixture topology: "" Root Station, S_2 Station 2, C_1 Camera 1,
// S_2/C_1 S2 Camera 1).
TestCase {
    id: tc
    name: "LogSearchView"
    width: 1400
    height: 800
    visible: true
    when: windowShown

    property var failover: null
    property var topologyReturns: ({})
    property var logs: null

    FixtureMainPanel { id: fixturePanel }
    // The criteria panel slides in as the view is completed: its slide is shortened where the view is
    // made, or every case would wait for the whole slide, a frame rendered at each of its steps.
    Component {
        id: viewComponent
        LogSearchView {
            uid: "log-tab"; width: 1400; height: 800
            criteriaPanel.slideDuration: 0
            titlePanel.exportButton.doneAnimationDuration: 1
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function initTestCase() {
        var before = TopologyMgtPlugin.returns || {}
        for (var k in before)
            topologyReturns[k] = before[k]
        failover = benchControl.loadTopology("topology").failoverTopology
        verify(failover)
    }
    function init() {
        fixturePanel.load("topology")
        ;["LogManagerPlugin", "ClientSettingsPlugin", "ServerInfoPlugin"].forEach(function (f) { benchControl.resetFake(f) })
        var answers = {}
        for (var k in topologyReturns)
            answers[k] = topologyReturns[k]
        var stations = failover
        answers.getFailoverTopologyModelWithoutRedundantServer = function (owner) {
            return modelFixture.filteredTopologyTree(owner, stations)
        }
        TopologyMgtPlugin.returns = answers
        logs = modelFixture.logModel(Fx.logs(3))
        verify(logs !== null)
        var model = logs
        LogManagerPlugin.returns = { getDataModel: function () { return model } }
        LogManagerPlugin.logAmount = 0
        ClientSettingsPlugin.exportPath = "/tmp/kesl-logs"
        benchControl.clearOpenedUrls()
        zoneClock.use("Asia/Tokyo")
        ServerInfoPlugin.returns = {
            getDateTimeString: function (utc, fmt) { return zoneClock.dateTimeString(utc, fmt) },
            getTimestamp: function () { return zoneClock.timestamp(Array.prototype.slice.call(arguments)) }
        }
        mouseMove(tc, 1, 1)
    }
    function cleanup() { fixturePanel.unload() }

    function spy(target, name) { return createTemporaryObject(spyComponent, tc, { target: target, signalName: name }) }
    function makeView() {
        var v = createTemporaryObject(viewComponent, tc)
        verify(v !== null)
        // the panel opens with the tab: its slide is over before a click aims at it
        tryCompare(v.criteriaPanel, "slideOffset", 0)
        tryCompare(v.criteriaPanel, "isRunning", false)
        return v
    }
    function queries() { return LogManagerPlugin.callsOf("queryLog").map(function (c) { return c.args }) }
    function click(item) { mouseClick(item, item.width / 2, item.height / 2) }
    function choose(field, row) {
        field.comboBox.opened = true
        tryVerify(function () { return field.comboBox.dropList.listInfo.itemAtIndex(row) !== null }, 3000, "row " + row)
        field.comboBox.clickRow(row)
        compare(field.selectionId, field.comboBox.dropList.model.get(row).idRole)
        field.comboBox.opened = false
    }
    function table(v) { return v.logTable.table }

    // ---- fields ------------------------------------------------------------------------------------

    function test_fields_start_on_their_first_entry() {
        var p = makeView().criteriaPanel
        var fields = [[p.categoryField, "7", "All", 4], [p.typeField, "0", "All", 23], [p.severityField, "All", "All", 4],
                      [p.statusField, "0", "All", 3]]
        fields.forEach(function (f) {
            compare(f[0].selectionId, f[1], f[0].fieldText)
            compare(f[0].titleText, f[2], f[0].fieldText)
            compare(f[0].comboBox.modelCount, f[3], f[0].fieldText)
        })
        compare([p.categoryField.fieldText, p.typeField.fieldText, p.severityField.fieldText, p.statusField.fieldText],
                ["Category", "Log type", "Severity", "Status"])
        compare(p.rules.count, 1)
        compare(p.rules.itemAt(0).typeBox.titleText, "User")
        verify(!p.rules.itemAt(0).removeButton.enabled)
        compare(p.timeFilter.filterButton.text !== undefined ? p.timeFilter.buttonText : "", "Last hour")
        compare(p.timeFilter.millisecondForwardStartTime, 3600000)
    }
    function test_category_refills_the_log_types() {
        var p = makeView().criteriaPanel
        choose(p.categoryField, 2)
        compare(p.categoryField.titleText, "Event")
        compare(p.typeField.comboBox.modelCount, 4)
        compare(p.typeField.titleText, "All")
        choose(p.typeField, 2)
        compare(p.typeField.selectionId, "14")
        choose(p.categoryField, 3)
        compare(p.typeField.comboBox.modelCount, 2)
        compare(p.typeField.selectionId, "0")
    }
    function test_a_field_near_the_bottom_opens_upwards() {
        var p = makeView().criteriaPanel
        p.categoryField.comboBox.opened = true
        verify(!p.categoryField.upsideDown)
        p.categoryField.comboBox.opened = false
        p.height = p.statusField.mapToItem(p, 0, p.statusField.height).y + 20
        p.statusField.comboBox.opened = true
        verify(p.statusField.upsideDown)
        verify(p.statusField.comboBox.dropDownPanel.y < p.statusField.comboBox.mapToItem(p, 0, 0).y)
        p.statusField.comboBox.opened = false
    }

    // ---- search values --------------------------------------------------------------------------------

    function test_severity_data() {
        return [
            { tag: "All", row: 0, severity: "Low", lower: true },
            { tag: "Major", row: 1, severity: "High", lower: false },
            { tag: "Normal", row: 2, severity: "Normal", lower: false },
            { tag: "Minor", row: 3, severity: "Low", lower: false }
        ]
    }
    function test_severity(data) {
        var p = makeView().criteriaPanel
        choose(p.severityField, data.row)
        compare(p.severityField.titleText, data.tag)
        p.search()
        var q = queries()
        compare(q.length, 1)
        compare(q[0][3], data.severity)
        compare(q[0][4], data.lower)
    }
    function test_search_values() {
        var v = makeView()
        var p = v.criteriaPanel
        var starts = spy(p, "startSearch")
        choose(p.categoryField, 1)
        choose(p.typeField, 1)
        choose(p.statusField, 2)
        var now = new Date(2026, 11, 13, 12, 0, 0)
        p.timeFilter.getNow = function () { return now }
        tryVerify(function () { return p.stationSelection.currentSelectedIDs.length > 0 })
        var stations = p.stationSelection.currentSelectedIDs.slice()
        verify(p.searchButton.enabled)
        click(p.searchButton)
        compare(starts.count, 1)
        var q = queries()
        compare(q.length, 1)
        compare(q[0][0], 1)
        compare(q[0][1], 1)
        compare(q[0][2], [])
        compare(q[0][5], 2)
        verify(q[0][6] instanceof Date)
        // the filter's moments are the server's (Tokyo) clock
        compare(q[0][6].getTime(), zoneClock.timestamp([new Date(now.getTime() - 3600000)])[0])
        compare(q[0][7].getTime(), zoneClock.timestamp([now])[0])
        compare(q[0][8], stations)
        compare(LogManagerPlugin.callsOf("resetDataModel").length, 1)
    }
    function test_search_needs_a_station() {
        var p = makeView().criteriaPanel
        tryVerify(function () { return p.searchButton.enabled })
        p.stationSelection.selectAllToggle.checked = false
        p.stationSelection.logic.clearEverything()
        p.stationSelection.update()
        verify(!p.searchButton.enabled)
    }
    function test_rules_data() {
        return [
            { tag: "dot escaped", type: 1, tags: ["a.b"], rule: { type: 1, tagList: ".*(a\\.b).*" } },
            { tag: "blank with its encoded form", type: 2, tags: ["x y"], rule: { type: 2, tagList: ".*(x y|x%20y).*" } },
            { tag: "non-ASCII", type: 1, tags: ["é"], rule: { type: 1, tagList: ".*(é|%C3%A9).*" } },
            { tag: "encoded form escaped too", type: 2, tags: ["x (y"], rule: { type: 2, tagList: ".*(x \\(y|x%20\\(y).*" } },
            { tag: "tags joined", type: 1, tags: ["bob", "ann"], rule: { type: 1, tagList: ".*(bob|ann).*" } }
        ]
    }
    function test_rules(data) {
        var p = makeView().criteriaPanel
        var row = p.rules.itemAt(0)
        row.tagBox.setTagList(data.tags)
        choose(row.typeBox, data.type - 1)
        p.addButton.clicked()
        compare(p.rules.count, 2)
        p.search()
        var rules = queries()[0][2]
        compare(rules, [data.rule])
        // every pattern compiles
        new RegExp(rules[0].tagList)
    }
    function test_criteria_rows() {
        var p = makeView().criteriaPanel
        p.addButton.clicked()
        compare(p.rules.count, 2)
        var row = p.rules.itemAt(1)
        verify(row.removeButton.enabled)
        row.tagBox.setTagList(["door"])
        choose(row.typeBox, 1)
        compare(p.logic.ruleAt(1), { type: 2, tagList: ["door"] })
        row.removeButton.clicked()
        compare(p.rules.count, 1)
    }

    // ---- the plug-in's answers ----------------------------------------------------------------------

    function test_refused_query_shows_not_found_at_once() {
        LogManagerPlugin.returns.queryLog = false
        var v = makeView()
        v.criteriaPanel.search()
        compare(v.logTable.state, "notFound")
        verify(!v.titlePanel.searchingPanel.searching)
        compare(v.titlePanel.exportFileName !== "", true)
    }
    function test_started_query_shows_searching() {
        var v = makeView()
        v.criteriaPanel.search()
        compare(v.logTable.state, "searching")
        verify(v.titlePanel.searchingPanel.searching)
    }
    function test_answers_data() {
        return [
            { tag: "failure", success: false, amount: 10, finish: true, state: "notFound" },
            { tag: "success with logs", success: true, amount: 10, finish: true, state: "done" },
            { tag: "success without logs", success: true, amount: 0, finish: true, state: "notFound" },
            { tag: "a part, not finished", success: true, amount: 10, finish: false, state: "done" }
        ]
    }
    function test_answers(data) {
        var v = makeView()
        v.criteriaPanel.search()
        LogManagerPlugin.logAmount = data.amount
        LogManagerPlugin.emitLater("queryLogResponse", data.success, data.finish)
        tryCompare(v.logTable, "state", data.state)
        compare(v.titlePanel.searchingPanel.searching, !data.finish)
    }
    function test_amount_sets_count_and_pages_data() {
        return [{ tag: "120", amount: 120, pages: 3 }, { tag: "6000", amount: 6000, pages: 100 },
                { tag: "50", amount: 50, pages: 1 }, { tag: "0", amount: 0, pages: 0 }]
    }
    function test_amount_sets_count_and_pages(data) {
        var v = makeView()
        LogManagerPlugin.logAmount = data.amount + 1
        LogManagerPlugin.logAmount = data.amount
        compare(v.titlePanel.searchResults, data.amount)
        compare(v.logTable.totalPage, data.pages)
        compare(v.logTable.pageSwitcher.totalPage, Math.max(1, data.pages))
    }

    // ---- export -------------------------------------------------------------------------------------

    function test_export() {
        var v = makeView()
        var p = v.criteriaPanel
        verify(!v.titlePanel.exportButton.hasDataToExport)
        choose(p.categoryField, 0)
        choose(p.typeField, 1)
        p.startSearch(7, 1, [], "Low", true, 0, new Date(2024, 2, 5, 8, 9, 10), new Date(2024, 2, 6, 8, 9, 10), [""])
        compare(v.titlePanel.exportFileName, "20240305_080910-20240306_080910_All_Loginout")
        LogManagerPlugin.logAmount = 3
        verify(v.titlePanel.exportButton.hasDataToExport)
        click(findChild(v.titlePanel.exportButton, "exportButton"))
        compare(LogManagerPlugin.callsOf("exportCSV").map(function (c) { return c.args }),
                [["/tmp/kesl-logs", "20240305_080910-20240306_080910_All_Loginout"]])
        LogManagerPlugin.emitLater("exportCSVResponse", true)
        tryCompare(v.titlePanel.exportButton, "exportStatus", "3")
        click(findChild(v.titlePanel.exportButton, "exportFolderButton"))
        compare(benchControl.openedUrls(), [LocalFileUrl.fromPath("/tmp/kesl-logs")])
    }
    function test_failed_export_keeps_the_results() {
        var v = makeView()
        v.criteriaPanel.search()
        LogManagerPlugin.logAmount = 3
        v.logic.exportLogs()
        LogManagerPlugin.emitNow("exportCSVResponse", false)
        compare(v.titlePanel.exportButton.exportStatus, "4")
        verify(findChild(v.titlePanel.exportButton, "exportFailed").visible)
        compare(v.titlePanel.searchResults, 3)
    }

    // ---- table --------------------------------------------------------------------------------------

    function columns(t) {
        var out = []
        for (var c = 0; c < t.columnCount; ++c)
            out.push([t.getColumn(c).role, t.getColumn(c).title])
        return out
    }
    // the fixture's result model, standing for the plug-in's: its roles in order and its cells
    function test_result_model() {
        compare(logs.userRoles(), ["Time", "Category", "Type", "Severity", "Status", "User", "Description"])
        compare(logs.getValue(1, "Description"), "Log 1")
        compare(logs.getValue(0, "Time"), Fx.t0)
        compare(logs.getValue(3, "User"), undefined)
        compare(logs.getValue(-1, "User"), undefined)
        compare(logs.getValue(0, "Nothing"), undefined)
        var changes = spy(logs, "userRolesChanged")
        logs.setUserRoles(["User"])
        logs.setUserRoles(["User"])
        compare(changes.count, 1)
        logs.setUserRoles([])
        compare(logs.userRoles().length, 7)
    }
    function test_new_search_starts_on_the_first_page() {
        var v = makeView()
        LogManagerPlugin.logAmount = 120
        click(findChild(v.logTable.pageSwitcher, "pageNext"))
        compare(v.logTable.pageSwitcher.currentPage, 2)
        v.criteriaPanel.search()
        compare(v.logTable.pageSwitcher.currentPage, 1)
    }
    function test_table_columns_and_rebuild() {
        var v = makeView()
        compare(LogManagerPlugin.callsOf("setPageSize").map(function (c) { return c.args }), [[50]])
        compare(v.logTable.state, "standby")
        compare(columns(table(v)).map(function (c) { return c[0] }), ["Time", "Category", "Type", "Severity", "Status", "User", "Description"])
        compare(columns(table(v))[0][1], "Time")
        var before = table(v)
        logs.setUserRoles(["Time", "Description"])
        compare(columns(table(v)), [["Time", "Time"], ["Description", "Description"]])
        verify(table(v) !== before)
        compare(v.logTable.state, "standby")
    }
    function test_page_switch_and_sort() {
        var v = makeView()
        v.logTable.totalPage = 3
        var states = []
        var watch = function () { states.push(v.logTable.state) }
        v.logTable.stateChanged.connect(watch)
        click(findChild(v.logTable.pageSwitcher, "pageNext"))
        v.logTable.stateChanged.disconnect(watch)
        compare(states, ["searching", "done"])
        compare(LogManagerPlugin.callsOf("switchToPage").map(function (c) { return c.args }), [[2]])
        table(v)._titleClicked(5)
        table(v)._titleClicked(5)
        compare(LogManagerPlugin.callsOf("sortByRoleName").map(function (c) { return c.args }),
                [["User", true], ["User", false]])
    }
    function test_column_widths_follow_the_rows() {
        var v = makeView()
        var t = table(v)
        var metrics = Qt.createQmlObject("import QtQuick 2.15; TextMetrics {}", tc)
        metrics.font.family = t.textFamily
        var width = function (text, size) { metrics.font.pixelSize = size; metrics.text = text; return Math.ceil(metrics.advanceWidth) + 50 }
        var user = 5
        compare(t.getColumn(user).width, width("admin", t.contentFontSize) > width("User", t.titleFontSize)
                ? width("admin", t.contentFontSize) : width("User", t.titleFontSize))
        verify(modelFixture.refill(logs.sourceModel, Fx.logs(2, null, function (i) { return "a much longer user name " + i })))
        tryCompare(t.getColumn(user), "width", width("a much longer user name 0", t.contentFontSize))
        metrics.destroy()
    }
    function test_up_and_down_move_the_current_row() {
        var v = makeView()
        var t = table(v)
        // the click aims at the first row, under the title: the list places its rows there on a
        // later layout than the one that makes them
        var y = t.titleHeight + t.rowHeight / 2
        tryVerify(function () {
            var cell = Fx.cellText(t, 0, 0)
            if (cell === null)
                return false
            var middle = cell.mapToItem(t, 0, cell.height / 2).y
            return middle >= t.titleHeight && middle < t.titleHeight + t.rowHeight
        }, 5000, "the first row under the title")
        mouseClick(t, 100, y)
        compare(t.currentRow, 0)
        verify(t.activeFocus || (t.flickableItem && t.flickableItem.activeFocus))
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(t.currentRow, 2)
        keyClick(Qt.Key_Up)
        compare(t.currentRow, 1)
    }

    // ---- display ------------------------------------------------------------------------------------

    function test_display_data() {
        return [
            { tag: "time in server time", role: "Time", value: Fx.t0, text: "2026/12/13 19:00:00" },
            { tag: "user at a station", role: "User", value: "bob@S_2", text: "bob@Station 2" },
            { tag: "user at the local station", role: "User", value: "bob@", text: "bob@Root Station" },
            { tag: "user at a station without a name", role: "User", value: "bob@S_99", text: "bob@CMS" },
            { tag: "user alone", role: "User", value: "bob", text: "bob" },
            { tag: "camera under a station", role: "Description", value: "Play S_{S_2}/C_1 now", text: "Play Station 2/S2 Camera 1 now" },
            { tag: "camera of the local station", role: "Description", value: "C_1 lost", text: "Camera 1 lost" },
            { tag: "I/O device", role: "Description", value: "Open S_{S_2}/D_3", text: "Open Station 2/Door sensor" },
            { tag: "station", role: "Description", value: "S_{S_2} joined", text: "Station 2 joined" },
            { tag: "station without a name", role: "Description", value: "[S_{S_99}]", text: "[]" },
            { tag: "several in order", role: "Description", value: "S_{S_2}/C_1, C_1, S_{S_2}",
              text: "Station 2/S2 Camera 1, Camera 1, Station 2" },
            { tag: "a name like a reference stays", role: "Description", value: "D_4 then C_1", text: "C_1 relay then Camera 1" },
            { tag: "markup as text", role: "Description", value: "<b>x</b>", text: "<b>x</b>" },
            { tag: "other role", role: "Status", value: "Success", text: "Success" }
        ]
    }
    function test_display(data) {
        fixturePanel.mdExternalDevice = modelFixture.hierarchical(modelFixture.build({ kind: "externalDevice", items: [
            { idRole: "S_2/D_3", nameRole: "Door sensor" }, { idRole: "D_4", nameRole: "C_1 relay" }] }))
        var v = makeView()
        compare(v.logTable.logic.getDisplayText(data.role, data.value), data.text)
    }
    function test_cells_show_names_as_plain_text() {
        var model = modelFixture.logModel(Fx.logs(2, function (i) { return i === 0 ? "<b>x</b>" : "S_{S_2} up" },
                                                  function (i) { return "bob@S_2" }))
        LogManagerPlugin.returns.getDataModel = function () { return model }
        var v = makeView()
        var t = table(v)
        var user = 5, desc = 6
        tryVerify(function () { return Fx.cellText(t, 1, desc) !== null })
        compare(Fx.cellText(t, 0, desc).text, "<b>x</b>")
        compare(Fx.cellText(t, 0, desc).textFormat, Text.PlainText)
        compare(Fx.cellText(t, 1, desc).text, "Station 2 up")
        compare(Fx.cellText(t, 0, user).text, "bob@Station 2")
        compare(Fx.cellText(t, 0, 0).text, "2026/12/13 19:00:00")
    }
    function test_many_references_and_random_descriptions() {
        var v = makeView()
        var logic = v.logTable.logic
        var parts = []
        // every reference of a long text named, not the first few: a few hundred show it, each one
        // a look-up in the topology
        for (var i = 0; i < 300; ++i)
            parts.push("S_{S_2}/C_1")
        var shown = logic.getDisplayText("Description", parts.join(";"))
        compare(shown.split(";").length, 300)
        compare(shown.split(";").filter(function (s) { return s !== "Station 2/S2 Camera 1" }), [])
        var pieces = ["S_{", "}", "/", "C_", "D_", "1", "S_2", "{", "x", " ", "S_{S_2}", "@"]
        var seed = 7
        var next = function () { seed = (seed * 1103515245 + 12345) % 2147483648; return seed }
        for (var n = 0; n < 300; ++n) {
            var text = ""
            for (var k = next() % 12; k >= 0; --k)
                text += pieces[next() % pieces.length]
            var out = logic.getDisplayText("Description", text)
            verify(typeof out === "string", text)
            verify(typeof logic.getDisplayText("User", text) === "string", text)
        }
    }

    // ---- lifecycle ----------------------------------------------------------------------------------

    function test_destroying_clears_the_cache_and_the_model() {
        var v = makeView()
        var before = framework.calls.filter(function (c) { return c.name === "clearQMLComponentCache" }).length
        v.destroy()
        tryVerify(function () { return LogManagerPlugin.callsOf("resetDataModel").length === 1 })
        compare(framework.calls.filter(function (c) { return c.name === "clearQMLComponentCache" }).length, before + 1)
    }
}
