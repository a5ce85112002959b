import QtQuick 2.15
import QtQuick.Controls 1.4
import QtTest 1.2
import "qrc:/Kesl2/Common/Table/ResultTableViewer"
import "qrc:/Kesl2/Common/Table/DeviceTableViewer"
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView"
import "ResultTableFixtures.js" as Fx

// The result table over event rows of the fixture: what the view's logic makes of the cells,
// clicks, the selected rows' frames, hovering, the header's sort arrow and splitters, the scroll
// bar's share of a row; and the state panel over an empty result.
TestCase {
    id: tc
    name: "ResultTable"
    width: 700
    height: 500
    visible: true
    when: windowShown

    Component {
        id: tableComponent
        ResultTableViewer {
            width: 640
            height: 400
            TableViewColumn { role: "stationName"; title: "Station"; width: 150 }
            TableViewColumn { role: "deviceName"; title: "Device"; width: 150 }
            TableViewColumn { role: "description"; title: "Description"; width: 200 }
            TableViewColumn { role: "seqNum"; title: "Sequence"; width: 100 }
        }
    }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: panelComponent; StatePanel { width: 400; height: 300 } }

    function makeTable(props, rows, withPicture) {
        var t = createTemporaryObject(tableComponent, tc, props || {})
        verify(t !== null)
        t.model = modelFixture.build(Fx.events(rows === undefined ? 6 : rows, withPicture))
        verify(t.model !== null)
        benchControl.waitForFrame(t)
        return t
    }
    function spy(t, name) { return createTemporaryObject(spyComponent, tc, { target: t, signalName: name }) }
    function rowCentre(t, row) { return t.titleHeight + row * t.rowHeight + t.rowHeight / 2 }

    function test_enum_values_data() {
        return [
            { tag: "ResultTableType", object: ResultTableType, values: { dataBrennix: 1, log: 2, alarmSearch: 3,
                eventSearch: 4, smartVcaEventSearch: 5, trendMicroEventSearch: 6 } },
            { tag: "EventSearchType", object: EventSearchType, values: { general: 0, smartVca: 1, trendMicro: 2 } },
            { tag: "ModelRoles", object: ModelRoles, values: { stationName: 257, deviceName: 258, eventType: 259,
                time: 260, messageType: 261, seqNum: 262, ruleId: 263, peerIPAddress: 264, deviceIPAddress: 265,
                originatorIPAddress: 266, direction: 267, deviceRole: 268, domainPeerAndPortPath: 269,
                peerIPAndServerPort: 270, description: 271, deviceID: 272, timestamp: 274 } }
        ]
    }
    function test_enum_values(data) {
        for (var k in data.values)
            compare(data.object[k], data.values[k], k)
    }

    // The fixture's event model, standing for the plug-in's, answers each ModelRoles number with
    // the field of that name.
    function test_model_roles_match_the_event_model() {
        var record = { stationName: "S", deviceName: "D", eventType: 3, time: "t", messageType: "m", seqNum: 9,
                       ruleId: "r", peerIPAddress: "1.1.1.1", deviceIPAddress: "2.2.2.2",
                       originatorIPAddress: "3.3.3.3", direction: "in", deviceRole: "cam",
                       domainPeerAndPortPath: "p", peerIPAndServerPort: "1.1.1.1:80", description: "d",
                       deviceID: "C_1", timestamp: 1765620000000 }
        var model = modelFixture.build({ kind: "searchEvent", items: [record] })
        var index = model.index(0, 0)
        for (var name in record)
            compare(model.data(index, ModelRoles[name]), record[name], name)
        compare(model.data(index, 273), undefined)
    }

    function test_cells_data() {
        return [
            { tag: "three functions", logic: Fx.fullLogic([2]), row: 0, col: 1, text: "deviceName:Camera 0", highlighted: false },
            { tag: "highlighted row", logic: Fx.fullLogic([2]), row: 2, col: 0, text: "stationName:Station 2", highlighted: true },
            { tag: "picture value", logic: Fx.fullLogic([]), row: 1, col: 2, image: true, highlighted: false },
            { tag: "no getDisplayText", logic: { isImage: function () { return false } }, row: 0, col: 1, text: "", highlighted: false },
            { tag: "no logic", logic: null, row: 0, col: 1, text: "", highlighted: false },
            { tag: "no value", logic: Fx.fullLogic([0]), row: 0, col: 3, text: "", highlighted: true },
            { tag: "logic answers nothing", logic: { getDisplayText: function () { } }, row: 0, col: 0, text: "", highlighted: false }
        ]
    }
    function test_cells(data) {
        var t = makeTable({ logic: data.logic }, 6, function (i) { return i === 1 })
        var text = Fx.cellText(t, data.row, data.col)
        var image = Fx.cellImage(t, data.row, data.col)
        verify(text !== null && image !== null)
        if (data.image) {
            verify(image.visible)
            verify(!text.visible)
            compare(String(image.source), Fx.picture)
            compare(image.fillMode, Image.PreserveAspectFit)
            compare(image.horizontalAlignment, Image.AlignLeft)
            tryCompare(image, "status", Image.Ready)
            verify(image.paintedWidth < image.width, "the picture keeps its aspect and stays left")
            return
        }
        verify(!image.visible)
        compare(text.text, data.text)
        compare(text.x, 15)
        compare(Qt.colorEqual(text.color, "#f0c210"), data.highlighted, "highlight colour " + text.color)
    }

    function test_long_text_is_one_line_elided_right() {
        var wordy = { getDisplayText: function (role, value) { return "a long description line that goes on and on " + value } }
        var t = makeTable({ logic: wordy })
        var text = Fx.cellText(t, 0, 1)
        compare(text.elide, Text.ElideRight)
        compare(text.maximumLineCount, 1)
        verify(text.truncated)
        compare(text.lineCount, 1)
    }

    // A cell's text and a title are drawn from the font's own glyphs, as the base table's default
    // cells are: a software renderer drew the scalable glyphs at about twice the cost of each page.
    function test_texts_drawn_from_the_fonts_glyphs_data() {
        return [
            { tag: "cell", text: function (t) { return Fx.cellText(t, 0, 1) } },
            { tag: "title", text: function (t) { return titleText(t, 1) } }
        ]
    }
    function test_texts_drawn_from_the_fonts_glyphs(data) {
        var t = makeTable({ logic: Fx.fullLogic([]) })
        var text = data.text(t)
        verify(text !== null && text.text !== "", "a text shows")
        compare(text.renderType, Text.NativeRendering)
    }

    // The logic's answers are asked again when the view says they changed.
    function test_refresh_asks_the_logic_again() {
        var marked = []
        var logic = Fx.fullLogic(marked)
        var t = makeTable({ logic: logic })
        var text = Fx.cellText(t, 3, 0)
        verify(!Qt.colorEqual(text.color, "#f0c210"))
        marked.push(3)
        t.refresh()
        verify(Qt.colorEqual(text.color, "#f0c210"))
    }

    function test_clicks() {
        var t = makeTable({ logic: Fx.fullLogic() })
        var clicked = spy(t, "rowClicked"), doubled = spy(t, "rowDoubleClicked")
        compare(t.currentRow, -1, "a new result has no current row")
        mouseClick(t, 60, rowCentre(t, 2))
        compare(t.currentRow, 2)
        compare(clicked.count, 1)
        compare(clicked.signalArguments[0][0], 2)
        mouseDoubleClickSequence(t, 60, rowCentre(t, 4))
        compare(doubled.count, 1)
        compare(doubled.signalArguments[0][0], 4)
        compare(t.currentRow, 4)
    }

    function framedRows(t) {
        var out = []
        for (var r = 0; r < t.rowCount; ++r)
            if (Fx.rowPart(t, r, "resultRowFrame").visible)
                out.push(r)
        return out
    }

    function test_selected_row_frames() {
        var chosen = [1, 4]
        var vm = { isSelected: function (row) { return chosen.indexOf(row) >= 0 } }
        var t = makeTable({ logic: Fx.fullLogic(), viewModel: vm })
        compare(framedRows(t), [1, 4])
        // clicking makes a row current; the view model, not the current row, says what is framed
        mouseClick(t, 60, rowCentre(t, 2))
        compare(t.currentRow, 2)
        compare(framedRows(t), [1, 4])
        chosen.push(2)
        t.refresh()
        compare(framedRows(t), [1, 2, 4])
        // without a view model the current row is framed
        t.viewModel = null
        compare(framedRows(t), [2])
        mouseClick(t, 60, rowCentre(t, 5))
        compare(framedRows(t), [5])
        var frame = Fx.rowPart(t, 5, "resultRowFrame")
        var area = Fx.rowPart(t, 5, "resultRowArea")
        compare([frame.x, frame.y, frame.width, frame.height], [2, 2, area.width - 4, area.height - 4])
        compare(frame.border.width, 1)
        verify(Qt.colorEqual(frame.color, "transparent"))
    }

    function test_hover_cover() {
        var t = makeTable({ logic: Fx.fullLogic() })
        mouseMove(t, 60, rowCentre(t, 3))
        tryCompare(Fx.rowPart(t, 3, "resultRowHover"), "visible", true)
        verify(!Fx.rowPart(t, 2, "resultRowHover").visible)
        var cover = Fx.rowPart(t, 3, "resultRowHover")
        verify(Qt.colorEqual(cover.color, "#1affffff"), String(cover.color))
        compare([cover.x, cover.y], [2, 2])
        // the hover cover leaves clicks to the table
        var clicked = spy(t, "rowClicked")
        mouseClick(t, 60, rowCentre(t, 3))
        compare(clicked.count, 1)
        mouseMove(t, 60, rowCentre(t, 1))
        tryCompare(Fx.rowPart(t, 3, "resultRowHover"), "visible", false)
        verify(Fx.rowPart(t, 1, "resultRowHover").visible)
    }

    function title(t, col) { return t.getTitleItem(col) }
    function titleText(t, col) { return Fx.find(title(t, col), "tableTitleText") }
    function arrow(t, col) { return Fx.find(title(t, col), "tableSortArrow") }
    function spliter(t, col) { return Fx.find(title(t, col), "tableTitleSpliter") }

    function test_header_data() {
        return [
            { tag: "plain", props: {}, col: 1, arrow: true, spliters: [true, true, true, false] },
            { tag: "sort indicator off for the sorted column", props: { columnsDisableSortIndicator: [1, 3] }, col: 1,
              arrow: false, spliters: [true, true, true, false] },
            { tag: "sort indicator off elsewhere", props: { columnsDisableSortIndicator: [0] }, col: 1,
              arrow: true, spliters: [true, true, true, false] },
            { tag: "no splitters at 0 and 2", props: { columnsDisableTitleSpliter: [0, 2] }, col: 2,
              arrow: true, spliters: [false, true, false, false] }
        ]
    }
    function test_header(data) {
        var t = makeTable(data.props)
        var sorts = spy(t, "sortColumn")
        compare(t.sortingColumn, -1, "no column is sorted at start")
        for (var c = 0; c < t.columnCount; ++c) {
            verify(!arrow(t, c).visible, "arrow " + c)
            verify(!Qt.colorEqual(titleText(t, c).color, "#44a8f4"))
            compare(spliter(t, c).visible, data.spliters[c], "splitter " + c)
        }
        mouseClick(title(t, data.col))
        compare(sorts.count, 1)
        compare(t.sortingColumn, data.col)
        compare(arrow(t, data.col).visible, data.arrow)
        compare(Qt.colorEqual(titleText(t, data.col).color, "#44a8f4"), data.arrow)
        var other = (data.col + 1) % t.columnCount
        verify(!arrow(t, other).visible)
        verify(!Qt.colorEqual(titleText(t, other).color, "#44a8f4"))
        tryCompare(arrow(t, data.col), "status", data.arrow ? Image.Ready : arrow(t, data.col).status)
    }

    // Scrolled, the rows pass under the title: every title cell, the one filling the width after the
    // last column too, hides them in the search tabs' background.
    function test_title_hides_the_rows_scrolled_under_it() {
        var t = makeTable({}, 40)
        t.positionViewAtRow(20, ListView.Beginning)
        tryVerify(function () { return t.flickableItem.contentY > t.rowHeight * 10 }, 5000, "scrolled")
        var cells = []
        ;(function visit(item) {
            if (/^tableTitle-?[0-9]+$/.test(item.objectName))
                cells.push(item)
            for (var k = 0; k < item.children.length; ++k)
                visit(item.children[k])
        })(t)
        verify(cells.length >= t.columnCount, "title cells: " + cells.length)
        cells.forEach(function (c) {
            compare(c.color.a, 1, c.objectName + " opaque")
            verify(Qt.colorEqual(c.color, "#141517"), c.objectName + ": " + c.color)
        })
        var sum = cells.reduce(function (w, c) { return w + (c.visible ? c.width : 0) }, 0)
        verify(sum >= t.viewport.width - 1, "the title spans the view: " + sum)
    }

    function test_scroll_bar_narrows_rows() {
        var few = makeTable({}, 3)
        var many = makeTable({}, 40)
        compare(Fx.rowPart(few, 0, "resultRowArea").width, few.width)
        var bar = many.width - many.viewport.width
        verify(bar >= 6, "the bar shows: " + bar)
        compare(Fx.rowPart(many, 0, "resultRowArea").width, many.width - bar)
    }

    // Page Down moves a screen on, Page Up back, once the table has the focus.
    function test_paging_by_keys() {
        var t = makeTable({}, 60)
        t.forceActiveFocus()
        // the list, which pages, holds the focus even without a current row
        compare(t.currentRow, -1)
        verify(t.flickableItem.activeFocus)
        // (placed at the top once the view has laid out the new model, which a slow run may not have yet)
        tryVerify(function () { return t.flickableItem.contentY === t.flickableItem.originY - t.flickableItem.topMargin },
                  5000, "at the top: " + t.flickableItem.contentY)
        var top = t.flickableItem.contentY
        keyClick(Qt.Key_PageDown)
        tryVerify(function () { return t.flickableItem.contentY > top + t.rowHeight }, 1000, "paged down from " + top + " to " + t.flickableItem.contentY)
        keyClick(Qt.Key_PageUp)
        tryCompare(t.flickableItem, "contentY", top)
    }

    // Rows scrolled out are handed the rows scrolled in: each row on screen shows its own row's texts
    // and highlight, and a row no longer shown has no row item (a kept item shows another row).
    function test_paged_rows_show_their_own_rows() {
        var t = makeTable({ logic: Fx.fullLogic([31, 52]) }, 80)
        t.forceActiveFocus()
        var list = t.flickableItem
        // the items round each shown device cell (its own and its row's), with the row they showed
        var seen = new Map(), reused = 0
        for (var page = 0; page <= 6; ++page) {
            if (page > 0) {
                var top = list.contentY
                keyClick(Qt.Key_PageDown)
                tryVerify(function () { return list.contentY > top + 4 * t.rowHeight })
                benchControl.waitForFrame(t)
            }
            var first = Math.ceil((list.contentY - list.originY) / t.rowHeight) + 1
            for (var r = first; r < first + 6; ++r) {
                var item = t.getRowItem(r)
                verify(item !== null, "row " + r + " has its item")
                compare(item.rowIndex, r)
                var cells = Fx.visibleCells(t, "resultCell_" + r + "_1")
                compare(cells.length, 1, "one cell shows row " + r + "'s device")
                var text = Fx.find(cells[0], "resultCellText")
                compare(text.text, "deviceName:Camera " + r)
                compare(Qt.colorEqual(text.color, "#f0c210"), r === 31 || r === 52, "row " + r + "'s highlight")
                for (var a = cells[0], level = 0; a && level < 4; a = a.parent, ++level) {
                    if (seen.has(a) && seen.get(a) !== r)
                        ++reused
                    seen.set(a, r)
                }
            }
        }
        verify(reused > 0, "rows scrolled out were reused")
        compare(t.getRowItem(0), null)
    }

    // While the first screen of a fresh result shows, the rows of the next one are made (a few a
    // frame, in the list's display margin), and the margin goes back to none once they are: the
    // first Page Down makes no row.
    // The same for rows arriving in an empty result, where the key once scrolled two screens (the
    // base table's inner mouse area held the focus and handled the key twice).
    function test_a_fresh_result_makes_its_second_screen_ahead_data() {
        return [ { tag: "new model", later: false }, { tag: "rows refilling an empty model", later: true } ]
    }
    function test_a_fresh_result_makes_its_second_screen_ahead(data) {
        var t = createTemporaryObject(tableComponent, tc, { logic: Fx.fullLogic([]) })
        verify(t !== null)
        var list = t.flickableItem
        var model = modelFixture.build(Fx.events(data.later ? 0 : 200))
        t.model = model
        if (data.later)
            verify(modelFixture.refill(model, Fx.events(200)))
        benchControl.waitForFrame(t)
        t.forceActiveFocus()
        var screen = Math.ceil(list.height / t.rowHeight)
        verify(screen > 4)
        var made = function () {
            var items = new Set()
            for (var r in t._rowItems)
                items.add(t._rowItems[r])
            return items
        }
        tryVerify(function () { return made().size >= 2 * screen }, 5000, "the second screen is made")
        tryCompare(list, "displayMarginEnd", 0)
        var before = made()
        var top = list.contentY
        keyClick(Qt.Key_PageDown)
        tryVerify(function () { return list.contentY > top + 4 * t.rowHeight })
        benchControl.waitForFrame(t)
        compare(list.contentY - top, list.height, "one screen down")
        var first = Math.ceil((list.contentY - list.originY) / t.rowHeight) + 1
        made().forEach(function (item) { verify(before.has(item), "the first page made no row") })
        compare(Fx.cellText(t, first, 1).text, "deviceName:Camera " + first)
    }

    // A fresh result's rows made ahead, left at every point of their making by another result, by
    // the model emptied or refilled in place, or by no model: no error is printed. (Rows dropped half
    // made printed the errors Qt had held back for them: the base table's row reads its row item
    // before its completion sets it.)
    function test_rows_made_ahead_left_at_every_point_data() {
        return [ { tag: "another result", leave: "model" }, { tag: "emptied in place", leave: "empty" },
                 { tag: "refilled in place", leave: "refill" }, { tag: "no model", leave: "none" } ]
    }
    function test_rows_made_ahead_left_at_every_point(data) {
        var t = createTemporaryObject(tableComponent, tc, { logic: Fx.fullLogic([]) })
        verify(t !== null)
        var screen = Math.ceil(t.flickableItem.height / t.rowHeight)
        var made = function () {
            var items = new Set()
            for (var r in t._rowItems)
                items.add(t._rowItems[r])
            return items.size
        }
        // the smallest step of the making: a part of a creation between frames, or else a frame
        var step = function () {
            if (benchControl.incubating() > 0)
                benchControl.incubationStep(0)
            else
                verify(benchControl.drawNow(t))
        }
        var errors = []
        var steps = 0
        benchControl.incubateInSteps(true)
        try {
            for (;; ++steps) {
                verify(steps < 3000, "the second screen is made within " + steps + " steps")
                var model = modelFixture.build(Fx.events(40))
                t.model = model
                for (var i = 0; i < steps; ++i)
                    step()
                if (made() >= 2 * screen && benchControl.incubating() === 0)
                    break
                benchControl.clearConsole()
                if (data.leave === "model")
                    t.model = modelFixture.build(Fx.events(40))
                else if (data.leave === "none")
                    t.model = null
                else
                    verify(modelFixture.refill(model, Fx.events(data.leave === "empty" ? 0 : 40)))
                for (var k = 0; benchControl.incubating() > 0 && k < 100000; ++k)
                    benchControl.incubationStep(1)
                compare(benchControl.incubating(), 0)
                verify(benchControl.drawNow(t))
                benchControl.consoleMessages().forEach(function (m) {
                    if (/Error/.test(m))
                        errors.push("left after " + steps + " steps: " + m)
                })
                // made afresh for the next point (no row kept from this one)
                t.model = null
                verify(benchControl.drawNow(t))
            }
        } finally {
            benchControl.incubateInSteps(false)
        }
        verify(steps > 2, steps + " steps")
        compare(errors.slice(0, 5), [])
    }

    function test_device_table_shows_values() {
        var t = createTemporaryObject(Qt.createComponent("DeviceTableProbe.qml"), tc)
        verify(t !== null)
        t.model = modelFixture.build(Fx.events(3))
        benchControl.waitForFrame(t)
        compare(Fx.cellText(t, 1, 0).text, "Camera 1")
        compare(Fx.cellText(t, 2, 1).text, "C_2")
    }

    function test_state_panel_data() {
        var rows = []
        var standby = {}
        standby[ResultTableType.dataBrennix] = "illustration_result_standby_data.svg"
        standby[ResultTableType.log] = "illustration_result_standby_log.svg"
        standby[ResultTableType.alarmSearch] = "illustration_result_standby_alarm.svg"
        standby[ResultTableType.eventSearch] = "illustration_result_standby_event.svg"
        standby[ResultTableType.smartVcaEventSearch] = "illustration_result_standby_event.svg"
        standby[ResultTableType.trendMicroEventSearch] = "illustration_result_standby_devices.svg"
        for (var type = 1; type <= 6; ++type) {
            rows.push({ tag: type + " standby", type: type, state: "standby", picture: standby[type], ring: false })
            rows.push({ tag: type + " searching", type: type, state: "searching", picture: "", ring: true })
            rows.push({ tag: type + " done", type: type, state: "done", picture: "", ring: false })
            rows.push({ tag: type + " notFound", type: type, state: "notFound",
                        picture: "illustration_result_not_found.svg", ring: false })
        }
        return rows
    }
    function test_state_panel(data) {
        var p = createTemporaryObject(panelComponent, tc, { type: data.type, state: data.state })
        var picture = Fx.find(p, "statePanelPicture")
        var ring = Fx.find(p, "statePanelLoading")
        var timer = Fx.find(ring, "loadingTimer")
        compare(picture.visible, data.picture !== "")
        if (data.picture !== "") {
            compare(String(picture.source).split("/").pop(), data.picture)
            tryCompare(picture, "status", Image.Ready)
        }
        compare(ring.visible, data.ring)
        compare(timer.running, data.ring)
        compare([ring.width, ring.height], [62, 62])
    }

    // The ring runs only while it shows: hidden with its panel, it stops.
    function test_state_panel_ring_runs_only_while_shown() {
        var p = createTemporaryObject(panelComponent, tc, { state: "searching" })
        var ring = Fx.find(p, "statePanelLoading")
        var timer = Fx.find(ring, "loadingTimer")
        verify(timer.running)
        tryVerify(function () { return ring.startAngle !== 0 })
        p.visible = false
        verify(!timer.running)
        p.visible = true
        verify(timer.running)
        p.state = "done"
        verify(!timer.running)
    }
}
