import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/MainTab/TabContent/DataIntegratorView"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite
import "DataFixtures.js" as Fx

// The data integration tab over the data-integration plug-in's answers and the fixture topology:
// data sources and fields, criteria and their filters, the search with its pages and amounts, the
// record table, the export and the end of the tab.
TestCase {
    id: tc
    name: "DataIntegrationView"
    width: 1400
    height: 800
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property string uid: "data-tab"
    readonly property var connectedStations: ["", "S_1", "S_2", "S_2/S_3"]
    property var failover: null
    property var topologyReturns: ({})
    property var records: null

    FixtureMainPanel { id: fixturePanel }
    Component { id: viewComponent; DataIntegratorView { uid: "data-tab"; width: 1400; height: 800 } }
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
        ;["ClientSettingsPlugin", "ServerInfoPlugin", "SnapshotRetrieverPlugin"].forEach(function (f) { benchControl.resetFake(f) })
        verify(fixturePanel.decorate(fixturePanel.mdLocation, { "C_7": { locationRole: "Loc7" },
                                                                 "S_2/C_7": { locationRole: "Loc9" } }))
        framework.clearRecords()
        var stations = failover
        var answers = {}
        for (var k in topologyReturns)
            answers[k] = topologyReturns[k]
        answers.getFailoverTopologyModelWithoutRedundantServer = function (owner) {
            return modelFixture.filteredTopologyTree(owner, stations)
        }
        TopologyMgtPlugin.returns = answers
        // the server's time is UTC, like the suite's
        ServerInfoPlugin.returns = {
            getDateTimeString: function (utc, fmt) { return Qt.formatDateTime(new Date(Number(utc)), fmt) },
            getTimestamp: function (date) { return date instanceof Date && !isNaN(date.getTime()) ? [date.getTime()] : [] }
        }
        records = modelFixture.recordList(Fx.records(0))
        verify(records)
        var list = records
        DataIntegratorPlugin.returns = { getDataModel: function () { return list } }
        ClientSettingsPlugin.exportPath = "/home/op/Data exports"
        mouseMove(tc, 1, 1)
    }
    function cleanup() { fixturePanel.unload() }

    function spy(target, name) { return createTemporaryObject(spyComponent, tc, { target: target, signalName: name }) }
    function args(method) { return DataIntegratorPlugin.callsOf(method).map(function (c) { return c.args }) }
    function lastArgs(method) {
        var a = args(method)
        verify(a.length > 0, method + " called")
        return a[a.length - 1]
    }
    function plain(v) { return JSON.parse(JSON.stringify(v)) }
    function click(item) { mouseClick(item, item.width / 2, item.height / 2) }
    function makeView() {
        var v = createTemporaryObject(viewComponent, tc)
        verify(v !== null)
        v.criteriaPanel.slideDuration = 0
        v.detailPanel.slideDuration = 0
        v.categoryPanel.exportButton.doneAnimationDuration = 0
        tryCompare(v.criteriaPanel, "isOpened", true)
        // the first slide in started before the test could shorten it
        tryCompare(v.criteriaPanel, "isRunning", false)
        return v
    }
    // a view on the sources `names` (the first chosen) with `fields`
    function viewOn(names, fields) {
        var v = makeView()
        DataIntegratorPlugin.emitLater("getAllCategorysResp", uid, true, names)
        tryVerify(function () { return args("getTableFields").length === 1 })
        DataIntegratorPlugin.emitLater("getTableFieldsResp", uid, true, fields)
        tryCompare(v.criteriaPanel.logic, "fields", fields)
        tryVerify(function () { return sortedIds(v.criteriaPanel).length === connectedStations.length })
        return v
    }
    function sortedIds(panel) { return Array.prototype.slice.call(panel.currentSelectedIDs).map(String).sort() }
    function row(v, i) {
        var r = v.criteriaPanel.rows.itemAt(i)
        verify(r !== null, "criteria row " + i)
        return r
    }
    function setRow(v, i, field, tags) {
        var r = row(v, i)
        verify(r.fieldBox.selectField(field), field)
        r.tagBox.setTagList(tags)
        r.commit()
    }
    // the view searched; the page and the amount asked for
    function search(v) {
        DataIntegratorPlugin.clearCalls()
        tryVerify(function () { return v.criteriaPanel.canSearch })
        click(v.criteriaPanel.searchButton)
        tryVerify(function () { return args("searchPage").length === 1 })
    }
    function answerPage(v, description, success) {
        verify(modelFixture.refill(records.rows, description))
        DataIntegratorPlugin.emitLater("searchResp", uid, success === undefined ? true : success)
        tryVerify(function () { return v.table.logic.state !== "searching" })
    }
    function answerAmount(amount, completed, success) {
        DataIntegratorPlugin.emitLater("querySearchAmountResp", uid, success === undefined ? true : success, amount, completed)
        wait(0)
    }
    function logLines() {
        return framework.logs.map(function (l) { return l.text })
    }

    // ---- data sources and fields --------------------------------------------------------------

    function test_answers_for_another_tab_change_nothing() {
        var v = makeView()
        var box = v.categoryPanel.comboBox
        compare(lastArgs("getAllCategorys")[0], uid)
        compare(plain(lastArgs("getAllCategorys")[1]).sort(), connectedStations)
        DataIntegratorPlugin.emitLater("getAllCategorysResp", "other-tab", true, ["Plates"])
        DataIntegratorPlugin.emitLater("getAllCategorysResp", uid, false, ["Doors"])
        wait(20)
        compare(box.modelCount, 0)
        compare(args("getTableFields").length, 0)
        DataIntegratorPlugin.emitLater("getAllCategorysResp", uid, true, ["Plates"])
        tryCompare(box, "modelCount", 1)
        DataIntegratorPlugin.emitLater("getTableFieldsResp", "other-tab", true, ["camera", "plate"])
        wait(20)
        compare(v.criteriaPanel.logic.fields, [])
        DataIntegratorPlugin.clearCalls()
        // every request carries the tab's uid
        search(v)
        ;["initSearch", "searchPage", "querySearchAmount"].forEach(function (m) { compare(lastArgs(m)[0], uid, m) })
        DataIntegratorPlugin.emitLater("searchResp", "other-tab", false)
        DataIntegratorPlugin.emitLater("querySearchAmountResp", "other-tab", true, 70, true)
        wait(20)
        compare(v.table.logic.state, "searching")
        compare(v.table.logic.totalAmount, 0)
    }

    function test_no_data_sources() {
        var v = makeView()
        DataIntegratorPlugin.emitLater("getAllCategorysResp", uid, true, [])
        tryCompare(v.categoryPanel.comboBox.txtInfo, "text", "No data sources")
        compare(v.categoryPanel.getSelectedCategory(), "")
        compare(args("getTableFields").length, 0)
        tryVerify(function () { return sortedIds(v.criteriaPanel).length > 0 })
        compare(v.criteriaPanel.canSearch, false)
        compare(v.criteriaPanel.searchButton.enabled, false)
        compare(v.viewLogic.search(0, 1, []), false)
        compare(args("initSearch").length, 0)
    }

    function test_sources_fields_and_rows() {
        var v = viewOn(["Plates", "Doors"], ["camera", "plate", "note"])
        var box = v.categoryPanel.comboBox
        compare(box.modelCount, 2)
        compare(v.categoryPanel.getSelectedCategory(), "Plates")
        compare(plain(lastArgs("getTableFields")).slice(0, 2), [uid, "Plates"])
        compare(plain(lastArgs("getTableFields")[2]).sort(), connectedStations)
        compare(v.criteriaPanel.rows.count, 1)
        compare(row(v, 0).fieldBox.getSelectedField(), "camera")
        compare(row(v, 0).removeButton.enabled, false)
        // a second answer lists only new names
        DataIntegratorPlugin.emitLater("getAllCategorysResp", uid, true, ["Doors", "Gates"])
        tryCompare(box, "modelCount", 3)
        compare(v.categoryPanel.getSelectedCategory(), "Plates")
        compare(args("getTableFields").length, 1)
        // the add button appends a row of the first field
        setRow(v, 0, "plate", ["KA"])
        click(v.criteriaPanel.addButton)
        compare(v.criteriaPanel.rows.count, 2)
        compare(row(v, 1).fieldBox.getSelectedField(), "camera")
        compare(row(v, 1).removeButton.enabled, true)
        compare(v.criteriaPanel.logic.criteriaInfo(0), { column: "plate", value: ["KA"] })
        // a search's results go with the source
        search(v)
        answerPage(v, Fx.records(3))
        answerAmount(3, true)
        tryCompare(v.categoryPanel.searchingPanel, "results", 3)
        DataIntegratorPlugin.clearCalls()
        box.dropList.setSelectIDList(["1"])
        tryCompare(v.categoryPanel, "hasResults", false)
        compare(plain(lastArgs("getTableFields")).slice(0, 2), [uid, "Doors"])
        compare(args("resetDataModel").length, 1)
        compare(v.table.logic.state, "standby")
        compare(v.table.logic.totalAmount, 0)
        compare(v.categoryPanel.searchingPanel.results, 0)
        compare(v.criteriaPanel.rows.count, 1)
        compare(v.criteriaPanel.logic.criteriaInfo(0), { column: "", value: [] })
        // the new source's fields: every row on the first field without tags
        click(v.criteriaPanel.addButton)
        compare(v.criteriaPanel.rows.count, 2)
        DataIntegratorPlugin.emitLater("getTableFieldsResp", uid, true, ["door", "camera"])
        tryCompare(v.criteriaPanel.logic, "fields", ["door", "camera"])
        for (var i = 0; i < 2; ++i) {
            compare(row(v, i).fieldBox.getSelectedField(), "door")
            compare(v.criteriaPanel.logic.criteriaInfo(i), { column: "door", value: [] })
        }
        // the remove button drops its row, never the first
        click(row(v, 1).removeButton)
        compare(v.criteriaPanel.rows.count, 1)
        compare(v.criteriaPanel.logic.removeCriteria(0), false)
    }

    // ---- filters ------------------------------------------------------------------------------

    function test_filters_data() {
        return [
            { tag: "camera names, each id once", rows: [["camera", ["s2 camera", "Camera 7"]]],
              filters: [{ camera: ["C_7", "S_2/C_1", "S_2/C_2", "S_2/C_7"], column: "camera", value: [] }] },
            { tag: "no camera matches", rows: [["camera", ["nowhere"]]],
              filters: [{ camera: [], column: "camera", value: ["unexpected_search_string"] }] },
            { tag: "another field sends its tags", rows: [["plate", ["KA", "KB"]]],
              filters: [{ camera: [], column: "plate", value: ["KA", "KB"] }] },
            { tag: "rows without tags are not sent", rows: [["plate", []], ["note", ["late"]], ["camera", []]],
              filters: [{ camera: [], column: "note", value: ["late"] }] },
            { tag: "nothing", rows: [["camera", []]], filters: [] }
        ]
    }
    function test_filters(data) {
        var v = viewOn(["Plates"], ["camera", "plate", "note"])
        for (var i = 0; i < data.rows.length; ++i) {
            if (i > 0)
                click(v.criteriaPanel.addButton)
            setRow(v, i, data.rows[i][0], data.rows[i][1])
        }
        search(v)
        var filters = plain(lastArgs("initSearch")[5])
        filters.forEach(function (f) { f.camera = f.camera.slice().sort() })
        compare(JSON.stringify(filters), JSON.stringify(data.filters))
        compare(plain(lastArgs("querySearchAmount")[4]), plain(lastArgs("initSearch")[5]))
    }

    // ---- search, pages and amounts ------------------------------------------------------------

    function test_search_requests() {
        var v = viewOn(["Plates/Gate"], ["camera", "plate"])
        var filter = v.criteriaPanel.timeFilter
        var now = new Date(Date.UTC(2026, 11, 15, 6, 0, 0, 123))
        filter.getNow = function () { return now }
        search(v)
        var init = plain(lastArgs("initSearch"))
        var end = init[3]
        compare(end % 1000, 999)
        compare(end - 999, Math.floor(now.getTime() / 1000) * 1000)
        compare(init[2], now.getTime() - 86400000)
        compare(init.slice(0, 2), [uid, "Plates/Gate"])
        compare(init.slice(4, 9), [50, [], "timestamp", false, 10000])
        compare(init[9].slice().sort(), connectedStations)
        compare(plain(lastArgs("searchPage")), [uid, 0])
        compare(plain(lastArgs("querySearchAmount")), [uid, "Plates/Gate", init[2], end, [], 1, 10000, init[9]])
        compare(v.table.logic.state, "searching")
        compare(v.table.statePanel.state, "searching")
        compare(v.categoryPanel.searchingPanel.state, "searching")
        // the stations chosen go with the search
        v.criteriaPanel.stationSelection.selectAllToggle.checked = false
        v.criteriaPanel.stationSelection.logic.clearEverything()
        v.criteriaPanel.stationSelection.tree.selectionModel.setSelectionType("S_1", 1)
        v.criteriaPanel.stationSelection.update()
        tryCompare(v.criteriaPanel, "currentSelectedIDs", ["S_1"])
        search(v)
        compare(plain(lastArgs("initSearch")[9]), ["S_1"])
    }

    function test_refused_requests_data() {
        return [
            { tag: "page refused", page: false, amount: true, state: "notFound", amountAsked: false,
              log: "Call dataIntegrator searchRecord failed" },
            { tag: "amount refused", page: true, amount: false, state: "searching", amountAsked: true,
              log: "Call dataIntegrator querySearchAmount failed" }
        ]
    }
    function test_refused_requests(data) {
        var v = viewOn(["Plates"], ["camera"])
        var list = records
        DataIntegratorPlugin.returns = { getDataModel: function () { return list }, searchPage: data.page,
                                         querySearchAmount: data.amount }
        framework.clearRecords()
        search(v)
        compare(v.table.logic.state, data.state)
        compare(v.table.statePanel.state, data.state)
        compare(args("querySearchAmount").length, data.amountAsked ? 1 : 0)
        verify(logLines().indexOf(data.log) >= 0, JSON.stringify(logLines()))
        compare(v.table.logic.totalAmount, 0)
        compare(v.categoryPanel.searchingPanel.results, 0)
    }

    function test_amounts_data() {
        return [
            { tag: "parts add up", parts: [[true, 30, false], [true, 40, false], [true, 50, true]],
              totals: [30, 70, 120], pages: 3 },
            { tag: "more than the limit", parts: [[true, 7000, false], [true, 5000, true]],
              totals: [7000, 12000], pages: 200 },
            { tag: "a failed part keeps the total", parts: [[true, 60, false], [false, 999, false], [true, 1, true]],
              totals: [60, 60, 61], pages: 2 }
        ]
    }
    function test_amounts(data) {
        var v = viewOn(["Plates"], ["camera"])
        var told = spy(v.table, "searchAmountRetrieved")
        search(v)
        answerPage(v, Fx.records(50))
        for (var i = 0; i < data.parts.length; ++i) {
            var p = data.parts[i]
            answerAmount(p[1], p[2], p[0])
            tryCompare(told, "count", i + 1)
            compare(told.signalArguments[i][0], data.totals[i])
            compare(v.categoryPanel.searchingPanel.results, data.totals[i])
            compare(v.categoryPanel.searchingPanel.state, p[2] ? "finished" : "searching")
        }
        compare(v.table.logic.totalPage, data.pages)
        compare(v.table.pageSwitcher.totalPage, data.pages)
    }

    function test_page_answers_data() {
        return [
            { tag: "failed", success: false, rows: 3, state: "notFound" },
            { tag: "empty", success: true, rows: 0, state: "notFound" },
            { tag: "records", success: true, rows: 3, state: "done" }
        ]
    }
    function test_page_answers(data) {
        var v = viewOn(["Plates"], ["camera"])
        search(v)
        answerPage(v, Fx.records(data.rows), data.success)
        compare(v.table.logic.state, data.state)
        compare(v.table.statePanel.state, data.state)
        compare(v.table.table.visible, data.state === "done")
    }

    function test_pages_and_sorting() {
        var v = viewOn(["Plates"], ["camera"])
        search(v)
        answerPage(v, Fx.records(50))
        answerAmount(120, true)
        tryCompare(v.table.pageSwitcher, "totalPage", 3)
        DataIntegratorPlugin.clearCalls()
        var next = findChild(v.table.pageSwitcher, "pageNext")
        verify(next)
        click(next)
        tryCompare(v.table.logic, "currentPage", 2)
        compare(plain(args("searchPage")), [[uid, 1]])
        compare(args("initSearch").length, 0)
        answerPage(v, Fx.records(50))
        var prev = findChild(v.table.pageSwitcher, "pagePrevious")
        click(prev)
        tryCompare(v.table.logic, "currentPage", 1)
        compare(plain(args("searchPage")), [[uid, 1], [uid, 0]])
        answerPage(v, Fx.records(50))
        // a title click sorts the whole search again by that field
        DataIntegratorPlugin.clearCalls()
        var title = v.table.table.getTitleItem(2)
        verify(title)
        click(title)
        tryVerify(function () { return args("initSearch").length === 1 })
        var init = plain(lastArgs("initSearch"))
        compare(init[6], "plate")
        compare(init[7], v.table.table.isAscending(2))
        // the other direction on a second click (on the title of the columns made again)
        answerPage(v, Fx.records(50))
        tryVerify(function () { return v.table.table.getTitleItem(2) !== null && v.table.table.getTitleItem(2) !== title })
        title = v.table.table.getTitleItem(2)
        click(title)
        tryVerify(function () { return args("initSearch").length === 2 })
        compare(plain(lastArgs("initSearch"))[7], !init[7])
        // each time the whole search: the model reset, the first page, the amount counted again
        compare(plain(args("searchPage")), [[uid, 0], [uid, 0]])
        compare(args("querySearchAmount").length, 2)
        compare(args("resetDataModel").length, 2)
        compare(v.table.logic.totalAmount, 0)
    }

    // ---- the table ----------------------------------------------------------------------------

    function test_columns_and_cells() {
        var v = viewOn(["Plates"], ["camera"])
        search(v)
        var items = Fx.records(3).items
        items[0].camera = "C_1,C_99,C_2"
        items[0].note = "<b>bold</b> & <i>more</i>"
        items[1].picture = Fx.png
        items[2].picture = Fx.broken
        answerPage(v, { kind: "record", items: items })
        var t = v.table.table
        compare(t.columnCount, 5)
        var names = ["timestamp", "camera", "plate", "picture", "note"]
        for (var c = 0; c < 5; ++c) {
            var col = t.getColumn(c)
            compare(col.role, names[c])
            compare(col.title, names[c].charAt(0).toUpperCase() + names[c].slice(1))
            compare(col.objectName, "dataIntegrateTableColumn" + c)
        }
        tryCompare(t, "rowHeight", 60)
        measure.font.family = t.textFamily
        measure.font.pixelSize = t.titleFontSize
        measure.text = "Picture"
        compare(t.getColumn(3).width, Math.ceil(Math.max(measure.advanceWidth, 300)) + 60)
        measure.font.pixelSize = t.contentFontSize
        measure.text = "2026/12/14 08:30:15"
        verify(t.getColumn(0).width >= Math.ceil(measure.advanceWidth) + 60)
        var logic = v.table.logic
        compare(logic.getDisplayText("timestamp", Fx.t0), "2026/12/14 08:30:15")
        compare(logic.getDisplayText("camera", "C_1,C_99,C_2"), "Camera 1,C_99,Camera 2")
        compare(logic.getDisplayText("note", items[0].note), items[0].note)
        compare(logic.getDisplayText("plate", 42), "42")
        verify(logic.isImage(Fx.png))
        verify(!logic.isImage(Fx.broken))
        verify(!logic.isImage("see data:image/png;base64,!!!"))
        // what the cells draw
        tryVerify(function () { return findChild(t, "resultCell_0_4") !== null })
        var note = findChild(findChild(t, "resultCell_0_4"), "resultCellText")
        compare(note.text, items[0].note)
        compare(note.textFormat, Text.PlainText)
        var pic = findChild(t, "resultCell_1_3")
        tryCompare(findChild(pic, "resultCellImage"), "status", Image.Ready)
        verify(findChild(pic, "resultCellImage").visible)
        var bad = findChild(t, "resultCell_2_3")
        compare(findChild(bad, "resultCellImage").visible, false)
        compare(findChild(bad, "resultCellText").text, "")
        wait(50)
        var warnings = benchControl.consoleMessages().filter(function (m) { return /QML|qml|Image/.test(m) })
        compare(warnings, [])
        // a page without pictures has rows 40 high
        search(v)
        answerPage(v, Fx.records(2))
        tryCompare(t, "rowHeight", 40)
    }

    // ---- export and the end of the tab ----------------------------------------------------------

    function test_export_data() {
        return [
            { tag: "done", success: true, status: ["2", "3"] },
            { tag: "failed", success: false, status: ["4"] }
        ]
    }
    function test_export(data) {
        var v = viewOn(["Plates/Gate"], ["camera"])
        var filter = v.criteriaPanel.timeFilter
        var now = new Date(Date.UTC(2026, 11, 15, 6, 0, 5, 0))
        filter.getNow = function () { return now }
        search(v)
        answerPage(v, Fx.records(50))
        answerAmount(75, true)
        var button = findChild(v.categoryPanel.exportButton, "exportButton")
        tryCompare(button, "enabled", true)
        click(button)
        compare(plain(lastArgs("exportCSV")), [uid, 2, "/home/op/Data exports", "20261214_060005-20261215_060005_PlatesGate"])
        DataIntegratorPlugin.emitLater("exportCSVResp", "other-tab", !data.success)
        DataIntegratorPlugin.emitLater("exportCSVResp", uid, data.success)
        tryVerify(function () { return data.status.indexOf(String(v.categoryPanel.exportButton.exportStatus)) >= 0 },
                  2000, "status " + v.categoryPanel.exportButton.exportStatus)
        v.viewLogic.openExportFolder()
        // (the harness keeps the address as text, its escapes decoded)
        compare(benchControl.openedUrls()[benchControl.openedUrls().length - 1], "file:///home/op/Data exports")
    }

    function test_end_of_the_tab() {
        var v = viewOn(["Plates"], ["camera"])
        compare(plain(lastArgs("getDataModel")), [uid])
        DataIntegratorPlugin.clearCalls()
        framework.clearRecords()
        v.destroy()
        tryVerify(function () { return args("removeDataModel").length === 1 })
        compare(plain(lastArgs("removeDataModel")), [uid])
        compare(plain(lastArgs("stopQuerySearchAmount")), [uid])
        verify(framework.calls.some(function (c) { return c.name === "clearQMLComponentCache" }))
    }

    // ---- rows and the detail panel --------------------------------------------------------------

    // a view with one page of records whose first lists `cameras`
    function viewWithRecords(cameras) {
        var v = viewOn(["Plates"], ["camera"])
        search(v)
        var d = Fx.records(3)
        d.items[0].camera = cameras
        answerPage(v, d)
        tryVerify(function () { return findChild(v.table.table, "resultCell_0_0") !== null })
        return v
    }
    function cell(v, row) {
        var c = findChild(v.table.table, "resultCell_" + row + "_2")
        verify(c !== null, "row " + row)
        return c
    }
    function snapshotCalls() { return SnapshotRetrieverPlugin.callsOf("retrieveSnapshot").map(function (c) { return c.args }) }

    function test_rows_open_the_detail_panel() {
        var v = viewWithRecords("C_1,S_2/C_7")
        var clicked = spy(v.table, "clicked")
        var detail = v.detailPanel
        // a click with the panel closed only tells the row
        mouseClick(cell(v, 0))
        compare(clicked.count, 1)
        compare(clicked.signalArguments[0][0], "C_1,S_2/C_7")
        compare(clicked.signalArguments[0][1], Fx.t0)
        compare(detail.isOpened, false)
        // a double click opens it on the record's first camera
        mouseDoubleClickSequence(cell(v, 0))
        tryCompare(detail, "isOpened", true)
        compare(detail.viewLogic.currentNodeId, "C_1")
        compare(detail.viewLogic.timestamp, Fx.t0)
        // with the panel open a click shows another record
        mouseClick(cell(v, 1))
        tryCompare(detail.viewLogic, "timestamp", Fx.t0 - 60000)
        // Up moves to the row above and tells it
        var before = clicked.count
        keyClick(Qt.Key_Up)
        tryVerify(function () { return clicked.count === before + 1 })
        compare(clicked.signalArguments[before][1], Fx.t0)
        tryCompare(detail.viewLogic, "timestamp", Fx.t0)
        // Return plays the first camera and brings the timeline
        UserManagementPlugin.permissionList = [0, 1, 2, 3]
        compare(v.timelinePanel, null, "the timeline is made when the tile first plays")
        keyClick(Qt.Key_Return)
        var tile = detail.viewCell
        tryCompare(tile, "nodeID", "C_1")
        compare(tile.startTimestamp, Fx.t0 - 2000)
        tryCompare(tile, "isLive", false)
        var ext = findChild(tile, "viewCellExt")
        tryVerify(function () { return fm.callLog.some(function (e) { return e.item === ext }) }, 3000, "the tile plays")
        tryCompare(v.timelinePanel, "isOpened", true)
        tryCompare(v.timelinePanel, "y", v.height - 140)
        compare(detail.mapToItem(v, 0, detail.height).y, v.height - 140, "the detail panel ends above the timeline")
        // the timeline's models are the detail tile's
        verify(IntervalSearchPlugin.callsOf("getIntervalModel").some(function (c) { return c.args[0] === tile.uid }))
        verify(BookmarkPlugin.callsOf("getBookmarkModelForTimeline").some(function (c) { return c.args[0] === tile.uid }))
        // a new data source empties the panel
        DataIntegratorPlugin.emitLater("getAllCategorysResp", uid, true, ["Doors"])
        tryCompare(v.categoryPanel.comboBox, "modelCount", 2)
        v.categoryPanel.comboBox.dropList.setSelectIDList(["1"])
        tryCompare(detail.viewLogic, "count", 0)
        compare(tile.nodeID, "")
    }

    function test_record_cameras_wrap_and_ask_for_pictures() {
        var v = viewWithRecords("C_1,S_2/C_7,C_7")
        var detail = v.detailPanel
        SnapshotRetrieverPlugin.clearCalls()
        v.viewLogic.openDetail("C_1,S_2/C_7,C_7", Fx.t0)
        tryCompare(detail, "isOpened", true)
        var video = detail.videoView
        var names = []
        var order = []
        var next = video.nextButton
        for (var i = 0; i < 4; ++i) {
            order.push(detail.viewLogic.currentNodeId)
            names.push(findChild(video, "dataCameraPage").text)
            click(next)
        }
        compare(order, ["C_1", "S_2/C_7", "C_7", "C_1"])
        click(video.previousButton)
        compare(detail.viewLogic.currentNodeId, "C_1")
        click(video.previousButton)
        compare(detail.viewLogic.currentNodeId, "C_7")
        compare(findChild(video, "dataCameraPage").text, "3 / 3")
        // each camera asked under a fresh id: location, relay path, the record's time, the cover's
        // size (the stereo camera C_7 its own)
        var calls = snapshotCalls()
        compare(calls.length, 7)
        var keys = calls.map(function (c) { return c[0] })
        keys.forEach(function (k, i) { compare(keys.indexOf(k), i, "fresh " + k) })
        compare(calls[0].slice(6, 8), ["Loc1", ""])
        compare(calls[1].slice(6, 8), ["Loc9", "S_2"])
        compare(calls[2].slice(6, 8), ["Loc7", ""])
        verify(calls[0][10] !== "")
        compare(calls[2][10], "")
        // an empty answer shows the no-recording cover; an older question's answer is dropped
        var cover = video.snapshotCover
        SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", keys[5], true)
        wait(20)
        compare(cover.logic.state, "loading")
        SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", keys[6], false)
        tryCompare(cover.logic, "state", "noRecording")
        verify(findChild(cover, "dataNoRecording").visible)
        // a picture: play shows while resting on it, with the playback right
        click(video.nextButton)
        var key = snapshotCalls()[7][0]
        SnapshotRetrieverPlugin.emitLater("retrieveSnapshotResp", key, true)
        tryCompare(cover.logic, "state", "image")
        tryCompare(findChild(cover, "dataSnapshotImage"), "status", Image.Ready)
        mouseMove(cover, cover.width / 4, cover.height / 4)
        tryCompare(cover.playButton, "visible", true)
        UserManagementPlugin.permissionList = []
        mouseClick(cover.playButton)
        wait(20)
        compare(detail.viewCell.nodeID, "")
        UserManagementPlugin.permissionList = [0, 1, 2, 3]
        mouseClick(cover.playButton)
        tryCompare(detail.viewCell, "nodeID", "C_1")
        compare(detail.viewCell.startTimestamp, Fx.t0 - 2000)
        // closing the panel pauses the tile
        var ext = findChild(detail.viewCell, "viewCellExt")
        verify(ext)
        detail.hide()
        tryCompare(detail, "isOpened", false)
        verify(fm.callLog.some(function (e) { return e.item === ext && e.call === "Pause" }))
        // the cached picture goes with the cover
        SnapshotRetrieverPlugin.clearCalls()
        var last = cover.logic.snapshotId
        v.destroy()
        tryVerify(function () {
            return SnapshotRetrieverPlugin.callsOf("removeCachedSnapshot").some(function (c) { return c.args[0] === "snapshot_" + last })
        })
    }
}
