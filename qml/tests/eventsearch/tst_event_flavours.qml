import QtQuick 2.15
import QtTest 1.2
import QtQuick.Controls 1.4
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView"
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView/GeneralEventSearchView"
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView/SmartVcaSearchView"
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView/GeneralEventSearchView" as General
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView/SmartVcaSearchView" as Smart
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView/SmartVcaSearchView/SearchRules.js" as SearchRules
import "qrc:/Kesl2/js/LocalFileUrl.js" as LocalFileUrl
import "EventFlavourFixtures.js" as Fx

// The general and smart analytics event searches over the plug-in fakes: the flavours' values, the
// description rules, the criteria panel, the search, pages, table, snapshot grid, views and export.
TestCase {
    id: tc
    name: "EventFlavours"
    width: 1500
    height: 900
    visible: true
    when: windowShown

    property var state: ({})
    readonly property var fakes: ({ event: EventSearchPlugin, topology: TopologyMgtPlugin, settings: ClientSettingsPlugin })

    Component { id: generalComponent; GeneralEventSearchView { width: 1500; height: 900 } }
    Component { id: smartComponent; SmartVcaSearchView { width: 1500; height: 900 } }
    Component { id: spyComponent; SignalSpy {} }
    // a retriever that records its questions and answers when the test says
    Component {
        id: scriptedRetriever
        Item {
            property string smartSearchKey: ""
            property var calls: []
            signal snapshotRetrieved(string imageSource, var originalResolution)
            function saveSnapshot(nodeID, width, height, timestamp) {
                calls = calls.concat([{ nodeID: nodeID, width: width, height: height, timestamp: timestamp }])
            }
            function answer(source) { snapshotRetrieved(source, Qt.size(1920, 1080)) }
        }
    }

    function init() {
        ;["EventSearchPlugin", "TopologyMgtPlugin", "ClientSettingsPlugin"].forEach(function (f) { benchControl.resetFake(f) })
        benchControl.clearOpenedUrls()
        state = { rows: 0, settings: {}, exportPath: "/home/op/Event & reports" }
    }
    function install() {
        Fx.install({ event: EventSearchPlugin, topology: TopologyMgtPlugin, settings: ClientSettingsPlugin }, modelFixture, state)
    }
    function spy(target, name) { return createTemporaryObject(spyComponent, tc, { target: target, signalName: name }) }
    function makeView(flavour, props) {
        install()
        var v = createTemporaryObject(flavour === "smartVca" ? smartComponent : generalComponent, tc, props || {})
        verify(v !== null)
        v.detailPanel.slideDuration = 0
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
    // a search of `rows` results, clicked and finished
    function search(v, rows) {
        state.rows = rows
        clickItem(v.criteriaPanel.searchButton)
        tryCompare(v.viewModel, "state", "done")
    }
    function rowCentre(t, row) { return t.titleHeight + row * t.rowHeight + t.rowHeight / 2 }

    // ---- the flavours ----

    function test_flavours_data() {
        return [
            { tag: "general", flavour: "general", getter: "getGeneralDeviceModel", setter: "setGeneralEventSearchChartVisibility",
              setting: "general", report: "General event", table: 4, types: [
                ["MO", "Motion detection"], ["DI", "Camera DI"], ["PIR", "PIR (Passive infrared)"],
                ["Tampering", "Tampering detection"], ["Temperature", "Temperature"], ["VSig", "Video Server"],
                ["IR", "IR (infrared)"], ["PPTZTrigger", "PPTZ"], ["SmartSD", "Smart SD card"],
                ["AudioDetection", "Audio detection"], ["ShockDetection", "Shock detection"]] },
            { tag: "smart analytics", flavour: "smartVca", getter: "getSmartVCADeviceModel",
              setter: "setSmartVcaEventSearchChartVisibility", setting: "smartVca", report: "Smart VCA event", table: 5, types: [
                ["LineDetection", "Line crossing detection"], ["FieldDetection", "Intrusion detection"],
                ["Loitering", "Loitering detection"], ["FaceDetection", "Face detection"],
                ["MissingObject", "Missing object detection"], ["AbandonObject", "Unattended object detection"],
                ["CrowdDetection", "Crowd detection"]] }
        ]
    }
    function test_flavours(data) {
        var v = makeView(data.flavour)
        var vm = v.viewModel
        compare(vm.eventTypes.map(function (t) { return [t.id, t.name] }), data.types)
        compare(TopologyMgtPlugin.callsOf(data.getter).length, 1)
        compare(TopologyMgtPlugin.callsOf(data.getter)[0].args[0], v, "the view owns its device tree")
        compare(vm.resultTableType, data.table)
        compare(v.resultPanel.table.type, data.table)
        compare(v.resultPanel.statePanel.type, data.table)
        // the event type box lists them all, every one selected
        var box = v.criteriaPanel.eventTypeBox
        compare(box.modelCount, data.types.length)
        compare(vm.eventTypeIdList, data.types.map(function (t) { return t[0] }))
        compare(box.txtInfo.text, "All events")
        // a result's event type reads as its label
        compare(v.resultLogic.getDisplayText("eventType", data.types[1][0]), data.types[1][1])
        compare(v.resultLogic.getDisplayText(ModelRoles.eventType, "unknown"), "unknown")
        // the picture view goes to the flavour's setting; the report carries its name
        clickItem(v.titlePanel.chartButton)
        compare(ClientSettingsPlugin.callsOf(data.setter).map(function (c) { return c.args }), [[true]])
        compare(state.settings[data.setting], true)
        search(v, 3)
        clickItem(part(v, "exportButton"))
        compare(EventSearchPlugin.callsOf("exportToCsv").map(function (c) { return c.args }),
                [["/home/op/Event & reports", [257, 258, 259, 260, 271], data.report]])
    }

    // Each flavour names the roles of its result rows, and they are the tab's numbers.
    function test_result_roles_data() {
        return [{ tag: "general", roles: General.ResultModelRole }, { tag: "smart analytics", roles: Smart.ResultModelRole }]
    }
    function test_result_roles(data) {
        var want = { stationName: 257, deviceName: 258, eventType: 259, time: 260, description: 271 }
        Fx.tabRoleNames.forEach(function (k) {
            compare(data.roles[k], want[k], k)
            if (want[k] !== undefined)
                compare(data.roles[k], ModelRoles[k], k)
        })
    }

    // ---- description rules ----

    function test_rules_data() {
        return [
            { tag: "dot escaped", criteria: [["a.b"]], rules: [".*(a\\.b).*"] },
            { tag: "blank and its encoded form", criteria: [["x y"]], rules: [".*(x y|x%20y).*"] },
            { tag: "two tags", criteria: [["a", "b"]], rules: [".*(a|b).*"] },
            { tag: "non-ASCII", criteria: [["é"]], rules: [".*(é|%C3%A9).*"] },
            { tag: "encoded form escaped too", criteria: [["x (y"]], rules: [".*(x \\(y|x%20\\(y).*"] },
            { tag: "every special character", criteria: [["-/\\^$*+?.()|[]{}"]],
              rules: [".*(\\-\\/\\\\\\^\\$\\*\\+\\?\\.\\(\\)\\|\\[\\]\\{\\}|\\-%2F%5C%5E%24\\*%2B%3F\\.\\(\\)%7C%5B%5D%7B%7D).*"] },
            { tag: "criteria without tags left out", criteria: [[], ["a"], []], rules: [".*(a).*"] },
            { tag: "no criteria with tags", criteria: [[], []], rules: [] },
            { tag: "three criteria", criteria: [["a"], ["b c"], ["d"]], rules: [".*(a).*", ".*(b c|b%20c).*", ".*(d).*"] }
        ]
    }
    function test_rules(data) {
        var made = SearchRules.toRules(data.criteria.map(function (tags) { return { type: "Description", tags: tags } }))
        compare(made.map(function (r) { return r.tagList }), data.rules)
        made.forEach(function (r) { compare(r.type, "Description") })
        // through the view model's criteria rows as well
        var v = makeView("general")
        var vm = v.viewModel
        for (var i = 0; i < data.criteria.length; ++i) {
            if (i > 0)
                verify(vm.addNewRule("Description", []))
            verify(vm.updateRule(i, "Description", data.criteria[i]))
        }
        compare(vm.rules(), made)
    }

    // Patterns of 500 seeded random tags all compile and match the tag and its encoded text.
    function test_rules_of_random_tags_compile_and_match() {
        var tags = Fx.randomTags(20261215, 500)
        var encodedDiffers = 0
        for (var i = 0; i < tags.length; ++i) {
            var rule = SearchRules.toRules([{ type: "Description", tags: [tags[i]] }])[0]
            var re = null
            try {
                re = new RegExp("^" + rule.tagList + "$")
            } catch (e) {
                fail("tag " + JSON.stringify(tags[i]) + " gives " + rule.tagList + ": " + e)
            }
            verify(re.test("before " + tags[i] + " after"), JSON.stringify(tags[i]) + " " + rule.tagList)
            var encoded = SearchRules.encode(tags[i])
            verify(encoded !== "", JSON.stringify(tags[i]))
            if (encoded !== tags[i])
                ++encodedDiffers
            verify(re.test(encoded), "encoded " + encoded + " " + rule.tagList)
            // a tag's dots match dots only
            if (tags[i].indexOf(".") >= 0)
                verify(!re.test(tags[i].replace(/\./g, "Q")) || tags[i].replace(/\./g, "Q").indexOf(tags[i]) >= 0,
                       "dot of " + JSON.stringify(tags[i]))
        }
        verify(encodedDiffers > 100, "the tags exercise the encoded form: " + encodedDiffers)
        // a lone half of a surrogate pair has no encoded form: the tag alone
        compare(SearchRules.pattern(["a\ud800"]), ".*(a\ud800).*")
    }

    // ---- criteria panel ----

    function treeRowEnabled(v, id) {
        var tree = v.criteriaPanel.stationSelection.tree
        return tree.canSelect(tree.findModelIndexByTreeId(id))
    }

    function test_devices_at_start() {
        var v = makeView("general")
        var sel = v.criteriaPanel.stationSelection
        compare(sel.selectedIds().sort(), Fx.searchable.slice().sort())
        compare(v.viewModel.stationIdList.slice().sort(), Fx.searchable.slice().sort())
        ;[["R", true], ["C_1", true], ["C_3", false], ["C_4", false], ["S_1/C_1", true]].forEach(function (c) {
            compare(treeRowEnabled(v, c[0]), c[1], c[0])
        })
        compare(sel.tree.selectionModel.getSelectionType("R"), 3, "the root is partly checked")
        compare(sel.tree.selectionModel.getSelectionType("S_1"), 1, "a station of searchable devices is checked")
        verify(!sel.notFoundShown)
        // the unmarked box stays unchecked when clicked
        var tree = sel.tree
        tree.selectOne(tree.findModelIndexByTreeId("C_3"))
        verify(sel.selectedIds().indexOf("C_3") < 0)
    }

    // Devices the plug-in lists after the view was made come in checked; once the user chose, not.
    function test_devices_listed_later_data() {
        return [{ tag: "untouched", choose: false, checked: Fx.searchable }, { tag: "after a choice", choose: true, checked: [] }]
    }
    function test_devices_listed_later(data) {
        state.emptyTree = true
        var v = makeView("general")
        var sel = v.criteriaPanel.stationSelection
        verify(sel.notFoundShown)
        if (data.choose)
            clickItem(part(sel, "selectAllDevices"))
        verify(modelFixture.refill(state.tree, Fx.devices()))
        tryCompare(sel, "notFoundShown", false)
        wait(0)
        compare(sel.selectedIds().sort(), data.checked.slice().sort())
        tryVerify(function () { return v.viewModel.stationIdList.length === data.checked.length })
        compare(v.viewModel.stationIdList.slice().sort(), data.checked.slice().sort())
    }

    function test_filter_keeps_the_selection() {
        var v = makeView("general")
        var sel = v.criteriaPanel.stationSelection
        var tree = sel.tree
        tree.unselectAll(tree.findModelIndexByTreeId("C_2"))
        var before = sel.selectedIds().slice().sort()
        verify(before.indexOf("C_2") < 0 && before.indexOf("C_1") >= 0)
        sel.filterBox.text = "Garage"
        tryCompare(sel, "notFoundShown", false)
        verify(tree.findModelIndexByTreeId("C_1") === null, "the filter hides Front door")
        compare(sel.selectedIds().slice().sort(), before)
        compare(v.viewModel.stationIdList.slice().sort(), before)
        sel.filterBox.text = ""
        compare(sel.selectedIds().slice().sort(), before)
        var idx = tree.findModelIndexByTreeId("C_1")
        compare(tree.selectionModel.getSelectionType("C_1"), 1, "Front door is checked again")
        compare(tree.selectionModel.getSelectionType("C_2"), 2)
    }

    function test_not_found_picture_data() {
        return [
            { tag: "filter that finds nothing", empty: false, filter: "no such device", shown: true },
            { tag: "filter that finds a device", empty: false, filter: "Yard", shown: false },
            { tag: "tree empty from the start", empty: true, filter: "", shown: true }
        ]
    }
    function test_not_found_picture(data) {
        state.emptyTree = data.empty
        var v = makeView("general")
        var sel = v.criteriaPanel.stationSelection
        sel.filterBox.text = data.filter
        tryCompare(sel, "notFoundShown", data.shown)
        var picture = part(sel, "deviceNotFound")
        var centre = picture.mapToItem(sel.tree, picture.width / 2, picture.height / 2)
        fuzzyCompare(centre.x, sel.tree.width / 2, 1)
        fuzzyCompare(centre.y, sel.tree.height / 2, 1)
    }

    function test_divider_stays_between_a_quarter_and_three_quarters_data() {
        return [{ tag: "up", dy: -800, share: 0.25 }, { tag: "down", dy: 800, share: 0.75 }, { tag: "a little", dy: 30 }]
    }
    function test_divider_stays_between_a_quarter_and_three_quarters(data) {
        var v = makeView("general")
        var panel = v.criteriaPanel
        var divider = panel.divider
        var y0 = divider.y
        mouseDrag(divider, 50, 3, 0, data.dy)
        if (data.share !== undefined)
            fuzzyCompare(divider.y, panel.height * data.share, 1)
        else
            fuzzyCompare(divider.y, y0 + data.dy, 12)
    }

    function test_event_types_need_one() {
        var v = makeView("general")
        var panel = v.criteriaPanel
        var box = panel.eventTypeBox
        box.opened = true
        box.unselectAllItem()
        compare(v.viewModel.eventTypeIdList, [])
        verify(!part(panel, "noEventTypeWarning").visible)
        box.opened = false
        verify(part(panel, "noEventTypeWarning").visible)
        compare(part(panel, "noEventTypeWarning").text, "Select at least one trigger")
        box.selectItmesByIdx([2])
        verify(!part(panel, "noEventTypeWarning").visible)
        compare(v.viewModel.eventTypeIdList, ["PIR"])
    }

    function test_criteria_rows() {
        var v = makeView("general")
        var criteria = v.criteriaPanel.criteria
        compare(criteria.rows.count, 1)
        verify(!criteria.rows.itemAt(0).removeButton.visible, "the first row has no remove button")
        compare(criteria.rows.itemAt(0).typeBox.txtInfo.text, "Description")
        clickItem(criteria.addButton)
        clickItem(criteria.addButton)
        compare(criteria.rows.count, 3)
        verify(!criteria.addButton.visible, "no fourth criterion")
        verify(!v.viewModel.addNewRule("Description", ["x"]))
        verify(criteria.rows.itemAt(1).removeButton.visible && criteria.rows.itemAt(2).removeButton.visible)
        // the tags of the rows stay with their rows when one goes
        criteria.rows.itemAt(1).tagBox.setTagList(["one"])
        criteria.rows.itemAt(2).tagBox.setTagList(["two"])
        benchControl.waitForFrame(criteria)
        clickItem(criteria.rows.itemAt(1).removeButton)
        compare(criteria.rows.count, 2)
        verify(criteria.addButton.visible)
        compare(criteria.rows.itemAt(1).tagBox.getTagList(), ["two"])
        compare(v.viewModel.tagsAt(1), ["two"])
        verify(!v.viewModel.removeRule(0), "the first criterion stays")
    }

    function test_fourth_tag_cannot_be_typed() {
        var v = makeView("general")
        var box = v.criteriaPanel.criteria.rows.itemAt(0).tagBox
        box.setTagList(["a", "b", "c"])
        box.focusToLastTagInputBox()
        tryVerify(function () { return box.entryAt(box.count - 1).inputActiveFocus })
        keyClick("d")
        keyClick(Qt.Key_Return)
        compare(box.getTagList(), ["a", "b", "c"])
        v.criteriaPanel.criteria.commit()
        compare(v.viewModel.tagsAt(0), ["a", "b", "c"])
        verify(v.viewModel.updateRule(0, "Description", ["1", "2", "3", "4"]))
        compare(v.viewModel.tagsAt(0), ["1", "2", "3"])
    }

    // ---- search ----

    function test_search_button_enabled_data() {
        return [
            { tag: "all valid", time: true, devices: true, types: true, enabled: true },
            { tag: "time invalid", time: false, devices: true, types: true, enabled: false },
            { tag: "no device", time: true, devices: false, types: true, enabled: false },
            { tag: "no event type", time: true, devices: true, types: false, enabled: false }
        ]
    }
    function test_search_button_enabled(data) {
        var v = makeView("general")
        var panel = v.criteriaPanel
        if (!data.devices)
            panel.stationSelection.unselectEverything()
        if (!data.types)
            panel.eventTypeBox.unselectAllItem()
        if (!data.time)
            v.viewModel.isTimeValid = false
        compare(v.viewModel.allCriteriaValid, data.enabled)
        compare(panel.searchButton.enabled, data.enabled)
        mouseClick(panel.searchButton, 10, 10)
        compare(EventSearchPlugin.callsOf("queryEvent").length, data.enabled ? 1 : 0)
    }

    function test_search() {
        verify(zoneClock.use("UTC"))
        var v = makeView("general")
        var vm = v.viewModel
        var filter = v.criteriaPanel.timeFilter
        filter.getNow = function () { return new Date(Date.UTC(2026, 11, 14, 12, 0, 0)) }
        v.criteriaPanel.stationSelection.tree.unselectAll(v.criteriaPanel.stationSelection.tree.findModelIndexByTreeId("S_1"))
        v.criteriaPanel.eventTypeBox.dropList.setSelectIDList(["MO", "DI"])
        v.criteriaPanel.criteria.rows.itemAt(0).tagBox.setTagList(["x y"])
        // a finished search on page 2 with a row chosen
        search(v, 120)
        vm.switchToPage(2)
        vm.selectRow(3)
        var states = []
        vm.stateChanged.connect(function () { states.push(vm.state) })
        state.rows = 7
        clickItem(v.criteriaPanel.searchButton)
        compare(states, ["init", "searching"])
        compare(vm.searchResults, 0)
        compare([vm.selectedRow, vm.selectedPage], [-1, -1])
        compare(vm.currentPage, 1)
        var call = EventSearchPlugin.callsOf("queryEvent")[1].args
        compare(call[0].slice().sort(), ["C_1", "C_2"])
        compare(call[1], filter.getStartTimestamp())
        compare(call[2], filter.getEndTimestamp())
        verify(call[1] > 0)
        compare(call[2] - call[1], 86400000, "the last 24 hours")
        compare(call[3], ["MO", "DI"])
        compare(call[4], [{ type: "Description", tagList: ".*(x y|x%20y).*" }])
        compare([vm.startDateTime, vm.endDateTime], [call[1], call[2]])
        var panel = v.titlePanel.searchingPanel
        compare(panel.maxSearchCount, 5000)
        verify(panel.searching)
        tryCompare(vm, "state", "done")
        compare(states, ["init", "searching", "done"])
        compare(vm.searchResults, 7)
        compare(panel.state, "finished")
        compare(panel.resultText, "7 results")
    }

    function test_state_panel_data() {
        return [
            { tag: "before a search", search: false, rows: 0, state: "standby" },
            { tag: "results", search: true, rows: 4, state: "done" },
            { tag: "nothing found", search: true, rows: 0, state: "notFound" }
        ]
    }
    function test_state_panel(data) {
        var v = makeView("smartVca")
        if (data.search)
            search(v, data.rows)
        compare(v.resultPanel.statePanel.state, data.state)
        compare(v.resultPanel.statePanel.visible, data.state !== "done")
        compare(v.resultPanel.table.visible, data.state === "done")
    }

    function test_destroying_the_view_clears_the_results() {
        var v = makeView("general")
        search(v, 3)
        compare(EventSearchPlugin.callsOf("clearModel").length, 0)
        v.destroy()
        tryVerify(function () { return EventSearchPlugin.callsOf("clearModel").length === 1 })
    }

    // ---- pages, table and grid ----

    function test_pages_keep_the_chosen_row_data() {
        return [{ tag: "table", chart: false }, { tag: "grid", chart: true }]
    }
    function test_pages_keep_the_chosen_row(data) {
        state.settings.general = data.chart
        var v = makeView("general")
        var vm = v.viewModel
        search(v, 120)
        compare(vm.totalPage, 3)
        var pages = v.resultPanel.pageSwitcher
        compare(pages.totalPage, 3)
        verify(pages.visible)
        clickItem(part(pages, "pageNext"))
        compare(vm.currentPage, 2)
        var results = v.resultPanel
        if (data.chart) {
            var grid = results.grid
            tryVerify(function () { return grid.cellAt(3) !== null })
            clickItem(grid.cellAt(3))
        } else {
            mouseClick(results.table, 60, rowCentre(results.table, 3))
        }
        compare([vm.selectedRow, vm.selectedPage], [3, 2])
        compare(v.detailPanel.viewModel.description, "Event 53")
        clickItem(part(pages, "pagePrevious"))
        compare(vm.currentPage, 1)
        tryCompare(data.chart ? results.grid : results.table, data.chart ? "currentIndex" : "currentRow", -1)
        clickItem(part(pages, "pageNext"))
        tryCompare(data.chart ? results.grid : results.table, data.chart ? "currentIndex" : "currentRow", 3)
        compare(vm.getSelectedRow(2), 3)
        compare(vm.getSelectedRow(1), -1)
        clickItem(part(pages, "pageNext"))
        compare(vm.currentPage, 3)
        compare(EventSearchPlugin.returns.getPageModel !== undefined, true)
        compare(results.model.rowCount(), 20)
    }

    function test_table() {
        var v = makeView("general")
        state.typeIds = ["MO", "AudioDetection"]
        search(v, 5)
        var table = v.resultPanel.table
        var titles = [], roles = []
        for (var c = 0; c < table.columnCount; ++c) {
            titles.push(table.getColumn(c).title)
            roles.push(table.getColumn(c).role)
        }
        compare(titles, ["Station", "Device", "Event type", "Time", "Description"])
        compare(roles, ["stationName", "deviceName", "eventType", "time", "description"])
        compare(table.selectionMode, SelectionMode.ExtendedSelection)
        // each column as wide as its longest value or its (larger) title, and a margin
        tryVerify(function () { return table.getColumn(2).width !== 150 })
        var longest = ["Station 0", "Camera 0", "Motion detection", "2026-12-13 10:00:00", "Event 0"]
        for (var k = 0; k < longest.length; ++k) {
            metrics.text = longest[k]
            titleMetrics.text = titles[k]
            fuzzyCompare(table.getColumn(k).width, Math.ceil(Math.max(metrics.advanceWidth, titleMetrics.advanceWidth)) + 30, 1,
                         titles[k])
        }
        verify(table.getColumn(4).width > table.getColumn(1).width, "the title \"Description\" sets its column")
        var detail = v.detailPanel
        mouseClick(table, 60, rowCentre(table, 1))
        compare(detail.viewModel.description, "Event 1")
        compare(detail.isOpened, false)
        mouseDoubleClickSequence(table, 60, rowCentre(table, 4))
        compare(detail.viewModel.description, "Event 4")
        tryCompare(detail, "isOpened", true)
        compare(v.viewModel.selectedRow, 4)
    }
    TextMetrics { id: metrics; font.family: "Arial"; font.pixelSize: 14 }
    TextMetrics { id: titleMetrics; font.family: "Arial"; font.pixelSize: 16 }

    function gridWithRetrievers(rows) {
        state.settings.general = true
        var v = makeView("general")
        v.resultPanel.retrieverComponent = scriptedRetriever
        search(v, rows)
        return v
    }

    function test_grid_cells_data() {
        return [
            { tag: "wide", width: 1500, height: 900 },
            { tag: "tall", width: 1000, height: 1400 },
            { tag: "narrow", width: 700, height: 900 }
        ]
    }
    function test_grid_cells(data) {
        var v = gridWithRetrievers(10)
        v.width = data.width
        v.height = data.height
        var grid = v.resultPanel.grid
        verify(grid.visible)
        verify(grid.columns >= 4)
        compare(grid.cellWidth, Math.floor(grid.width / grid.columns))
        fuzzyCompare(grid.pictureHeight, (grid.cellWidth - 5) * 9 / 16, 0.5)
        compare(grid.cellHeight, grid.pictureHeight + 5 + 120)
        if (grid.width / 16 < grid.height / 9)
            compare(grid.columns, 4)
        tryVerify(function () { return grid.cellAt(0) !== null })
        var cell = grid.cellAt(0)
        compare(Fx.find(cell, "cellTitle").text, "Motion detection")
        compare(Fx.find(cell, "cellDescription").text, "Event 0")
        compare(Fx.find(cell, "cellTime").text, "2026-12-13 10:00:00")
        compare(Fx.find(cell, "cellStationDevice").text, "Station 0 - Camera 0")
    }

    function test_grid_snapshots() {
        var v = gridWithRetrievers(8)
        var results = v.resultPanel
        var grid = results.grid
        var queue = results.snapshotRetriever
        compare(grid.askDelay, 1000)
        tryVerify(function () { return grid.cellAt(7) !== null })
        var cells = []
        for (var i = 0; i < 8; ++i)
            cells.push(grid.cellAt(i))
        verify(cells.every(function (c) { return c.queryId === -1 }), "nothing asked before a second")
        verify(cells.every(function (c) { return Fx.find(c, "cellLoading").visible }))
        tryVerify(function () { return cells.every(function (c) { return c.queryId > 0 }) }, 3000)
        // devices cycle through four: the same device and time is the same id, every cell its own here
        var ids = cells.map(function (c) { return c.queryId })
        compare(ids.filter(function (id, k) { return ids.indexOf(id) === k }).length, 8)
        compare(v.resultLogic.queryIdOf("C_1", 1765620000000), ids[0])
        // the first three went out, one to each retriever, in order; the others wait
        var rs = queue.retrievers
        compare(rs.length, 3)
        tryCompare(queue, "queueLength", 5)
        verify(!queue.timerRunning, "every retriever busy: the timer waits")
        compare(rs.map(function (r) { return r.calls.length }), [1, 1, 1])
        compare(rs.map(function (r) { return r.calls[0].timestamp }), [cells[0].timestamp, cells[1].timestamp, cells[2].timestamp])
        compare(rs[0].calls[0].nodeID, "C_1")
        compare(rs[0].calls[0].height, grid.pictureHeight)
        // answers in reverse order reach only their own cells
        rs[2].answer(Qt.resolvedUrl("qrc:/Kesl2/Common/Table/ResultTableViewer/img/illustration_result_standby_event.svg"))
        verify(cells[2].answered && cells[2].imageSource !== "")
        verify(!cells[0].answered && !cells[1].answered)
        rs[1].answer("")
        verify(cells[1].answered)
        verify(Fx.find(cells[1], "cellNoImage").visible)
        verify(!Fx.find(cells[1], "cellLoading").visible)
        verify(!Fx.find(cells[2], "cellNoImage").visible)
        // the freed retrievers take the next requests first in, first out
        tryCompare(queue, "queueLength", 3)
        compare([rs[1].calls[1].timestamp, rs[2].calls[1].timestamp], [cells[3].timestamp, cells[4].timestamp])
        compare(rs[0].calls.length, 1)
        rs[0].answer("")
        rs[1].answer("")
        rs[2].answer("")
        tryCompare(queue, "queueLength", 0)
        tryCompare(queue, "timerRunning", false)
        ;[0, 1, 2].forEach(function (k) { rs[k].answer("") })
        tryVerify(function () { return cells.every(function (c) { return c.answered }) })
        compare(queue.queueLength, 0)
        verify(!queue.timerRunning)
    }

    function test_list_and_picture_views() {
        var v = makeView("general")
        search(v, 3)
        var results = v.resultPanel
        verify(results.table.visible && !results.grid.visible)
        clickItem(v.titlePanel.chartButton)
        verify(!results.table.visible && results.grid.visible)
        compare(state.settings.general, true)
        var w = makeView("general")
        verify(w.viewModel.isChartViewDisplayed, "a new view starts in the stored mode")
        clickItem(w.titlePanel.listButton)
        compare(state.settings.general, false)
        verify(!w.viewModel.isChartViewDisplayed)
        verify(v.viewModel.isChartViewDisplayed, "the other view keeps its mode")
    }

    function test_export_data() {
        return [
            { tag: "success", ok: true, status: "3", folder: true, failed: false },
            { tag: "failure", ok: false, status: "4", folder: false, failed: true }
        ]
    }
    function test_export(data) {
        var v = makeView("general")
        var button = part(v, "exportButton")
        verify(!button.enabled, "nothing to export before a search")
        search(v, 3)
        verify(button.enabled)
        var exporter = v.titlePanel.exportButton
        exporter.doneAnimationDuration = 1
        state.exportOk = data.ok
        clickItem(button)
        compare(EventSearchPlugin.callsOf("exportToCsv").length, 1)
        compare(v.viewModel.exportProgress, "0")
        tryCompare(exporter, "exportStatus", data.status)
        compare(part(v, "exportFolderButton").visible, data.folder)
        compare(part(v, "exportFailed").visible, data.failed)
        if (data.ok) {
            clickItem(part(v, "exportFolderButton"))
            compare(LocalFileUrl.fromPath("/home/op/Event & reports"), "file:///home/op/Event%20%26%20reports")
            // (as the harness records it: the blanks decoded, the ampersand kept encoded)
            compare(benchControl.openedUrls(), ["file:///home/op/Event %26 reports"])
        }
        // another export runs again (a moment later: not the second click of a double click)
        wait(Qt.styleHints.mouseDoubleClickInterval + 50)
        clickItem(button)
        compare(EventSearchPlugin.callsOf("exportToCsv").length, 2)
        tryCompare(exporter, "exportStatus", data.status)
    }

    // A search that found nothing leaves nothing to export.
    function test_no_export_without_results() {
        var v = makeView("smartVca")
        search(v, 0)
        verify(!part(v, "exportButton").enabled)
    }
}
