import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/DateTimeRangeFilter"

// Start/end settings, the span panel and the range filters built on it, down to the UTC
// timestamps a search is sent with.
TestCase {
    id: tc
    name: "DateTimeRanges"
    width: 900
    height: 600
    visible: true
    when: windowShown

    Component { id: periodComponent; DateTimePeriodSetting { x: 20; y: 20 } }
    Component {
        id: presetPeriodComponent
        DateTimePeriodSetting { Component.onCompleted: initDateTime("2024/03/14", "08:00:00", "2024/03/18", "18:30:00") }
    }
    Component { id: settingComponent; SearchDateTimeSetting { x: 20; y: 20 } }
    Component { id: filterComponent; DateTimeRangeFilter { x: 40; y: 30 } }
    Component { id: searchFilterComponent; SearchDateTimeFilter { x: 40; y: 30 } }
    Component { id: spyComponent; SignalSpy {} }
    Item { id: elsewhere; x: 850; y: 550; width: 20; height: 20 }

    function cleanup() {
        benchControl.resetFake("ServerInfoPlugin")
    }
    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function hostWindow() { return tc.Window.window }
    function chosen(cal) { return cal.searchCalendarInfo.calendarInfo.chosenDate }

    function test_period_signals_wait_for_a_set_value() {
        var p = createTemporaryObject(periodComponent, tc, { hostWindow: hostWindow() })
        var started = spyOn(p, "startDateTimeSet")
        var ended = spyOn(p, "endDateTimeSet")
        var typing = spyOn(p, "timeUpdating")
        // before any set value: nothing is reported
        p.startCalendar.searchCalendarInfo.calendarInfo.chosenDate = new Date(2024, 4, 2)
        p.endTimePicker.setTime("10:00:00")
        p.startTimePicker.timePicker.updating()
        compare(started.count + ended.count + typing.count, 0)
        verify(!p.manual)

        p.setDateTime(new Date(2024, 4, 3), "08:00:00", "2024/05/10 00:00:00", "18:30:00")
        compare(started.count + ended.count, 0)
        verify(p.manual)
        compare(p.getDateTime(), { sDate: new Date(2024, 4, 3), sTime: "08:00:00",
                                   eDate: new Date(2024, 4, 10), eTime: "18:30:00" })
        p.startCalendar.searchCalendarInfo.calendarInfo.chosenDate = new Date(2024, 4, 4)
        compare(started.count, 1)
        p.endTimePicker.setTime("19:00:00")
        compare(ended.count, 1)
        p.startTimePicker.setTime("09:00:00")
        compare(started.count, 2)
        p.endTimePicker.timePicker.updating()
        compare(typing.count, 1)

        // leaves the flag as it is: signals flow while it is set
        p.setDateTimeAndEmitDefaultSignals("2024/06/01", "01:00:00", "2024/06/02", "02:00:00")
        compare(started.count, 4)
        compare(ended.count, 3)
    }

    function test_period_values_data() {
        return [
            { tag: "texts", s: "2024/05/03 11:22:33", st: "11:22:33", e: "2024/05/09", et: "12:00:00",
              sDate: [2024, 4, 3], eDate: [2024, 4, 9], sTime: "11:22:33", eTime: "12:00:00" },
            { tag: "Arabic-Indic digits", s: "٢٠٢٤/٠٥/٠٣", st: "٠٧:٠٥:٠٠", e: "٢٠٢٤/٠٥/٠٤", et: "٢٣:٥٩:٠٠",
              sDate: [2024, 4, 3], eDate: [2024, 4, 4], sTime: "07:05:00", eTime: "23:59:00" },
            { tag: "Thai digits", s: "๒๐๒๔/๐๕/๐๓", st: "๐๘:๐๐:๐๐", e: "๒๐๒๔/๐๕/๐๓", et: "๐๙:๐๐:๐๐",
              sDate: [2024, 4, 3], eDate: [2024, 4, 3], sTime: "08:00:00", eTime: "09:00:00" },
        ]
    }
    function test_period_values(data) {
        var p = createTemporaryObject(periodComponent, tc, { hostWindow: hostWindow() })
        p.initDateTime(data.s, data.st, data.e, data.et)
        var pair = p.getDateTime()
        compare(pair.sDate, new Date(data.sDate[0], data.sDate[1], data.sDate[2]))
        compare(pair.eDate, new Date(data.eDate[0], data.eDate[1], data.eDate[2]))
        compare(pair.sTime, data.sTime)
        compare(pair.eTime, data.eTime)
        // initDateTime also makes each calendar's selection its day
        var c = p.startCalendar.searchCalendarInfo.calendarInfo
        compare(c.startDate, pair.sDate)
        compare(c.endDate, new Date(data.sDate[0], data.sDate[1], data.sDate[2], 23, 59, 59))
    }

    // The owner's onCompleted may run before the pickers' own preset: what it set stays.
    function test_period_set_while_completing() {
        var p = createTemporaryObject(presetPeriodComponent, tc)
        compare(p.getDateTime(), { sDate: new Date(2024, 2, 14), sTime: "08:00:00",
                                   eDate: new Date(2024, 2, 18), eTime: "18:30:00" })
    }

    function test_period_bad_date_keeps_the_value() {
        var p = createTemporaryObject(periodComponent, tc, { hostWindow: hostWindow() })
        p.setDateTime("2024/05/03", "08:00:00", "2024/05/04", "09:00:00")
        framework.clearRecords()
        p.setDateTime("2024/02/30", "08:00:00", "yesterday", "25:00:00")
        var pair = p.getDateTime()
        compare(pair.sDate, new Date(2024, 4, 3))
        compare(pair.eDate, new Date(2024, 4, 4))
        compare(pair.eTime, "09:00:00")
        compare(framework.logs.filter(function (l) { return l.module === "DateTimePeriodSetting" }).length, 2)
    }

    function test_period_calendar_direction_data() {
        return [
            { tag: "near the top opens down", y: 20, downward: true },
            { tag: "near the bottom opens up", y: 520, downward: false },
        ]
    }
    function test_period_calendar_direction(data) {
        var p = createTemporaryObject(periodComponent, tc, { y: data.y, hostWindow: hostWindow() })
        var button = p.startCalendar.searchCalendarInfo
        button.animationDuration = 0
        mouseClick(button)
        verify(button.calendarOpened)
        compare(p.startCalendar.downwardCalPanel, data.downward)
        var top = button.calendarInfo.mapToItem(tc, 0, 0).y
        if (data.downward)
            verify(top > data.y)
        else
            verify(top + button.calendarInfo.height < data.y + button.height)
        verify(top >= 0 && top + button.calendarInfo.height <= tc.height)
        button.closeCalendar()
    }

    function test_setting_default_pair() {
        var s = createTemporaryObject(settingComponent, tc)
        var today = new Date()
        var day = new Date(today.getFullYear(), today.getMonth(), today.getDate())
        compare(s.currentDateTime, { sDate: day, sTime: "00:00:00", eDate: day, eTime: "23:59:00" })
        verify(s.isValid)
        verify(!s.dirty)
        verify(!s.visible)
    }

    function test_setting_validity_data() {
        return [
            { tag: "end equal to start", eDate: [2024, 4, 3], eTime: "08:00:00", valid: false },
            { tag: "end before start", eDate: [2024, 4, 2], eTime: "23:00:00", valid: false },
            { tag: "end a second later", eDate: [2024, 4, 3], eTime: "08:00:01", valid: true },
            { tag: "end a day later", eDate: [2024, 4, 4], eTime: "00:00:00", valid: true },
        ]
    }
    function test_setting_validity(data) {
        var s = createTemporaryObject(settingComponent, tc, { hostWindow: hostWindow() })
        s.setTime(new Date(2024, 4, 3, 8, 0, 0).getTime(), new Date(2024, 4, 3, 9, 0, 0).getTime())
        compare(s.currentDateTime, { sDate: "2024/05/03", sTime: "08:00:00", eDate: "2024/05/03", eTime: "09:00:00" })
        var opened = spyOn(s, "panelOpened")
        var closed = spyOn(s, "panelClosed")
        s.open()
        compare(opened.count, 1)
        verify(s.visible)
        verify(s.activeFocus)
        var p = findChild(s, "dateTimePeriodSetting")
        verify(p)
        compare(p.targetObjName, "bookmarkSearch")
        verify(!s.dirty)
        p.endCalendar.searchCalendarInfo.calendarInfo.chosenDate = new Date(data.eDate[0], data.eDate[1], data.eDate[2])
        p.endTimePicker.setTime(data.eTime)
        verify(s.dirty)
        compare(s.isValid, data.valid)
        compare(s.warningMsg, data.valid ? "" : "End time should be later than starting time")
        compare(findChild(s, "warningLine").text, s.warningMsg)
        s.close()
        compare(closed.count, 1)
        verify(!s.visible)
        tryVerify(function () { return findChild(s, "dateTimePeriodSetting") === null })
        verify(s.dirty)
        compare(s.currentDateTime.eDate, new Date(data.eDate[0], data.eDate[1], data.eDate[2]))
        compare(s.currentDateTime.eTime, data.eTime)
    }

    function test_setting_closes_on_focus_loss() {
        var s = createTemporaryObject(settingComponent, tc, { hostWindow: hostWindow() })
        var closed = spyOn(s, "panelClosed")
        s.open()
        elsewhere.forceActiveFocus()
        compare(closed.count, 1)
        verify(!s.visible)
    }

    function test_setting_init_to_current_time() {
        var s = createTemporaryObject(settingComponent, tc)
        var before = Date.now()
        s.initToCurrentTime(3600000)
        var p = s.currentDateTime
        var start = new Date(p.sDate.replace(/\//g, "-") + "T" + p.sTime).getTime()
        var end = new Date(p.eDate.replace(/\//g, "-") + "T" + p.eTime).getTime()
        verify(Math.abs(end - start - 3600000) <= 1000, end - start)
        verify(end >= Math.floor(before / 1000) * 1000 - 1000)
        verify(!s.dirty)
    }

    function makeFilter(component) {
        var f = createTemporaryObject(component || filterComponent, tc, { hostWindow: hostWindow() })
        verify(f)
        f.filterButton.resizeDuration = 0
        return f
    }
    // Two clicks in a row at one spot make a double click, which opens or closes nothing: every
    // other click lands 10 pixels further right.
    property int clicks: 0
    // The button's row places a newly shown clear button on the next frame: until then it lies
    // over the icon.
    function clickButton(f) {
        waitForItemPolished(findChild(f.filterButton, "calendarRange").parent)
        mouseClick(f.filterButton, 8 + 10 * (clicks++ % 2), f.filterButton.height / 2)
    }

    function test_filter_closed_without_change() {
        var f = makeFilter()
        var cleared = spyOn(f, "clearFilter")
        compare(findChild(f.filterButton, "calendarDisplayText").text, "Last 24 hours")
        clickButton(f)
        verify(!f.isSettingPanelClosed)
        compare(f.filterButton.contentState, "checked")
        verify(f.filterButton.checked)
        // the panel starts at the last day
        var p = f.dateTimeRange
        compare(p.sTime, p.eTime)
        clickButton(f)
        verify(f.isSettingPanelClosed)
        compare(cleared.count, 1)
        compare(f.filterButton.contentState, "")
        verify(!f.filterButton.checked)
        verify(findChild(f.filterButton, "calendarDisplayText").visible)
        verify(!f.hasSelectionRange)
        verify(!f.tipDateTimeWarning.visible)
    }

    function test_filter_shows_a_chosen_range() {
        var f = makeFilter()
        var cleared = spyOn(f, "clearFilter")
        clickButton(f)
        var p = findChild(f.settingPanel, "dateTimePeriodSetting")
        p.startTimePicker.setTime("00:00:00")
        verify(!f.hasSelectionRange)
        clickButton(f)
        compare(cleared.count, 0)
        compare(f.filterButton.contentState, "showDateTimeRange")
        verify(f.hasSelectionRange)
        compare(f.dateTimeRange.sTime, "00:00:00")
        verify(findChild(f.filterButton, "calendarRange").visible)
        verify(!f.tipDateTimeWarning.visible)
        // opened again over a shown range, the panel keeps the range
        clickButton(f)
        verify(!f.hasSelectionRange)
        compare(findChild(f.settingPanel, "dateTimePeriodSetting").startTimePicker.time, "00:00:00")
        clickButton(f)
        compare(f.filterButton.contentState, "showDateTimeRange")
        compare(cleared.count, 0)
    }

    function test_filter_warns_about_an_invalid_pair() {
        var f = makeFilter()
        clickButton(f)
        var p = findChild(f.settingPanel, "dateTimePeriodSetting")
        var pair = p.getDateTime()
        p.setDateTime(pair.sDate, "12:00:00", pair.sDate, "12:00:00")
        p.endTimePicker.setTime("11:00:00")
        verify(!f.isValid)
        clickButton(f)
        var tip = f.tipDateTimeWarning
        verify(tip.visible)
        compare(tip.text, "End time should be later than starting time")
        var spot = f.filterButton.mapToItem(tip.parent, f.filterButton.width + 5, f.filterButton.height / 2)
        fuzzyCompare(tip.arrowX, spot.x, 1)
        fuzzyCompare(tip.arrowY, spot.y, 1)
        compare(tip.arrowDirection, tip.direct.right)
        // opening again hides it
        clickButton(f)
        verify(!tip.visible)
        clickButton(f)
    }

    function test_filter_clear_button_resets() {
        var f = makeFilter()
        var cleared = spyOn(f, "clearFilter")
        clickButton(f)
        findChild(f.settingPanel, "dateTimePeriodSetting").startTimePicker.setTime("00:00:01")
        clickButton(f)
        verify(f.hasSelectionRange)
        var clear = findChild(f.filterButton, "calendarClearButton")
        verify(clear.visible)
        waitForItemPolished(clear.parent)
        mouseClick(clear)
        compare(cleared.count, 1)
        compare(f.filterButton.contentState, "")
        verify(!f.hasSelectionRange)
        verify(!f.settingPanel.dirty)
        verify(!f.tipDateTimeWarning.visible)
    }

    function test_filter_panel_stays_in_the_window_data() {
        return [
            { tag: "room below", x: 40, y: 30 },
            { tag: "near the right edge", x: 860, y: 30 },
            { tag: "near the bottom", x: 40, y: 580 },
        ]
    }
    function test_filter_panel_stays_in_the_window(data) {
        var f = makeFilter()
        f.x = data.x
        f.y = data.y
        f.openPanel()
        var panel = f.settingPanel
        compare(panel.parent, hostWindow().contentItem)
        compare(panel.z, 100)
        var pos = panel.mapToItem(null, 0, 0)
        verify(pos.x >= 0 && pos.x + panel.width <= hostWindow().width, pos.x)
        verify(pos.y >= 0 && pos.y + panel.height <= hostWindow().height, pos.y)
        if (data.tag === "room below")
            compare(pos.y, f.mapToItem(null, 0, f.height + 2).y)
        f.closePanel()
    }

    function test_search_filter_timestamps_data() {
        return [
            { tag: "last day", range: false, start: Date.UTC(2026, 0, 14, 17, 0, 0), end: Date.UTC(2026, 0, 15, 17, 0, 0) },
            { tag: "chosen range", range: true, start: Date.UTC(2026, 0, 10, 13, 0, 0), end: Date.UTC(2026, 0, 11, 14, 30, 0) },
            { tag: "chosen range across the clock change", range: true, sDate: "2026/03/07", sTime: "12:00:00",
              eDate: "2026/03/08", eTime: "12:00:00",
              start: Date.UTC(2026, 2, 7, 17, 0, 0), end: Date.UTC(2026, 2, 8, 16, 0, 0) },
        ]
    }
    function test_search_filter_timestamps(data) {
        verify(zoneClock.use("America/New_York"))
        var f = makeFilter(searchFilterComponent)
        compare(f.hostWindow, hostWindow())
        f.getNow = function () { return new Date(2026, 0, 15, 12, 0, 0) }
        if (data.range) {
            clickButton(f)
            var p = findChild(f.settingPanel, "dateTimePeriodSetting")
            p.setDateTime(data.sDate || "2026/01/10", data.sTime || "08:00:00",
                          data.eDate || "2026/01/11", data.eTime || "09:30:00")
            p.endTimePicker.setTime(data.eTime || "09:30:00")
            clickButton(f)
            verify(f.hasSelectionRange)
        }
        compare(f.getStartTimestamp(), data.start)
        compare(f.getEndTimestamp(), data.end)
        compare(f.getTimestampRange(), [data.start, data.end])
    }

    // a clock that moves on between the two reads: the span up to now still has its own length
    function test_search_filter_range_reads_one_moment() {
        verify(zoneClock.use("America/New_York"))
        var f = makeFilter(searchFilterComponent)
        var ticks = 0
        f.getNow = function () { return new Date(Date.UTC(2026, 0, 15, 12, 0, 0) + 1000 * ticks++) }
        var range = f.getTimestampRange()
        compare(range[1] - range[0], f.millisecondForwardStartTime)
        verify(f.millisecondForwardStartTime > 0)
    }

    function test_search_filter_without_a_forward_span() {
        verify(zoneClock.use("America/New_York"))
        var f = makeFilter(searchFilterComponent)
        f.getNow = function () { return new Date(2026, 0, 15, 12, 0, 0) }
        f.millisecondForwardStartTime = 0
        compare(f.getStartTimestamp(), f.srvDateCtrl.getUtcTimestampByDate(new Date(0)))
        compare(f.getEndTimestamp(), Date.UTC(2026, 0, 15, 17, 0, 0))
    }
}
