import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Playback/TimelinePanel"
import "../timeline_panel/PanelSuite.js" as PanelSuite

// Choosing an export or bookmark range on the timeline panel with the pointer: opening it at the
// play head, its handles and bar, clicks that move its nearer end, the six-hour export limit and
// closing it.
TestCase {
    id: tc
    name: "RangeSelection"
    width: 1920
    height: 300
    visible: true
    when: windowShown

    readonly property real t0: Date.parse("2024-05-01T10:00:00Z")
    property var sigs: []

    Component {
        id: panelComponent
        TimelinePanel { y: 100; width: 1476; height: 110 }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        zoneClock.use("UTC")
        framework.set("isStandalone", false)
    }
    function child(item, name) {
        var c = findChild(item, name)
        verify(c, name)
        return c
    }
    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function names() { return tc.sigs.map(function (s) { return s.name }) }
    // A panel at t0 in the given state with its export range open.
    function opened(state) {
        var panel = createTemporaryObject(panelComponent, tc)
        verify(panel)
        var tl = child(panel, "timeline")
        PanelSuite.settle(tc, tl)
        tl.setDate(t0)
        panel.setPlayState(state)
        tc.sigs = PanelSuite.record(panel, ["pauseButtonClicked", "seek"])
        child(panel, "exportControls").gotoExportMode()
        var d = child(panel, "timelineDecorations")
        verify(d.isRangeSelecting)
        compare(d.rangeKind, "export")
        return { panel: panel, tl: tl, d: d, range: d.currentRange }
    }
    // Presses at x0 of an item, moves to x1 in steps, releases; the points are taken where the item
    // was at the press (the handles and the bar move under the pointer).
    function drag(item, x0, x1, y) {
        var p = item.mapToItem(tc, x0, y)
        mousePress(tc, p.x, p.y)
        for (var i = 1; i <= 10; ++i)
            mouseMove(tc, p.x + (x1 - x0) * i / 10, p.y, 10)
        mouseRelease(tc, p.x + x1 - x0, p.y)
    }

    function test_opening_data() {
        return [
            { tag: "pause", state: TimelineStatus.pause, pauses: false },
            { tag: "playing", state: TimelineStatus.playing, pauses: true },
            { tag: "rewinding", state: TimelineStatus.rewinding, pauses: true },
        ]
    }
    function test_opening(data) {
        var o = opened(data.state)
        // one slice width ending at the play head
        fuzzyCompare(o.d.selectedRangeEnd, t0, o.tl.millisecondPerPixelSize)
        fuzzyCompare(o.d.selectedRangeEnd - o.d.selectedRangeStart, o.tl.sliceWidth * o.tl.millisecondPerPixelSize,
                     o.tl.millisecondPerPixelSize)
        verify(o.d.resetPlayStartInRangeSelect)
        compare(names().indexOf("pauseButtonClicked") >= 0, data.pauses)
        verify(o.range.visible)
        fuzzyCompare(o.d.selectedRangeCenterX, o.range.rangeCenterPosition, 1)
        // the date fields show the end after a moment
        var fields = child(o.panel, "dateTimeControl")
        tryCompare(fields, "shownTime", zoneClock.dateTimeString(o.d.selectedRangeEnd, "hh:mm:ss"))
    }

    function test_handles() {
        var o = opened(TimelineStatus.pause)
        var left = child(o.range, "leftHandle"), right = child(o.range, "rightHandle")
        var edited = spyOn(o.range, "edited"), centres = spyOn(o.range, "centerPosChanged")
        var end = o.d.selectedRangeEnd
        // the left handle dragged past the right end stops at it
        drag(left, left.width / 2, left.width / 2 + o.tl.sliceWidth * 2, left.height / 2)
        verify(edited.count >= 1)
        verify(o.range.touchedLeft)
        compare(o.d.selectedRangeEnd, end, "the end stays")
        verify(o.d.selectedRangeStart < end)
        fuzzyCompare(o.d.selectedRangeStart, end, 2 * o.tl.millisecondPerPixelSize)
        verify(centres.count > 0)
        fuzzyCompare(o.d.selectedRangeCenterX, o.range.rangeCenterPosition, 1)
        // the right handle keeps a positive width
        var start = o.d.selectedRangeStart
        drag(right, right.width / 2, right.width / 2 - 300, right.height / 2)
        verify(!o.range.touchedLeft)
        compare(o.d.selectedRangeStart, start)
        verify(o.d.selectedRangeEnd > start)
        // and out again to the right
        drag(right, right.width / 2, right.width / 2 + 100, right.height / 2)
        fuzzyCompare(o.d.selectedRangeEnd - start, 100 * o.tl.millisecondPerPixelSize, 3 * o.tl.millisecondPerPixelSize)
        verify(names().indexOf("pauseButtonClicked") >= 0, "editing pauses the cell")
    }

    function test_bar_drag_moves_both_ends() {
        var o = opened(TimelineStatus.pause)
        var bar = child(o.range, "rangeBar")
        var dragging = spyOn(o.range, "rangDragging"), edited = spyOn(o.range, "edited")
        var s = o.d.selectedRangeStart, e = o.d.selectedRangeEnd
        drag(bar, bar.width / 2, bar.width / 2 - 50, bar.height / 2)
        verify(dragging.count > 0)
        compare(edited.count, 1)
        var shift = o.d.selectedRangeStart - s
        fuzzyCompare(shift, -50 * o.tl.millisecondPerPixelSize, 2 * o.tl.millisecondPerPixelSize)
        fuzzyCompare(o.d.selectedRangeEnd - e, shift, 1)
        fuzzyCompare(o.d.selectedRangeCenterX, o.range.rangeCenterPosition, 1)
    }

    function test_click_moves_the_nearer_end_data() {
        return [
            { tag: "left of the middle", dx: -40, left: true },
            { tag: "right of the middle", dx: 30, left: false },
        ]
    }
    function test_click_moves_the_nearer_end(data) {
        var o = opened(TimelineStatus.pause)
        var bar = child(o.range, "rangeBar")
        var x = bar.width / 2 + data.dx
        var t = o.tl.getTimestampByPos(bar.x + x)
        var s = o.d.selectedRangeStart, e = o.d.selectedRangeEnd
        mouseClick(bar, x, bar.height / 2)
        compare(o.range.touchedLeft, data.left)
        fuzzyCompare(data.left ? o.d.selectedRangeStart : o.d.selectedRangeEnd, t, o.tl.millisecondPerPixelSize)
        compare(data.left ? o.d.selectedRangeEnd : o.d.selectedRangeStart, data.left ? e : s)
        // previewed
        verify(tc.sigs.some(function (g) { return g.name === "seek" }))
    }

    function test_export_limit_data() {
        return [
            { tag: "6 h", span: 6 * 3600000, invalid: false },
            { tag: "6 h 0 min 1 s", span: 6 * 3600000 + 1000, invalid: true },
        ]
    }
    function test_export_limit(data) {
        var o = opened(TimelineStatus.pause)
        o.range.setAttachBoundary(t0 - data.span, t0)
        compare(o.range.invalid, data.invalid)
        var bar = child(o.range, "rangeBar")
        compare(bar.color, data.invalid ? "#000000" : "#ffffff")
        var text = child(o.range, "rangeInvalidText")
        compare(text.visible, data.invalid)
        compare(text.text, "Duration limitation : 6 hour")
        compare(child(o.panel, "timelineControls").invalidExport, data.invalid)
    }

    function test_closing_in_pause_puts_the_timeline_at_the_touched_end() {
        var o = opened(TimelineStatus.pause)
        o.range.setAttachBoundary(t0 - 3600000, t0 - 1800000)
        var exited = spyOn(o.range, "exited")
        o.panel.closeExport()
        verify(!o.d.isRangeSelecting)
        verify(!o.range.visible)
        compare(exited.count, 1)
        compare(exited.signalArguments[0][0], t0 - 1800000)
        compare(o.panel.indicatorTimestamp, t0 - 1800000)
    }

    function test_right_click_on_the_range_opens_the_menu() {
        var o = opened(TimelineStatus.pause)
        var bar = child(o.range, "rangeBar")
        mouseClick(bar, bar.width / 2, bar.height / 2, Qt.RightButton)
        var menu = child(o.panel, "timelineMenu")
        verify(menu.opened)
        var at = bar.mapToItem(o.panel, bar.width / 2, bar.height / 2)
        var options = menu.optionMenu
        fuzzyCompare(options.x, Math.min(at.x, o.panel.width - options.width), 1)
        menu.close()
    }
}
