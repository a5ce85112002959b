import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvTimeline"
import "qrc:/Kesl2/KorvQuick/KvTimeline/js/Timeline.js" as Timeline

// The timeline component: its time arithmetic as tables in several server zones, and the strip,
// play head, hover cursor, labels and decoration layers driven as its users drive them.
TestCase {
    id: tc
    name: "KvTimeline"
    width: 800
    height: 200
    visible: true
    when: windowShown

    readonly property var secs: KvTimelineRange.tmSliceSecList
    property int madeDecorations: 0
    property int destroyedDecorations: 0

    Component {
        id: timelineComponent
        KvTimeline { x: 100; y: 100; width: 600; height: 41 }
    }
    Component { id: spyComponent; SignalSpy {} }
    // a host of decorations that is not a timeline: its repaint signal is followed item by item
    Component {
        id: plainHost
        Item {
            signal repaint()
            property real bufferHeadTimestamp: 0
            property real bufferTailTimestamp: 1000000
            property real visualHeadTimestamp: 0
            property real millisecondPerPixelSize: 1000
        }
    }
    Component { id: decorationComponent; BaseDecorationItem {} }
    Component { id: hostComponent; Item { x: 40; width: 100; height: 10 } }
    Component {
        id: wrapperA
        TimelineDecorationWrapper {
            objectName: "wrapperA"
            Component.onCompleted: ++tc.madeDecorations
            Component.onDestruction: ++tc.destroyedDecorations
        }
    }
    Component {
        id: wrapperB
        TimelineDecorationWrapper {
            objectName: "wrapperB"
            Component.onCompleted: ++tc.madeDecorations
            Component.onDestruction: ++tc.destroyedDecorations
        }
    }
    Component {
        id: intervalLayer
        TimelineDecorationWrapper {
            id: layer
            BaseDecorationItem {
                objectName: "hourBar"
                hostTml: layer.timelineHost
                start: Date.parse("2024-05-01T10:00:00Z")
                end: Date.parse("2024-05-01T11:00:00Z")
                height: 5
            }
            BaseDecorationItem {
                objectName: "earlyBar"
                hostTml: layer.timelineHost
                start: Date.parse("2024-05-01T09:00:00Z")
                end: Date.parse("2024-05-01T10:29:00Z")
                height: 5
            }
        }
    }

    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        zoneClock.use("UTC")
        benchControl.clearConsole()
    }
    function cleanup() {
        benchControl.setContextProperty("uifEnv", true)
    }

    function make(props) {
        var tl = createTemporaryObject(timelineComponent, tc, props || {})
        verify(tl)
        wait(20) // the first width settles
        return tl
    }
    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function strip(tl) { return findChild(tl, "timelineStrip") }
    function slices(tl) {
        var r = findChild(tl, "timelineSlices")
        var out = []
        for (var i = 0; i < r.count; ++i)
            out.push(r.model.get(i).utcTimestamp)
        return out
    }
    function sliceItem(tl, i) { return findChild(tl, "timelineSlices").itemAt(i) }
    // Moves the pointer from x0 to x1 at y over an item; what is dragged moves by x1 - x0. A drag
    // starts once the pointer has gone past the drag distance and counts from there: a mouse area
    // on that move, a flickable on the move after it (moves = 2).
    function pointerDrag(item, x0, x1, y, moves) {
        var sign = x1 < x0 ? -1 : 1
        mousePress(item, x0, y)
        var start = x0
        for (var m = 0; m < (moves || 1); ++m) {
            start += sign * (m === 0 ? Qt.styleHints.startDragDistance + 1 : 1)
            mouseMove(item, start, y, 20)
        }
        var end = x1 + (start - x0)
        var steps = 10
        for (var i = 1; i <= steps; ++i)
            mouseMove(item, start + (end - start) * i / steps, y, 20)
        return end
    }
    function carry(tl) { return tl.getPosByTimestamp(tl.indicatorTimestamp) - tl.indicator.centerX }
    function errors() {
        return benchControl.consoleMessages().filter(function (l) { return l.indexOf("[Error][KvTimeline]") >= 0 })
    }
    function at(iso) { return Date.parse(iso) }

    // ---- Timeline.js ----

    // Expected starts (UTC, 2024) by level _1min .. _3day: the local slice holding the instant,
    // moved back by prev slices.
    function test_slot_start_data() {
        var table = [
            { zone: "UTC", at: "2024-05-01T10:07:37.250Z", prev: 0, starts: ["05-01T10:07:30", "05-01T10:06:00",
              "05-01T10:00:00", "05-01T10:00:00", "05-01T10:00:00", "05-01T10:00:00", "05-01T08:00:00", "05-01T00:00:00"] },
            // 10:07:30 local: at _12min the slice starts at 10:06:00 local
            { zone: "Europe/Berlin", at: "2024-05-01T08:07:30Z", prev: 0, starts: ["05-01T08:07:30", "05-01T08:06:00",
              "05-01T08:00:00", "05-01T08:00:00", "05-01T08:00:00", "05-01T08:00:00", "05-01T06:00:00", "04-30T22:00:00"] },
            // 01:59:30 CET, just before the clocks go forward
            { zone: "Europe/Berlin", at: "2024-03-31T00:59:30Z", prev: 0, starts: ["03-31T00:59:30", "03-31T00:58:00",
              "03-31T00:50:00", "03-31T00:30:00", "03-31T00:00:00", "03-30T23:00:00", "03-30T23:00:00", "03-30T23:00:00"] },
            // 03:30 CEST, after it, and two slices back
            { zone: "Europe/Berlin", at: "2024-03-31T01:30:00Z", prev: 0, starts: ["03-31T01:30:00", "03-31T01:30:00",
              "03-31T01:30:00", "03-31T01:30:00", "03-31T01:00:00", "03-31T00:00:00", "03-30T22:00:00", "03-30T22:00:00"] },
            { zone: "Europe/Berlin", at: "2024-03-31T01:30:00Z", prev: 2, starts: ["03-31T01:29:40", "03-31T01:26:00",
              "03-31T01:10:00", "03-31T00:30:00", "03-30T23:00:00", "03-30T20:00:00", "03-30T14:00:00", "03-29T22:00:00"] },
            // the repeated hour of 27 October: 02:30 CEST, then 02:30 CET
            { zone: "Europe/Berlin", at: "2024-10-27T00:30:00Z", prev: 0, starts: ["10-27T00:30:00", "10-27T00:30:00",
              "10-27T00:30:00", "10-27T00:30:00", "10-27T00:00:00", "10-27T00:00:00", "10-26T22:00:00", "10-26T22:00:00"] },
            { zone: "Europe/Berlin", at: "2024-10-27T01:30:00Z", prev: 0, starts: ["10-27T01:30:00", "10-27T01:30:00",
              "10-27T01:30:00", "10-27T01:30:00", "10-27T01:00:00", "10-27T01:00:00", "10-26T23:00:00", "10-26T23:00:00"] },
            // a half-hour offset: 10:07:30 local
            { zone: "Asia/Kolkata", at: "2024-05-01T04:37:30Z", prev: 0, starts: ["05-01T04:37:30", "05-01T04:36:00",
              "05-01T04:30:00", "05-01T04:30:00", "05-01T04:30:00", "05-01T04:30:00", "05-01T02:30:00", "04-30T18:30:00"] },
            // clocks jump from midnight to 01:00: 01:30 CDT, and 23:59:59 CST one slice back
            { zone: "America/Havana", at: "2024-03-10T05:30:00Z", prev: 0, starts: ["03-10T05:30:00", "03-10T05:30:00",
              "03-10T05:30:00", "03-10T05:30:00", "03-10T05:00:00", "03-10T04:00:00", "03-10T04:00:00", "03-10T04:00:00"] },
            { zone: "America/Havana", at: "2024-03-10T04:59:59Z", prev: 1, starts: ["03-10T04:59:40", "03-10T04:56:00",
              "03-10T04:40:00", "03-10T04:00:00", "03-10T03:00:00", "03-10T01:00:00", "03-09T21:00:00", "03-09T05:00:00"] },
        ]
        var rows = []
        table.forEach(function (c) {
            for (var level = 0; level < 8; ++level)
                rows.push({ tag: c.zone + " " + c.at + " -" + c.prev + " level " + level, zone: c.zone, at: c.at,
                            prev: c.prev, level: level, start: "2024-" + c.starts[level] + ".000Z" })
        })
        return rows
    }
    function test_slot_start(data) {
        verify(zoneClock.use(data.zone))
        var offset = function (utc) { return zoneClock.utcOffset(utc) }
        var got = Timeline.getSlotDateTimestamp(data.level, at(data.at), data.prev, secs, offset)
        compare(new Date(got).toISOString(), data.start)
        // inside the host the component's own zone is the server's
        compare(Timeline.getSlotDateTimestamp(data.level, at(data.at), data.prev, secs), got)
    }

    function test_pure_functions() {
        var head = at("2024-05-01T10:00:00Z")
        compare(Timeline.getTSWithOffsetWithoutMs(1234567, 10), 1244000)
        compare(Timeline.getTSWithOffsetWithoutMs(-1500, 0), -2000)
        compare(Timeline.getTimestampByPos(150, secs, 100, head, KvTimelineRange._12min), head + 180000)
        compare(Timeline.getTimestampByPos(150, [], 100, head, KvTimelineRange._12min), head)
        compare(Timeline.getPosByTimestamp(head + 180000, secs, 100, head, KvTimelineRange._12min), 150)
        for (var level = 0; level < 8; ++level) {
            [0, 33.3, 599.9, -20].forEach(function (x) {
                var t = Timeline.getTimestampByPos(x, secs, 137, head, level)
                fuzzyCompare(Timeline.getTimestampByPos(Timeline.getPosByTimestamp(t, secs, 137, head, level), secs, 137,
                                                        head, level), t, 1)
            })
        }
        compare(Timeline.timeDurationToPixel(120000, 1 / 1200), 100)
        compare(Timeline.pixelDurationToTime(100, 1200), 120000)
        var edges = Timeline.calcBoundryDateTimestamp(KvTimelineRange._12min, 1200, 1250, 6, secs, 100, head, head + 720000)
        compare(edges.headTs, head + 60000)
        compare(edges.tailTs, head + 780000)
        var hover = { x: 145, width: 10 }
        compare(Timeline.updateHoverTickerTime(hover, secs, 100, head, KvTimelineRange._12min), "10:03:00")
        zoneClock.use("Asia/Kolkata")
        compare(Timeline.updateHoverTickerTime(hover, secs, 100, head, KvTimelineRange._12min), "15:33:00")
    }

    // ---- KvTimeline ----

    function test_set_date_places_the_time_under_the_indicator() {
        var tl = make()
        // as made: the indicator in the middle at the current time, two-minute slices, no slices yet
        compare(tl.indicator.centerX, 300)
        compare(tl.visualRangeScale, KvTimelineRange._12min)
        verify(Math.abs(tl.indicatorTimestamp - Date.now()) < 60000)
        compare(slices(tl).length, 0)
        var repaints = spyOn(tl, "repaint")
        var t = at("2024-05-01T10:07:37.250Z")
        tl.setDate(t)
        compare(repaints.count, 1)
        var list = slices(tl)
        compare(list.length, 30)
        // the indicator (x = 300) is in the fourth visible slice: the visible six start at 10:00
        compare(new Date(list[12]).toISOString(), "2024-05-01T10:00:00.000Z")
        compare(new Date(list[0]).toISOString(), "2024-05-01T09:36:00.000Z")
        compare(new Date(list[29]).toISOString(), "2024-05-01T10:34:00.000Z")
        for (var i = 1; i < list.length; ++i)
            compare(list[i] - list[i - 1], 120000)
        compare(tl.bufferHeadTimestamp, list[0])
        compare(tl.bufferTailTimestamp, list[29])
        compare(tl.indicatorTimestamp, t)
        compare(tl.indicator.centerX, 300)
        fuzzyCompare(tl.getPosByTimestamp(t), 300, 1e-6)
        fuzzyCompare(tl.visualHeadTimestamp, t - 300 * 1200, 1e-3)
        fuzzyCompare(carry(tl), 0, 1e-6)
        compare(tl.sliceWidth, 100)
        compare(tl.millisecondPerPixelSize, 1200)
        compare(tl.visualRangeScale, KvTimelineRange._12min)
    }

    function test_labels_fall_on_even_minutes_across_a_change_of_the_clocks() {
        zoneClock.use("Europe/Berlin")
        var tl = make()
        tl.setDate(at("2024-03-31T00:59:00Z"))
        compare(tl.visualTailTimestamp - tl.visualHeadTimestamp, 12 * 60000)
        var shown = []
        var list = slices(tl)
        for (var i = 0; i < list.length; ++i) {
            var label = findChild(sliceItem(tl, i), "timeLabel").text
            verify(/^\d\d:\d[02468]:00$/.test(label), label)
            if (list[i] >= at("2024-03-31T00:50:00Z") && list[i] <= at("2024-03-31T01:10:00Z"))
                shown.push(label)
        }
        compare(shown, ["01:50:00", "01:52:00", "01:54:00", "01:56:00", "01:58:00", "03:00:00", "03:02:00", "03:04:00",
                        "03:06:00", "03:08:00", "03:10:00"])
    }

    function test_moving_to_a_time_beyond_the_tail_rebuilds() {
        var tl = make()
        tl.setDate(at("2024-05-01T10:07:30Z"))
        var repaints = spyOn(tl, "repaint")
        var t = tl.visualTailTimestamp + 2 * tl.millisecondPerPixelSize
        tl.movingTo(t)
        compare(tl.indicatorTimestamp, t)
        compare(tl.movingTimestamp, t)
        fuzzyCompare(tl.getPosByTimestamp(t), tl.indicator.centerX, 1e-6)
        compare(tl.bufferHeadTimestamp, Timeline.getSlotDateTimestamp(tl.visualRangeScale, t, 3 + 12, secs,
                                                                      function () { return 0 }))
        compare(repaints.count, 1)
    }

    function test_moving_to_carries_parts_of_a_pixel() {
        var tl = make()
        var t0 = at("2024-05-01T10:07:30Z")
        tl.setDate(t0)
        var s = strip(tl)
        var x0 = s.contentX
        var step = 0.3 * tl.millisecondPerPixelSize
        tl.movingTo(t0 + step)
        compare(s.contentX, x0)
        fuzzyCompare(carry(tl), 0.3, 1e-6)
        compare(tl.movingTimestamp, t0 + step)
        compare(tl.indicatorTimestamp, t0 + step)
        tl.movingTo(t0 + 2 * step)
        fuzzyCompare(s.contentX, x0 + 1, 1e-9)
        // 0.6 px carried: the strip moved by one whole pixel, 0.4 px too far
        fuzzyCompare(carry(tl), -0.4, 1e-6)
        compare(tl.movingTimestamp, t0 + 2 * step)
        compare(tl.indicatorTimestamp, t0 + 2 * step)
    }

    function test_a_user_move_ends_on_a_whole_second_data() {
        return [
            { tag: "600 ms up", end: "2024-05-01T12:00:00.600Z", snapped: "2024-05-01T12:00:01.000Z" },
            { tag: "400 ms down", end: "2024-05-01T12:00:00.400Z", snapped: "2024-05-01T12:00:00.000Z" },
        ]
    }
    function test_a_user_move_ends_on_a_whole_second(data) {
        var tl = make()
        tl.zoomTo(KvTimelineRange._1min)
        tl.setDate(at("2024-05-01T11:59:58Z"))
        var s = strip(tl)
        var started = spyOn(tl, "draggingStart")
        var stopped = spyOn(tl, "draggingStopToSetTimeChanged")
        mousePress(s, 400, 30)
        for (var x = 390; x >= 350; x -= 10)
            mouseMove(s, x, 30, 20)
        verify(tl.isTimelineDragging)
        compare(started.count, 1)
        // where the move ends
        s.contentX += (at(data.end) - tl.indicatorTimestamp) / tl.millisecondPerPixelSize
        fuzzyCompare(tl.indicatorTimestamp, at(data.end), 0.01)
        mouseRelease(s, 350, 30, Qt.LeftButton, Qt.NoModifier, 300) // held still: no flick
        tryCompare(tl, "isTimelineMoving", false)
        compare(new Date(tl.indicatorTimestamp).toISOString(), data.snapped)
        fuzzyCompare(tl.getPosByTimestamp(tl.indicatorTimestamp), tl.indicator.centerX, 1e-6)
        compare(started.count, 1)
        compare(stopped.count, 1)
        compare(stopped.signalArguments[0][0], at(data.snapped))
    }

    function test_a_flick_ends_on_a_whole_second() {
        var tl = make()
        tl.setDate(at("2024-05-01T12:00:00Z"))
        var s = strip(tl)
        var started = spyOn(tl, "draggingStart")
        var stopped = spyOn(tl, "draggingStopToSetTimeChanged")
        mousePress(s, 500, 30)
        for (var x = 480; x >= 300; x -= 30)
            mouseMove(s, x, 30, 5)
        mouseRelease(s, 300, 30, Qt.LeftButton, Qt.NoModifier, 5)
        verify(tl.isTimelineMoving, "flicking on")
        tryCompare(tl, "isTimelineMoving", false, 5000)
        compare(tl.indicatorTimestamp % 1000, 0)
        verify(tl.indicatorTimestamp > at("2024-05-01T12:00:00Z"))
        fuzzyCompare(tl.getPosByTimestamp(tl.indicatorTimestamp), tl.indicator.centerX, 1e-6)
        compare(started.count, 1)
        compare(stopped.count, 1)
        compare(stopped.signalArguments[0][0], tl.indicatorTimestamp)
        compare(slices(tl).length, 30)
    }

    function test_slices_slide_by_one() {
        var tl = make()
        tl.setDate(at("2024-05-01T10:07:30Z"))
        var s = strip(tl)
        var before = slices(tl)
        var changed = spyOn(tl, "sliceBoundaryChanged")
        var w = tl.sliceWidth
        s.contentX += 18 * w - tl.realCntX
        var forward = slices(tl)
        compare(forward.length, 30)
        compare(forward[0], before[1])
        compare(forward[29], before[29] + 120000)
        compare(changed.count, 1)
        compare(tl.bufferHeadTimestamp, forward[0])
        compare(tl.bufferTailTimestamp, forward[29])
        s.contentX += 6 * w - tl.realCntX
        var back = slices(tl)
        compare(back.length, 30)
        compare(back, before)
        compare(changed.count, 2)
        // the visible strip never jumped: its edges moved by the drags alone
        compare(tl.visualTailTimestamp - tl.visualHeadTimestamp, 12 * 60000)
        fuzzyCompare(tl.getTimestampByPos(0), tl.visualHeadTimestamp, 1e-3)
        compare(sliceItem(tl, 12).utcTimestamp, back[12])
    }

    function test_zoom_at_the_ends_data() {
        return [
            { tag: "in at _1min", from: KvTimelineRange._1min, op: "zoomIn" },
            { tag: "out at _3day", from: KvTimelineRange._3day, op: "zoomOut" },
            { tag: "to 9", from: KvTimelineRange._1hr, op: "zoomTo", level: 9 },
            { tag: "to -1", from: KvTimelineRange._1hr, op: "zoomTo", level: -1 },
        ]
    }
    function test_zoom_at_the_ends(data) {
        var tl = make()
        tl.zoomTo(data.from)
        tl.setDate(at("2024-05-01T10:07:30Z"))
        var repaints = spyOn(tl, "repaint")
        var before = slices(tl)
        if (data.op === "zoomTo")
            tl.zoomTo(data.level)
        else
            tl[data.op]()
        compare(tl.visualRangeScale, data.from)
        compare(slices(tl), before)
        compare(repaints.count, 0)
    }

    function test_zoom_keeps_the_time_at_the_place() {
        var tl = make()
        tl.setDate(at("2024-05-01T10:07:30Z"))
        var t = at("2024-05-01T10:08:00Z")
        tl.zoomIn(t, 150)
        compare(tl.visualRangeScale, KvTimelineRange._1min)
        fuzzyCompare(tl.getPosByTimestamp(t), 150, 1e-6)
        compare(tl.visualTailTimestamp - tl.visualHeadTimestamp, 60000)
        tl.zoomOut()
        tl.zoomOut()
        compare(tl.visualRangeScale, KvTimelineRange._1hr)
        fuzzyCompare(tl.getPosByTimestamp(t), tl.indicator.centerX, 1e-6)
    }

    // The user's road: press the strip, move it 100 px left, let go.
    function test_dragging_the_strip_with_the_pointer() {
        var tl = make()
        var t0 = at("2024-05-01T10:07:00Z")
        tl.setDate(t0)
        var s = strip(tl)
        var started = spyOn(tl, "draggingStart")
        var stopped = spyOn(tl, "draggingStopToSetTimeChanged")
        var end = pointerDrag(s, 450, 350, 30, 2)
        verify(tl.isTimelineDragging)
        mouseRelease(s, end, 30, Qt.LeftButton, Qt.NoModifier, 300) // held still: no flick
        tryCompare(tl, "isTimelineMoving", false)
        var moved = tl.getPixelDurationToTime(100)
        var expected = Math.round((t0 + moved) / 1000) * 1000
        compare(tl.indicatorTimestamp, expected)
        compare(started.count, 1)
        compare(stopped.count, 1)
        compare(stopped.signalArguments[0][0], expected)
        verify(!tl.isHoverCursorVisibled)
    }

    function test_bad_input_changes_nothing_data() {
        var rows = []
        ;["setDate", "movingTo", "moveIndicatorTo"].forEach(function (op) {
            rows.push({ tag: op + " undefined", op: op, value: undefined })
            rows.push({ tag: op + " NaN", op: op, value: NaN })
            rows.push({ tag: op + " text", op: op, value: "12:00:00" })
        })
        return rows
    }
    function test_bad_input_changes_nothing(data) {
        var tl = make()
        tl.setDate(at("2024-05-01T10:07:30Z"))
        var repaints = spyOn(tl, "repaint")
        var before = { head: tl.visualHeadTimestamp, time: tl.indicatorTimestamp, moving: tl.movingTimestamp,
                       x: tl.indicator.x, slices: slices(tl) }
        benchControl.clearConsole()
        tl[data.op](data.value)
        compare(errors().length, 1, benchControl.consoleMessages().join("|"))
        compare(tl.visualHeadTimestamp, before.head)
        compare(tl.indicatorTimestamp, before.time)
        compare(tl.movingTimestamp, before.moving)
        compare(tl.indicator.x, before.x)
        compare(slices(tl), before.slices)
        compare(repaints.count, 0)
    }

    function test_outside_the_host_labels_use_the_local_zone() {
        zoneClock.use("Asia/Kolkata")
        benchControl.removeContextProperty("uifEnv")
        var tl = make()
        var t = at("2024-05-01T10:07:30Z")
        tl.setDate(t)
        var first = slices(tl)[12]
        compare(findChild(sliceItem(tl, 12), "timeLabel").text, Qt.formatDateTime(new Date(first), "hh:mm:ss"))
        compare(new Date(first).getMinutes() % 2, 0)
        fuzzyCompare(tl.getPosByTimestamp(t), 300, 1e-6)
    }

    function test_dragging_the_indicator_data() {
        return [
            { tag: "within", to: 150, centre: 150 },
            { tag: "past the left end", to: -200, centre: 0 },
            { tag: "past the right end", to: 900, centre: 600 },
            { tag: "own left limit", to: 20, centre: 100 + 10.5, minX: 100 },
        ]
    }
    function test_dragging_the_indicator(data) {
        var tl = make()
        tl.setDate(at("2024-05-01T10:07:30Z"))
        if (data.minX !== undefined)
            tl.indicator.dragMinX = data.minX
        var started = spyOn(tl, "draggingStart")
        var stopped = spyOn(tl, "draggingStopToSetTimeChanged")
        var bounds = spyOn(tl, "visualBoundaryChanged")
        var end = pointerDrag(tl, tl.indicator.centerX, data.to, 20)
        verify(tl.isIndicatorDragging)
        verify(!tl.isHoverCursorVisibled)
        mouseRelease(tl, end, 20)
        fuzzyCompare(tl.indicator.centerX, data.centre, 0.5)
        fuzzyCompare(tl.indicatorTimestamp, tl.getTimestampByPos(tl.indicator.centerX), 1e-3)
        compare(started.count, 1)
        compare(bounds.count, 1)
        compare(stopped.count, 1)
        compare(stopped.signalArguments[0][0], tl.indicatorTimestamp)
    }

    function test_the_indicator_keeps_its_share_of_the_width() {
        var tl = make()
        tl.setDate(at("2024-05-01T10:07:30Z"))
        mouseRelease(tl, pointerDrag(tl, 300, 150, 20), 20)
        fuzzyCompare(tl.indicator.centerX, 150, 0.5)
        var t = tl.indicatorTimestamp
        var repaints = spyOn(tl, "repaint")
        var sliceChanges = spyOn(tl, "sliceBoundaryChanged")
        var bounds = spyOn(tl, "visualBoundaryChanged")
        tl.width = 800
        compare(repaints.count, 1)
        compare(sliceChanges.count, 0)
        // 10 ms later: the indicator back at its share, the strip rebuilt around its time
        tryCompare(sliceChanges, "count", 1)
        compare(repaints.count, 2)
        compare(bounds.count, 1)
        fuzzyCompare(tl.indicator.centerX, 200, 0.5)
        compare(tl.indicatorTimestamp, t)
        fuzzyCompare(tl.getPosByTimestamp(t), tl.indicator.centerX, 1e-6)
    }

    function test_move_indicator_to_data() {
        return [
            { tag: "inside", offset: 60000, moves: true },
            { tag: "before the head", offset: -7 * 60000, moves: false },
            { tag: "after the tail", offset: 7 * 60000, moves: false },
        ]
    }
    function test_move_indicator_to(data) {
        var tl = make()
        var t0 = at("2024-05-01T10:07:30Z")
        tl.setDate(t0)
        var x = tl.indicator.x
        tl.moveIndicatorTo(t0 + data.offset)
        if (data.moves) {
            fuzzyCompare(tl.indicator.centerX, tl.getPosByTimestamp(t0 + data.offset), 1e-6)
            compare(tl.indicatorTimestamp, t0 + data.offset)
        } else {
            compare(tl.indicator.x, x)
            compare(tl.indicatorTimestamp, t0)
        }
    }

    function test_hover_cursor_tells_the_time_under_the_mouse() {
        var tl = make()
        tl.setDate(at("2024-05-01T10:07:30Z"))
        var s = strip(tl)
        mouseMove(s, 200, 20)
        verify(tl.isHoverCursorVisibled)
        var hover = findChild(tl, "hoverCursor")
        fuzzyCompare(tl.hoverCursorPosition + hover.width / 2, 200, 1e-6)
        compare(findChild(tl, "hoverTime").text,
                Qt.formatDateTime(new Date(new Date(tl.getTimestampByPos(200)).getTime() ), "hh:mm:ss"))
        compare(findChild(tl, "hoverTime").text, "10:05:30")
        // hidden while the strip is dragged
        mousePress(s, 200, 20)
        mouseMove(s, 180, 20, 20)
        mouseMove(s, 160, 20, 20)
        verify(tl.isTimelineDragging)
        verify(!tl.isHoverCursorVisibled)
        mouseMove(s, 150, 20, 20)
        verify(!tl.isHoverCursorVisibled)
        mouseRelease(s, 150, 20)
        tl.setHoverCursorInvisible()
        verify(!tl.isHoverCursorVisibled)
    }

    function test_a_click_on_the_strip_data() {
        return [
            { tag: "moves the indicator", adjust: true },
            { tag: "moves the indicator without a move before", adjust: true, still: true },
            { tag: "only reports", adjust: false },
        ]
    }
    function test_a_click_on_the_strip(data) {
        var tl = make({ enableAdjIndicator: data.adjust })
        tl.setDate(at("2024-05-01T10:07:30Z"))
        var clicks = spyOn(tl, "clicked")
        var set = spyOn(tl, "clickToSetTimeChanged")
        var s = strip(tl)
        var expected = tl.getTimestampByPos(200)
        if (!data.still)
            mouseMove(s, 200, 20)
        mouseClick(s, 200, 20)
        compare(clicks.count, 1)
        compare(clicks.signalArguments[0][1], 200)
        if (data.adjust) {
            compare(set.count, 1)
            fuzzyCompare(set.signalArguments[0][0], expected, 1e-3)
            fuzzyCompare(tl.indicator.centerX, 200, 1e-6)
            fuzzyCompare(tl.indicatorTimestamp, expected, 1e-3)
        } else {
            compare(set.count, 0)
            compare(tl.indicator.centerX, 300)
            compare(tl.indicatorTimestamp, at("2024-05-01T10:07:30Z"))
        }
    }

    function test_hover_from_a_decoration_and_the_tip() {
        var tl = make()
        tl.setDate(at("2024-05-01T10:07:30Z"))
        var host = createTemporaryObject(hostComponent, tl)
        tl.compHovered({ kind: "bookmark" }, at("2024-05-01T10:03:04Z"), { host: host, pos: 30 })
        verify(tl.isHoverCursorVisibled)
        fuzzyCompare(tl.hoverCursorPosition + findChild(tl, "hoverCursor").width / 2, 70, 1e-6)
        compare(findChild(tl, "hoverTime").text, "10:03:04")
        tl.compExited()
        verify(!tl.isHoverCursorVisibled)

        var entries = findChild(tl, "hoverEntries")
        tl.indicatorInfoModel.append({ nameRole: "Recording", colorRole: "#2ecc71" })
        tl.indicatorInfoModel.append({ nameRole: "Event", colorRole: "#e5484d" })
        tl.indicatorInfoModel.append({ nameRole: "Bookmark", colorRole: "#f5b800" })
        benchControl.waitForFrame(tl)
        var names = []
        for (var i = 0; i < entries.children.length; ++i) {
            if (entries.children[i].name !== undefined)
                names.push(entries.children[i].name)
        }
        compare(names, ["Recording", "Event", "Bookmark"])
        verify(entries.width <= 200)
        var oneLine = entries.height
        tl.indicatorInfoModel.append({ nameRole: "A rather long entry name that needs room", colorRole: "#3498db" })
        tl.indicatorInfoModel.append({ nameRole: "And another long one", colorRole: "#3498db" })
        tryCompare(entries, "width", 200)
        tryVerify(function () { return entries.height > oneLine }, 1000, "the entries wrap at 200 px")
    }

    function test_labels_and_the_midnight_date_data() {
        return [
            { tag: "latin", digits: 0x30 },
            { tag: "Arabic-Indic", digits: 0x0660 },
            { tag: "Eastern Arabic-Indic", digits: 0x06F0 },
        ]
    }
    function test_labels_and_the_midnight_date(data) {
        if (data.digits !== 0x30) {
            var plugin = benchControl.contextProperty("ServerInfoPlugin")
            plugin.returns.getDateTimeString = function (utc, fmt) {
                return zoneClock.dateTimeString(utc, fmt).replace(/[0-9]/g, function (d) {
                    return String.fromCharCode(data.digits + Number(d))
                })
            }
        }
        var tl = make()
        tl.setDate(at("2024-05-01T23:59:00Z"))
        var list = slices(tl)
        var midnight = 0
        for (var i = 0; i < list.length; ++i) {
            var item = sliceItem(tl, i)
            var label = findChild(item, "timeLabel")
            var date = findChild(item, "dateLabel")
            compare(Qt.colorEqual(label.color, "#919191"), true)
            compare(label.font.pixelSize, 11)
            // the font's own glyphs: the scalable ones cost a software renderer most of the strip's frame
            compare(label.renderType, Text.NativeRendering, label.text)
            compare(date.renderType, Text.NativeRendering, label.text)
            compare(label.text, zoneClock.dateTimeString(list[i], "hh:mm:ss").replace(/[0-9]/g, function (d) {
                return String.fromCharCode(data.digits + Number(d))
            }))
            var isMidnight = list[i] === at("2024-05-02T00:00:00Z")
            compare(date.visible, isMidnight, label.text)
            if (isMidnight) {
                ++midnight
                compare(date.text, zoneClock.dateTimeString(list[i], _GProperty_.sysDateFmt).replace(/[0-9]/g,
                        function (d) { return String.fromCharCode(data.digits + Number(d)) }))
                verify(Qt.colorEqual(date.color, "#fcfcfc"))
            }
        }
        compare(midnight, 1)
    }

    function test_decoration_layers() {
        var tl = make()
        benchControl.clearConsole()
        tl.setDate(at("2024-05-01T11:01:00Z"))
        compare(new Date(tl.bufferHeadTimestamp).toISOString(), "2024-05-01T10:30:00.000Z")
        madeDecorations = 0
        destroyedDecorations = 0
        tl.underTmlCompList = [wrapperA, wrapperB]
        compare(madeDecorations, 2)
        var under = findChild(tl, "underLayer")
        var a = findChild(under, "wrapperA")
        verify(a)
        compare(a.timelineHost, tl)
        tl.underTmlCompList = [wrapperB]
        tryCompare(tc, "destroyedDecorations", 2)
        compare(madeDecorations, 3)
        verify(!findChild(under, "wrapperA"))
        compare(findChild(under, "wrapperB").timelineHost, tl)

        tl.aboveTmlCompList = [intervalLayer]
        var above = findChild(tl, "aboveLayer")
        var bar = findChild(above, "hourBar")
        verify(bar.visible)
        fuzzyCompare(bar.x, tl.getPosByTimestamp(tl.bufferHeadTimestamp), 1e-6)
        fuzzyCompare(bar.width, tl.getTimeDurationToPixel(30 * 60000), 1e-6)
        verify(!findChild(above, "earlyBar").visible)
        // it follows the strip
        var x = bar.x
        tl.movingTo(tl.indicatorTimestamp + 10 * tl.millisecondPerPixelSize)
        fuzzyCompare(bar.x, x - 10, 1e-6)
        // moved by its own span, also on the next repaint
        bar.end = at("2024-05-01T10:40:00Z")
        fuzzyCompare(bar.width, tl.getTimeDurationToPixel(10 * 60000), 1e-6)
        tl.repaint()
        fuzzyCompare(bar.width, tl.getTimeDurationToPixel(10 * 60000), 1e-6)
        // one brought into the slices by its own span follows the strip too; one taken out of them stays hidden
        var early = findChild(above, "earlyBar")
        early.end = at("2024-05-01T10:45:00Z")
        verify(early.visible)
        x = early.x
        bar.start = at("2024-05-01T09:00:00Z")
        bar.end = at("2024-05-01T09:30:00Z")
        verify(!bar.visible)
        tl.movingTo(tl.indicatorTimestamp + 10 * tl.millisecondPerPixelSize)
        fuzzyCompare(early.x, x - 10, 1e-6)
        verify(!bar.visible)
        // slices that slide bring decorations in and out: far ahead the early one is gone, back again it returns
        tl.setDate(at("2024-05-03T11:01:00Z"))
        verify(!early.visible)
        tl.setDate(at("2024-05-01T11:01:00Z"))
        verify(early.visible)
        fuzzyCompare(early.x, tl.getPosByTimestamp(tl.bufferHeadTimestamp), 1e-6)
        compare(benchControl.consoleMessages().filter(function (l) { return /Error|TypeError/.test(l) }), [])

        // the layers emptied: the strip moves on without its old decorations
        tl.aboveTmlCompList = []
        tl.underTmlCompList = []
        wait(0)
        benchControl.clearConsole()
        tl.movingTo(tl.indicatorTimestamp + 10 * tl.millisecondPerPixelSize)
        tl.setDate(at("2024-05-01T11:01:00Z"))
        compare(benchControl.consoleMessages().filter(function (l) { return /Error|TypeError/.test(l) }), [])
    }

    function test_decoration_on_another_host() {
        var host = createTemporaryObject(plainHost, tc)
        var d = createTemporaryObject(decorationComponent, tc, { hostTml: host, start: 10000, end: 20000 })
        compare(d.x, 10)
        compare(d.width, 10)
        host.visualHeadTimestamp = 5000
        host.repaint()
        compare(d.x, 5)
        d.start = 2000000
        verify(!d.visible)
    }
}
