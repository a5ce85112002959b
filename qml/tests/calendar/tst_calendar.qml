import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvCalendar"

// The calendar's day grid, navigation limits, selections, shifts and date texts.
TestCase {
    id: tc
    name: "Calendar"
    width: 400
    height: 400
    visible: true
    when: windowShown

    Component { id: calendarComponent; KvCalendar { x: 10; y: 10 } }
    Component { id: spyComponent; SignalSpy {} }

    function makeCalendar(props) {
        var cal = createTemporaryObject(calendarComponent, tc, props || {})
        verify(cal)
        // the grid places its cells when polished; pointer tests need them in place
        waitForItemPolished(cal.everyday)
        return cal
    }
    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function cellOf(cal, d) {
        for (var k = 0; k < 42; ++k) {
            var c = cal.currentPanelDateList[k]
            if (c !== "empty" && cal.sameDay(c, d))
                return k
        }
        return -1
    }
    function dayItem(cal, k) { return findChild(cal.everyday, "day" + k) }
    // mouseMove without a place moves to the window's corner: name the item's centre
    function moveOnto(item) { mouseMove(item, item.width / 2, item.height / 2) }

    function test_month_grid_data() {
        var rows = []
        for (var m = 0; m < 12; ++m) {
            var d = new Date(2024, 2 + m, 15)
            rows.push({ tag: Qt.formatDate(d, "yyyy-MM"), year: d.getFullYear(), month: d.getMonth() })
        }
        rows.push({ tag: "leap February", year: 2024, month: 1 })
        return rows
    }
    function test_month_grid(data) {
        var cal = makeCalendar({ current: new Date(data.year, data.month, 15) })
        var engine = cal.calendarExten
        var first = new Date(data.year, data.month, 1)
        var column = engine.dayOfWeek(first)
        var days = engine.daysInMonth(first)
        for (var k = 0; k < 42; ++k) {
            var cell = cal.currentPanelDateList[k]
            if (k < column || k >= column + days) {
                compare(cell, "empty", "cell " + k)
                continue
            }
            compare(cell.getDate(), k - column + 1, "cell " + k)
            compare(cell.getMonth(), data.month)
            // the weekday text above the column names the weekday of the dates under it
            compare(cal.weekdays.children[k % 7].text,
                    engine.getMultiligualWeek(cell.getDay() === 0 ? 7 : cell.getDay()), "cell " + k)
        }
    }

    function test_september_2024_starts_in_the_first_cell() {
        var cal = makeCalendar({ current: new Date(2024, 8, 10) })
        compare(cal.currentPanelDateList[0].getDate(), 1)
        compare(cal.currentPanelDateList[29].getDate(), 30)
        compare(cal.currentPanelDateList[30], "empty")
    }

    function test_arrows_stop_at_the_range() {
        var cal = makeCalendar({ current: new Date(2035, 11, 5), showCtrlTip: true })
        var switched = spyOn(cal, "switchMonth")
        mouseClick(findChild(cal.controlPanel, "nextArrow"))
        compare(cal.current.getMonth(), 11)
        compare(cal.current.getFullYear(), 2035)
        verify(cal.calendarTip.visible)
        compare(switched.count, 0)
        mouseClick(findChild(cal.controlPanel, "prevArrow"))
        compare(cal.current.getMonth(), 10)
        verify(!cal.calendarTip.visible)
        compare(switched.count, 1)
    }

    function test_click_click_selects_a_range() {
        var cal = makeCalendar({ current: new Date(2024, 4, 1), dragSelect: true })
        var customize = spyOn(cal, "selectCustomize")
        var aDay = spyOn(cal, "selectADay")
        mouseClick(dayItem(cal, cellOf(cal, new Date(2024, 4, 10))))
        compare(cal.customizeStartIdx, cellOf(cal, new Date(2024, 4, 10)))
        mouseClick(dayItem(cal, cellOf(cal, new Date(2024, 4, 3))))
        compare(cal.startDate, new Date(2024, 4, 3, 0, 0, 0))
        compare(cal.endDate, new Date(2024, 4, 10, 23, 59, 59))
        compare(customize.count, 1)
        compare(cal.customizeStartIdx, -1)
        aDay.clear()
        mouseClick(dayItem(cal, cellOf(cal, new Date(2024, 4, 7))))
        mouseClick(dayItem(cal, cellOf(cal, new Date(2024, 4, 7))))
        compare(aDay.count, 2)
        compare(customize.count, 1)
    }

    function test_pending_start_limits_the_reach_data() {
        return [
            { tag: "a month", compareMode: false, within: 30, beyond: 31 },
            { tag: "compared week", compareMode: true, within: 6, beyond: 7 },
        ]
    }
    function test_pending_start_limits_the_reach(data) {
        var cal = makeCalendar({ current: new Date(2024, 4, 1), dragSelect: true })
        cal.startDate = new Date(2024, 4, 1)
        cal.endDate = new Date(2024, 4, 7, 23, 59, 59)
        cal.selectedDays = 7
        cal.bCompareMode = data.compareMode
        cal.clickDay(cellOf(cal, new Date(2024, 4, 15)))
        var start = new Date(2024, 4, 15)
        verify(cal.isDayEnabled(new Date(2024, 4, 15 + data.within)))
        verify(cal.isDayEnabled(new Date(2024, 4, 15 - data.within)))
        verify(!cal.isDayEnabled(new Date(2024, 4, 15 + data.beyond)))
        verify(!cal.isDayEnabled(new Date(2024, 4, 15 - data.beyond)))
    }

    function test_shifts() {
        var cal = makeCalendar({ current: new Date(2024, 0, 1), selectedMonths: 2 })
        cal.startDate = new Date(2024, 0, 1)
        cal.endDate = new Date(2024, 1, 29, 23, 59, 59)
        verify(cal.addChosenMonth(1))
        compare(cal.startDate, new Date(2024, 1, 1, 0, 0, 0))
        compare(cal.endDate, new Date(2024, 2, 31, 23, 59, 59))

        var atMin = makeCalendar({ minDate: new Date(2024, 0, 1) })
        atMin.startDate = new Date(2024, 0, 1)
        atMin.endDate = new Date(2024, 0, 1, 23, 59, 59)
        verify(!atMin.addChosenDay(-1))
        compare(atMin.startDate, new Date(2024, 0, 1))
        verify(atMin.addChosenDay(1))
        compare(atMin.startDate, new Date(2024, 0, 2))
    }

    function test_set_date_info_data() {
        return [
            { tag: "date", type: CalendarType.date, page: 0, signalName: "selectADay" },
            { tag: "days", type: CalendarType.days, page: 0, signalName: "selectCustomize" },
            { tag: "month", type: CalendarType.month, page: 1, signalName: "selectAMonth" },
            { tag: "months", type: CalendarType.months, page: 1, signalName: "selectMonths" },
            { tag: "year", type: CalendarType.year, page: 2, signalName: "selectAYear" },
            { tag: "years", type: CalendarType.years, page: 2, signalName: "selectYears" },
        ]
    }
    function test_set_date_info(data) {
        var cal = makeCalendar()
        var spy = spyOn(cal, data.signalName)
        framework.clearRecords()
        cal.setDateInfo("2024-05-03", "2024-05-10", data.type)
        compare(cal.endDate, new Date(2024, 4, 10, 23, 59, 59))
        compare(cal.currentPage, data.page)
        compare(spy.count, 1)
        var lines = framework.logs.filter(function(l) { return l.module === "setDateInfo" })
        compare(lines.length, 3)
        verify(lines[0].text.indexOf("startDate:") === 0, lines[0].text)
        verify(lines[1].text.indexOf("endDate:") === 0, lines[1].text)
        compare(lines[2].text, "type: " + data.type)
    }

    function test_format_date_data() {
        var rows = []
        var langs = [{ name: "English", value: 31 }, { name: "Japanese", value: 52 }]
        for (var i = 0; i < langs.length; ++i) {
            var l = langs[i].name, cjk = langs[i].value === 52
            rows.push({ tag: l + " date", lang: langs[i].value, type: CalendarType.date, s: [2024, 4, 3], e: [2024, 4, 3],
                        parts: [["date", "s"]] })
            rows.push({ tag: l + " month", lang: langs[i].value, type: CalendarType.month, s: [2024, 4, 1], e: [2024, 4, 31],
                        parts: [["yearMonth", "s"]] })
            rows.push({ tag: l + " same month", lang: langs[i].value, type: CalendarType.days, s: [2024, 4, 3], e: [2024, 4, 10],
                        parts: cjk ? [["date", "s"], ["onlyDay", "e"]] : [["monthDay", "s"], ["dayYear", "e"]] })
            rows.push({ tag: l + " other month", lang: langs[i].value, type: CalendarType.days, s: [2024, 4, 3], e: [2024, 5, 1],
                        parts: cjk ? [["date", "s"], ["monthDay", "e"]] : [["monthDay", "s"], ["date", "e"]] })
            rows.push({ tag: l + " other year", lang: langs[i].value, type: CalendarType.days, s: [2023, 11, 30], e: [2024, 0, 2],
                        parts: [["date", "s"], ["date", "e"]] })
            rows.push({ tag: l + " months", lang: langs[i].value, type: CalendarType.months, s: [2024, 1, 1], e: [2024, 3, 30],
                        parts: cjk ? [["yearMonth", "s"], ["onlyMonth", "e"]] : [["onlyMonth", "s"], ["yearMonth", "e"]] })
        }
        return rows
    }
    function test_format_date(data) {
        var cal = makeCalendar({ language: data.lang })
        var e = cal.calendarExten
        var dates = { s: new Date(data.s[0], data.s[1], data.s[2]), e: new Date(data.e[0], data.e[1], data.e[2], 23, 59, 59) }
        cal.selectedType = data.type
        cal.startDate = dates.s
        cal.endDate = dates.e
        var texts = {
            date: function(d) { return e.getMultiligualDate(d) },
            monthDay: function(d) { return e.getMultiligualMonthDay(d) },
            dayYear: function(d) { return e.getMultiligualDayYear(d) },
            onlyDay: function(d) { return e.getMultiligualOnlyDay(d.getDate()) },
            onlyMonth: function(d) { return e.getMultiligualOnlyMonth(d.getMonth() + 1) },
            yearMonth: function(d) { return e.getMultiligualYearMonth(d.getFullYear(), d.getMonth() + 1) },
        }
        var expected = data.parts.map(function(p) { return texts[p[0]](dates[p[1]]) }).join(" - ")
        compare(cal.formatDate(), expected)
    }

    function test_record_marks_days() {
        var cal = makeCalendar({ current: new Date(2024, 4, 1) })
        cal.record = { current: "2024-5", date: [3, 10] }
        var model = cal.calendarModel
        for (var k = 0; k < 42; ++k) {
            var c = cal.currentPanelDateList[k]
            var marked = model.data(model.index(k, 0), 256 + 4)
            compare(marked, c !== "empty" && (c.getDate() === 3 || c.getDate() === 10), "cell " + k)
        }
    }

    function test_month_page_drag_selects_months() {
        var cal = makeCalendar({ current: new Date(2024, 0, 1), dragSelect: true, currentPage: 1 })
        waitForItemPolished(cal.monthPanel)
        var spy = spyOn(cal, "selectMonths")
        var from = findChild(cal.monthPanel, "month1")
        var to = findChild(cal.monthPanel, "month5")
        var p = from.mapToItem(cal.monthPanel, from.width / 2, from.height / 2)
        var q = to.mapToItem(cal.monthPanel, to.width / 2, to.height / 2)
        mousePress(cal.monthPanel, p.x, p.y)
        mouseMove(cal.monthPanel, q.x, q.y)
        mouseRelease(cal.monthPanel, q.x, q.y)
        compare(spy.count, 1)
        compare(cal.selectedMonths, 5)
        compare(cal.startDate, new Date(2024, 1, 1))
        compare(cal.endDate, new Date(2024, 5, 30, 23, 59, 59))
        compare(cal.currentPage, 1)
    }

    function test_title_walks_the_pages() {
        var cal = makeCalendar({ current: new Date(2024, 4, 1), dragSelect: true })
        var shown = spyOn(cal, "showMonthPanel")
        cal.clickDay(cellOf(cal, new Date(2024, 4, 8)))
        verify(cal.customizeStartIdx >= 0)
        var title = findChild(cal.controlPanel, "title")
        mouseClick(title)
        compare(cal.currentPage, 1)
        compare(title.text, "2024")
        compare(shown.signalArguments[0][0], true)
        mouseClick(title)
        compare(cal.currentPage, 2)
        verify(!cal.controlPanel.visible)
        compare(shown.signalArguments[1][0], false)
        // back on the day page the pending start is gone
        cal.currentPage = 0
        compare(cal.customizeStartIdx, -1)
    }

    function test_month_click_opens_the_day_page() {
        var cal = makeCalendar({ current: new Date(2024, 0, 1), currentPage: 1 })
        var switched = spyOn(cal, "switchMonth")
        cal.clickMonth(4)
        compare(cal.current.getMonth(), 4)
        compare(cal.currentPage, 0)
        compare(switched.count, 1)
    }

    function test_year_page_lists_the_reachable_years_data() {
        return [
            { tag: "default", min: new Date(1970, 0, 1), max: new Date(2035, 11, 31), first: 2035, last: 1970, count: 66 },
            { tag: "reversed", min: new Date(2030, 0, 1), max: new Date(2020, 0, 1), count: 0 },
        ]
    }
    function test_year_page_lists_the_reachable_years(data) {
        var cal = makeCalendar({ minDate: data.min, maxDate: data.max, currentPage: 2 })
        compare(cal.yearNumbers.length, data.count)
        compare(cal.yearPanel.count, data.count)
        if (data.count > 0) {
            compare(cal.yearNumbers[0], data.first)
            compare(cal.yearNumbers[data.count - 1], data.last)
            cal.clickYear(2024)
            compare(cal.current, new Date(2024, 0, 1))
            compare(cal.currentPage, 1)
        }
    }

    // Press on one day, move over the grid, release on another (cells outside the month count on
    // from the shown month's first day).
    function dragDays(cal, fromCell, toCell) {
        var a = dayItem(cal, fromCell), b = dayItem(cal, toCell)
        mousePress(a)
        moveOnto(b)
        mouseRelease(b)
    }

    function test_day_drag_data() {
        // May 2024 starts on a Wednesday: 1 May is cell 3, 31 May cell 33.
        return [
            { tag: "forward", from: [2024, 4, 3], to: 12, start: [2024, 4, 3], end: [2024, 4, 10] },
            { tag: "backward", from: [2024, 4, 10], to: 5, start: [2024, 4, 3], end: [2024, 4, 10] },
            { tag: "onto a disabled day ends a month on", from: [2024, 4, 1], to: 41, start: [2024, 4, 1], end: [2024, 4, 31] },
            { tag: "compared week forward", from: [2024, 4, 15], to: 31, compare: 7, start: [2024, 4, 15], end: [2024, 4, 21] },
            { tag: "compared week backward", from: [2024, 4, 15], to: 3, compare: 7, start: [2024, 4, 9], end: [2024, 4, 15] },
            { tag: "limit kept within the reachable range", from: [2024, 4, 15], to: 27, max: [2024, 4, 20],
              start: [2024, 4, 15], end: [2024, 4, 20] },
        ]
    }
    function test_day_drag(data) {
        var props = { current: new Date(2024, 4, 1), dragSelect: true }
        if (data.max)
            props.maxDate = new Date(data.max[0], data.max[1], data.max[2])
        var cal = makeCalendar(props)
        if (data.compare) {
            cal.startDate = new Date(2024, 4, 1)
            cal.endDate = new Date(2024, 4, data.compare, 23, 59, 59)
            cal.bCompareMode = true
            compare(cal.selectedDays, data.compare)
        }
        var customize = spyOn(cal, "selectCustomize")
        var aDay = spyOn(cal, "selectADay")
        dragDays(cal, cellOf(cal, new Date(data.from[0], data.from[1], data.from[2])), data.to)
        compare(cal.startDate, new Date(data.start[0], data.start[1], data.start[2], 0, 0, 0))
        compare(cal.endDate, new Date(data.end[0], data.end[1], data.end[2], 23, 59, 59))
        compare(cal.chosenDate, cal.startDate)
        compare(customize.count, 1)
        compare(aDay.count, 0)
        compare(cal.customizeStartIdx, -1)
    }

    function test_day_drag_fills_and_returns() {
        var cal = makeCalendar({ current: new Date(2024, 4, 1), dragSelect: true })
        var from = dayItem(cal, cellOf(cal, new Date(2024, 4, 6)))
        mousePress(from)
        moveOnto(dayItem(cal, cellOf(cal, new Date(2024, 4, 9))))
        // while dragging, the days between the pressed and the current one are filled
        for (var d = 1; d <= 31; ++d) {
            var cell = dayItem(cal, cellOf(cal, new Date(2024, 4, d)))
            compare(Qt.colorEqual(cell.color, cal.recordColor), d >= 6 && d <= 9, "day " + d)
        }
        compare(cal.customizeStartIdx, cellOf(cal, new Date(2024, 4, 6)))
        // back onto the pressed day: a click on it, which closes the pending range on one day
        var aDay = spyOn(cal, "selectADay")
        moveOnto(from)
        mouseRelease(from)
        compare(aDay.count, 1)
        compare(cal.startDate, new Date(2024, 4, 6))
        compare(cal.endDate, new Date(2024, 4, 6, 23, 59, 59))
        compare(cal.customizeStartIdx, -1)
    }

    function test_drag_needs_drag_select() {
        var cal = makeCalendar({ current: new Date(2024, 4, 1) })
        var aDay = spyOn(cal, "selectADay")
        dragDays(cal, cellOf(cal, new Date(2024, 4, 3)), cellOf(cal, new Date(2024, 4, 10)))
        // without dragSelect the press counts as a click on the pressed day
        compare(aDay.count, 1)
        compare(cal.startDate, new Date(2024, 4, 3))
        compare(cal.endDate, new Date(2024, 4, 3, 23, 59, 59))
    }

    function yearItem(cal, y) { return findChild(cal.yearPanel, "year" + y) }

    function test_year_drag_data() {
        return [
            { tag: "drag select", dragSelect: true, compareMode: false },
            { tag: "comparison mode", dragSelect: false, compareMode: true },
        ]
    }
    function test_year_drag(data) {
        var cal = makeCalendar({ minDate: new Date(2020, 0, 1), maxDate: new Date(2035, 11, 31), currentPage: 2,
                                 dragSelect: data.dragSelect, bCompareMode: data.compareMode })
        benchControl.waitForFrame(cal.yearPanel)
        var spy = spyOn(cal, "selectYears")
        var a = yearItem(cal, 2034), b = yearItem(cal, 2031)
        verify(a && b)
        mousePress(a)
        moveOnto(b)
        mouseRelease(b)
        compare(spy.count, 1)
        compare(cal.startDate, new Date(2031, 0, 1))
        compare(cal.endDate, new Date(2034, 11, 31, 23, 59, 59))
        compare(cal.chosenDate, cal.startDate)
        compare(cal.selectedYears, 4)
        cal.selectedType = CalendarType.years
        for (var y = 2030; y <= 2035; ++y)
            compare(Qt.colorEqual(yearItem(cal, y).color, cal.recordColor), y >= 2031 && y <= 2034, "year " + y)
    }

    function test_year_click_in_the_drag_area() {
        var cal = makeCalendar({ current: new Date(2024, 6, 1), minDate: new Date(2020, 0, 1), currentPage: 2,
                                 dragSelect: true })
        benchControl.waitForFrame(cal.yearPanel)
        var clicked = spyOn(cal, "yearPanelClicked")
        mouseClick(yearItem(cal, 2033))
        compare(cal.selectedYears, 1)
        compare(clicked.count, 1)
        compare(cal.current.getFullYear(), 2033)
        compare(cal.current.getMonth(), 6)
        compare(cal.currentPage, 2)
    }

    function test_hover_tips_data() {
        return [
            { tag: "day, date", page: 0, target: "day", type: CalendarType.date, text: "Select a date" },
            { tag: "day, range", page: 0, target: "day", type: CalendarType.days, text: "Select a range" },
            { tag: "title", page: 0, target: "title", type: CalendarType.date, text: "Select a month" },
            { tag: "next month", page: 0, target: "nextArrow", type: CalendarType.date, text: "Next month" },
            { tag: "previous month", page: 0, target: "prevArrow", type: CalendarType.date, text: "Previous month" },
            { tag: "next year", page: 1, target: "nextArrow", type: CalendarType.date, text: "Next year" },
            { tag: "previous year", page: 1, target: "prevArrow", type: CalendarType.date, text: "Previous year" },
        ]
    }
    function test_hover_tips(data) {
        var cal = makeCalendar({ current: new Date(2024, 4, 1), showTip: true, currentPage: data.page,
                                 selectedType: data.type })
        var tip = findChild(cal, "hoverTip")
        var entered = spyOn(cal, "enterBlock")
        var exited = spyOn(cal, "exitBlock")
        mouseMove(tc, 390, 390)
        var target = data.target === "day" ? dayItem(cal, cellOf(cal, new Date(2024, 4, 15)))
                                           : findChild(cal.controlPanel, data.target)
        moveOnto(target)
        tryCompare(tip, "visible", true)
        compare(tip.text, data.text)
        verify(entered.count >= 1)
        mouseMove(tc, 390, 390)
        tryCompare(tip, "visible", false)
        verify(exited.count >= 1)
    }

    function test_no_hover_tip_without_show_tip() {
        var cal = makeCalendar({ current: new Date(2024, 4, 1) })
        moveOnto(dayItem(cal, cellOf(cal, new Date(2024, 4, 15))))
        moveOnto(findChild(cal.controlPanel, "nextArrow"))
        verify(!findChild(cal, "hoverTip").visible)
    }
}
