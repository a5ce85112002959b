import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Calendar"

// Search date buttons: the recorded days asked from the interval-search plug-in for the cameras
// of the query description, replies that no longer fit, merging, forgetting on close, and the
// reachable range and slide direction of the drop-down calendar.
TestCase {
    id: tc
    name: "SearchCalendars"
    width: 700
    height: 600
    visible: true
    when: windowShown

    Component { id: searchComponent; SearchCalendar { x: 20; y: 20; targetObjName: "tstSearch" } }
    Component { id: timelineComponent; TimelineSearchCalendar { x: 300; y: 20; targetObjName: "tstTimeline" } }
    Component { id: finderComponent; CalendarRecordFinder { objectName: "tstFinder" } }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        IntervalSearchPlugin.clearCalls()
        framework.clearRecords()
    }
    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    // A search calendar whose "today" is 12 May 2024, chosen date 10 May 2024.
    function makeSearch(component, qry) {
        var s = createTemporaryObject(component, tc, { importQryRecInfo: qry })
        verify(s)
        var cal = s.searchCalendarInfo.calendarInfo
        s.searchCalendarInfo.animationDuration = 0
        cal.today = new Date(2024, 4, 12)
        cal.chosenDate = new Date(2024, 4, 10)
        return s
    }
    function open(s) {
        mouseClick(s.searchCalendarInfo)
        verify(s.searchCalendarInfo.calendarOpened)
    }
    function requests() { return IntervalSearchPlugin.callsOf("queryRecordingDateOfMonth") }
    function marked(cal) {
        var model = cal.calendarModel, days = []
        for (var k = 0; k < 42; ++k) {
            var c = cal.currentPanelDateList[k]
            if (c !== "empty" && model.data(model.index(k, 0), 256 + 4))
                days.push(c.getDate())
        }
        return days
    }
    function logsOf(module) {
        return framework.logs.filter(function (l) { return l.module === module }).map(function (l) { return l.text })
    }

    function test_no_cameras_no_request_data() {
        return [
            { tag: "empty list", qry: [{ nodeIDs: [], path: "" }] },
            { tag: "default description", qry: undefined },
            { tag: "element without ids", qry: [{ path: "S_2" }] },
        ]
    }
    function test_no_cameras_no_request(data) {
        var s = makeSearch(searchComponent, data.qry === undefined ? [{ nodeIDs: [], path: "" }] : data.qry)
        var cal = s.searchCalendarInfo.calendarInfo
        open(s)
        compare(requests().length, 0)
        compare(cal.record.current, "2024-5")
        compare(cal.record.date, [])
        compare(marked(cal), [])
    }

    function test_request_and_reply() {
        var s = makeSearch(searchComponent, [{ nodeIDs: ["C_1", "C_2"], path: "S_2" }])
        var cal = s.searchCalendarInfo.calendarInfo
        open(s)
        var calls = requests()
        compare(calls.length, 1)
        var a = calls[0].args
        verify(/^C_1,C_2_\d+$/.test(a[0]), a[0])
        compare(a.slice(1), [["C_1", "C_2"], 2024, 5, "S_2"])
        var line = logsOf("QryRecDOM")[0]
        compare(line, "Qry Rec DateOfMonth: reqKey(" + a[0] + "), nodeIDs: C_1,C_2, y: 2024, m: 5, path: S_2, ret: true")
        IntervalSearchPlugin.emitLater("queryRecDaysOfMonthResp", true, a[0], "tstSearch", 2024, 5, [3, 10])
        tryCompare(cal, "record", { current: "2024-5", date: [3, 10] })
        compare(marked(cal), [3, 10])
    }

    // Replies that must change nothing, each after the request for May 2024 went out.
    function test_replies_dropped_data() {
        return [
            { tag: "failed", reply: function (key) { return [false, key, "tstSearch", 2024, 5, [7]] },
              log: "Resp::No record days!!" },
            { tag: "unknown key", reply: function (key) { return [true, "C_9_1", "tstSearch", 2024, 5, [7]] },
              log: "(tstSearch) Ignore resp, becze reqKey(C_9_1) doesn't exist in : KEY" },
            { tag: "another month", reply: function (key) { return [true, key, "tstSearch", 2024, 4, [7]] } },
            { tag: "another year", reply: function (key) { return [true, key, "tstSearch", 2023, 5, [7]] } },
        ]
    }
    function test_replies_dropped(data) {
        var s = makeSearch(searchComponent, [{ nodeIDs: ["C_1"], path: "" }])
        var cal = s.searchCalendarInfo.calendarInfo
        open(s)
        var key = requests()[0].args[0]
        var updates = spyOn(s.recordFinder, "updateRecordInfo")
        framework.clearRecords()
        IntervalSearchPlugin.emitNow.apply(IntervalSearchPlugin, ["queryRecDaysOfMonthResp"].concat(data.reply(key)))
        compare(updates.count, 0)
        compare(marked(cal), [])
        if (data.log)
            compare(logsOf("QryRecDOM"), [data.log.replace("KEY", key)])
    }

    function test_reply_for_a_month_left() {
        var s = makeSearch(searchComponent, [{ nodeIDs: ["C_1"], path: "" }])
        var cal = s.searchCalendarInfo.calendarInfo
        open(s)
        var mayKey = requests()[0].args[0]
        cal.moveMonth(-1)
        var calls = requests()
        compare(calls.length, 2)
        compare(calls[1].args.slice(2, 4), [2024, 4])
        // May's answer comes after the user went to April
        IntervalSearchPlugin.emitNow("queryRecDaysOfMonthResp", true, mayKey, "tstSearch", 2024, 5, [3])
        compare(marked(cal), [])
        IntervalSearchPlugin.emitNow("queryRecDaysOfMonthResp", true, calls[1].args[0], "tstSearch", 2024, 4, [1, 30])
        compare(cal.record, { current: "2024-4", date: [1, 30] })
        compare(marked(cal), [1, 30])
    }

    function test_two_replies_merge() {
        var s = makeSearch(searchComponent, [{ nodeIDs: ["C_1"], path: "" }, { nodeIDs: ["C_5"], path: "S_2" }])
        var cal = s.searchCalendarInfo.calendarInfo
        open(s)
        var calls = requests()
        compare(calls.length, 2)
        verify(calls[0].args[0] !== calls[1].args[0])
        IntervalSearchPlugin.emitNow("queryRecDaysOfMonthResp", true, calls[0].args[0], "tstSearch", 2024, 5, [3, 10])
        IntervalSearchPlugin.emitNow("queryRecDaysOfMonthResp", true, calls[1].args[0], "tstSearch", 2024, 5, [10, 21])
        compare(cal.record.current, "2024-5")
        compare(cal.record.date.slice().sort(function (a, b) { return a - b }), [3, 10, 21])
        compare(marked(cal), [3, 10, 21])
        var merges = logsOf("MergeRecDays")
        compare(merges[merges.length - 1], "Already dates: 3,10, new date: 10,21, merged dates: 10,21,3")
    }

    function test_closing_forgets_the_keys() {
        var s = makeSearch(searchComponent, [{ nodeIDs: ["C_1"], path: "" }])
        var cal = s.searchCalendarInfo.calendarInfo
        open(s)
        var key = requests()[0].args[0]
        IntervalSearchPlugin.emitNow("queryRecDaysOfMonthResp", true, key, "tstSearch", 2024, 5, [3])
        compare(marked(cal), [3])
        s.searchCalendarInfo.closeCalendar()
        compare(cal.record, { current: "2024-5", date: [] })
        compare(s.recordFinder.pendingKeys(), [])
        framework.clearRecords()
        IntervalSearchPlugin.emitNow("queryRecDaysOfMonthResp", true, key, "tstSearch", 2024, 5, [3])
        compare(marked(cal), [])
        compare(logsOf("QryRecDOM"), ["(tstSearch) Ignore resp, becze reqKey(" + key + ") doesn't exist in : "])
    }

    function test_picking_a_day_closes() {
        var s = makeSearch(searchComponent, [{ nodeIDs: [], path: "" }])
        var button = s.searchCalendarInfo
        var cal = button.calendarInfo
        open(s)
        cal.clickDay(cal.currentPanelDateList.findIndex(function (c) { return c !== "empty" && c.getDate() === 7 }))
        verify(!button.calendarOpened)
        compare(cal.chosenDate, new Date(2024, 4, 7))
    }

    function test_opening_sets_the_reachable_range() {
        var s = makeSearch(searchComponent, [{ nodeIDs: [], path: "" }])
        var cal = s.searchCalendarInfo.calendarInfo
        open(s)
        compare(cal.minDate, new Date(2020, 0, 1))
        compare(cal.maxDate, new Date(2024, 11, 31))
        compare(s.searchCalendarInfo.popupState, _GProperty_.common.msgStates.ready)
        // the calendar in the client's language
        compare(cal.language, ClientSettingsPlugin.language)
    }

    function test_slide_direction_data() {
        return [
            { tag: "upward", downward: false },
            { tag: "downward", downward: true },
        ]
    }
    function test_slide_direction(data) {
        var s = makeSearch(searchComponent, [{ nodeIDs: [], path: "" }])
        s.y = 400
        s.downwardCalPanel = data.downward
        var button = s.searchCalendarInfo
        var cal = button.calendarInfo
        open(s)
        tryCompare(cal, "opacity", 1)
        if (data.downward)
            compare(cal.y, button.height + 1)
        else
            compare(cal.y, -cal.height - 1)
        button.closeCalendar()
        compare(button.popupState, _GProperty_.common.msgStates.init)
    }

    function test_search_button_looks_data() {
        return [
            { tag: "search", component: searchComponent, closed: "#1c8cd4" },
            { tag: "timeline", component: timelineComponent, closed: "#1e2124" },
        ]
    }
    function test_search_button_looks(data) {
        var s = makeSearch(data.component, [{ nodeIDs: [], path: "" }])
        var b = s.searchCalendarInfo
        var cal = b.calendarInfo
        compare(createTemporaryObject(data.component, tc, { x: 480, y: 560 }).searchCalendarInfo.animationDuration,
                _GProperty_.common.msgAnimationDuration)
        verify(Qt.colorEqual(b.hoveredColor, "#0fffffff"))
        verify(Qt.colorEqual(b.buttonColor, data.closed), String(b.buttonColor))
        verify(Qt.colorEqual(cal.blockBGColor, "#2a2d31"))
        verify(cal.bSelectionMode)
        open(s)
        verify(Qt.colorEqual(b.buttonColor, "#3a3e42"), String(b.buttonColor))
        waitForItemPolished(cal.everyday)
        var day = findChild(cal.everyday, "day0")
        compare(day.width, 50)
        compare(day.height, 30)
        cal.currentPage = 1
        waitForItemPolished(cal.monthPanel)
        var month = findChild(cal.monthPanel, "month0")
        fuzzyCompare(month.width, 88, 1)
        compare(month.height, 70)
        compare(findChild(b, "buttonText").text, b.text)
        compare(findChild(b, "iconTextRow").x, 10)
        compare(findChild(b, "iconTextRow").spacing, 15)
    }

    function test_timeline_calendar_checks_its_days() {
        var s = makeSearch(timelineComponent, [{ nodeIDs: ["C_1"], path: "" }])
        open(s)
        IntervalSearchPlugin.emitNow("queryRecDaysOfMonthResp", true, requests()[0].args[0], "tstTimeline", 2024, 5, [9, 2])
        verify(s.checkRecDate([2, 9]))
        verify(s.checkRecDate([9, 2]))
        verify(!s.checkRecDate([2]))
        verify(!s.checkRecDate([2, 9, 11]))
        verify(!s.checkRecDate(undefined))
    }

    function test_finder_bad_input() {
        var f = createTemporaryObject(finderComponent, tc)
        var updates = spyOn(f, "updateRecordInfo")
        framework.clearRecords()
        f.qryCamRecDays("not a date", undefined, [{ nodeIDs: ["C_1"] }])
        compare(updates.count, 0)
        compare(requests().length, 0)
        compare(logsOf("QryRecDOM").length, 1)
        // a description that is not a list counts as no cameras
        f.qryCamRecDays(new Date(2024, 1, 3), undefined, "C_1")
        compare(updates.count, 1)
        compare(updates.signalArguments[0][0], { current: "2024-2", date: [] })
        compare(requests().length, 0)
    }
}
