import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/KorvQuick/KvTimeline"
import "qrc:/Kesl2/Playback/TimelinePanel/TimelinePanelCtrl.js" as Ctrl
import KExtension.Preferences 1.0
import "PanelSuite.js" as PanelSuite

// The timeline panel as the playback mediator drives it: play state, ticks through the ends of a
// selected range, steps, drags with the preview, date entry, zoom and the right-click menu; every
// user action is checked by the signals the mediator would get, in order.
TestCase {
    id: tc
    name: "TimelinePanel"
    width: 1920
    height: 300
    visible: true
    when: windowShown

    readonly property var signalNames: [
        "playButtonClicked", "rewindButtonClicked", "pauseButtonClicked", "previousFrameButtonClicked",
        "nextFrameButtonClicked", "synchronousButtonClicked", "speedUpButtonClicked", "speedDownButtonClicked",
        "speedResetButtonClicked", "timeSliceClicked", "dateTimeStartEditing", "dateTimeSettingChanged", "seek",
        "startToExportVideoClip", "eventTypeListChanged", "updateExportSection", "openBookmarkRangeSelector",
        "closeBookmarkRangeSelector", "seekToBookmark", "playOnTimestamp", "rewindOnTimestamp", "addBookmark",
        "switchToLive", "cancelExportTask", "retryExportTask", "cleanAllExportTasks", "openExportDownloadFolder"]
    readonly property real t0: Date.parse("2024-05-01T10:00:00Z")
    // the signals of the panel made last, in order: {name, args}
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
        framework.clearRecords()
        benchControl.clearConsole()
    }
    function cleanup() {
        framework.set("isStandalone", false)
    }

    // A panel and the list of its signals to the mediator, in order: {name, args}.
    function make(props) {
        var panel = createTemporaryObject(panelComponent, tc, props || {})
        verify(panel)
        tc.sigs = PanelSuite.record(panel, signalNames)
        PanelSuite.settle(tc, timeline(panel))
        return panel
    }
    function names(panel) { return tc.sigs.map(function (s) { return s.name }) }
    function clear(panel) { tc.sigs.length = 0 }
    function only(panel, name) { return tc.sigs.filter(function (s) { return s.name === name }) }
    function child(panel, name) {
        var c = findChild(panel, name)
        verify(c, name)
        return c
    }
    function timeline(panel) { return child(panel, "timeline") }
    function decorations(panel) { return child(panel, "timelineDecorations") }
    function controls(panel) { return child(panel, "timelineControls") }
    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    // The panel at t0 in the given state, a range from..to (ms after t0) chosen when asked.
    function playingAt(state, range) {
        var panel = make()
        timeline(panel).setDate(t0)
        panel.setPlayState(state)
        if (range) {
            var d = decorations(panel)
            d.openWith("export")
            d.currentRange.setAttachBoundary(t0 + range[0], t0 + range[1])
            // the range's new end was previewed: that seek is not the case's
            child(panel, "previewAgent").stop()
            d.resetPlayStartInRangeSelect = false
        }
        clear(panel)
        return panel
    }
    // Moves the pointer from x0 to x1 at y over an item (see the timeline suite: a flickable starts
    // its drag on the move after the drag distance, moves = 2); the button stays down.
    function pointerDrag(item, x0, x1, y, moves) {
        var sign = x1 < x0 ? -1 : 1
        mousePress(item, x0, y)
        var start = x0
        for (var m = 0; m < (moves || 1); ++m) {
            start += sign * (m === 0 ? Qt.styleHints.startDragDistance + 1 : 1)
            mouseMove(item, start, y, 20)
        }
        var end = x1 + (start - x0)
        for (var i = 1; i <= 10; ++i)
            mouseMove(item, start + (end - start) * i / 10, y, 20)
        return end
    }
    function dragIndicator(panel, by) {
        var ind = timeline(panel).indicator
        var end = pointerDrag(ind, ind.width / 2, ind.width / 2 + by, 30)
        return { item: ind, x: end, y: 30 }
    }
    function dragStrip(panel, by) {
        var strip = findChild(timeline(panel), "timelineStrip")
        var end = pointerDrag(strip, 200, 200 + by, 20, 2)
        return { item: strip, x: end, y: 20 }
    }
    function release(at) { mouseRelease(at.item, at.x, at.y) }

    // ---- layout ----

    function test_timeline_width_data() {
        return [
            { tag: "full HD", width: 1920, ratio: 0.75 },
            { tag: "wider", width: 2560, ratio: 0.75 },
            { tag: "smallest window", width: 1032, ratio: 0.95 },
            { tag: "half way", width: 1476, ratio: 0.85 },
        ]
    }
    function test_timeline_width(data) {
        var panel = make({ width: data.width })
        fuzzyCompare(panel.timelineVisualWidth, data.width * data.ratio, 1e-6)
        var tl = timeline(panel)
        fuzzyCompare(tl.x, (data.width - tl.width) / 2, 1e-6)
        compare(tl.y + tl.height, panel.height, "the timeline sits at the bottom")
        compare(controls(panel).y, 20)
        compare(controls(panel).width, tl.width)
        // never wider than 95 %, however narrow the panel
        fuzzyCompare(Ctrl.timelineWidth(800, 1920, 1032, 0.75, 0.95), 760, 1e-6)
    }

    // ---- following playback and the range's ends ----

    function test_tick_tock_moves_the_timeline_or_only_the_indicator_data() {
        return [
            { tag: "no range, paused", state: TimelineStatus.pause, range: null, moves: true },
            { tag: "range, playing", state: TimelineStatus.playing, range: [-60000, 120000], moves: true },
            { tag: "range, rewinding", state: TimelineStatus.rewinding, range: [-120000, 60000], moves: true },
            { tag: "range, paused", state: TimelineStatus.pause, range: [-60000, 120000], moves: false },
        ]
    }
    function test_tick_tock_moves_the_timeline_or_only_the_indicator(data) {
        var panel = playingAt(data.state, data.range)
        var tl = timeline(panel)
        var head = tl.visualHeadTimestamp, x = tl.indicator.x
        panel.tickTock(t0 + 30000)
        compare(panel.indicatorTimestamp, t0 + 30000)
        if (data.moves) {
            verify(tl.visualHeadTimestamp > head, "the strip scrolls")
            compare(tl.indicator.x, x)
        } else {
            compare(tl.visualHeadTimestamp, head)
            verify(tl.indicator.x > x, "the indicator moves over the still strip")
        }
        compare(tc.sigs.length, 0, JSON.stringify(tc.sigs))
    }

    function test_bad_input_is_refused_with_an_error() {
        var panel = playingAt(TimelineStatus.pause)
        benchControl.clearConsole()
        ;["10:00", NaN, undefined, Infinity].forEach(function (t) { panel.tickTock(t) })
        ;[9, -1, "playing", 1.5, undefined].forEach(function (s) { panel.setPlayState(s) })
        compare(panel.indicatorTimestamp, t0)
        compare(panel.ePlayStatus, TimelineStatus.pause)
        var errors = benchControl.consoleMessages().filter(function (l) { return l.indexOf("[Error][TimelinePanel]") >= 0 })
        compare(errors.length, 9, errors.join("|"))
        verify(errors[0].indexOf("tickTock: not a time: 10:00") >= 0, errors[0])
        verify(errors[4].indexOf("setPlayState: not a play state: 9") >= 0, errors[4])
        compare(tc.sigs.length, 0)
    }

    function test_running_through_the_range_ends_data() {
        return [
            // 12:00:59.400 is the end's second: whole seconds are compared
            { tag: "playing through the end", state: TimelineStatus.playing, tick: 60400, edge: 60000,
              click: "playButton", resumes: "playOnTimestamp", from: -60000 },
            { tag: "rewinding through the start", state: TimelineStatus.rewinding, tick: -59100, edge: -60000,
              click: "rewindButton", resumes: "rewindOnTimestamp", from: 60000 },
        ]
    }
    function test_running_through_the_range_ends(data) {
        var panel = playingAt(data.state, [-60000, 60000])
        var d = decorations(panel)
        panel.tickTock(t0 + data.tick - (data.tick > 0 ? 30000 : -30000))
        compare(tc.sigs.length, 0, "inside the range nothing happens")
        panel.tickTock(t0 + data.tick)
        compare(names(panel), ["pauseButtonClicked"])
        compare(panel.indicatorTimestamp, t0 + data.edge)
        verify(d.resetPlayStartInRangeSelect)
        // the mediator pauses; the next play click starts from the other end
        panel.setPlayState(TimelineStatus.pause)
        clear(panel)
        mouseClick(child(panel, data.click))
        compare(names(panel), [data.resumes])
        compare(tc.sigs[0].args[0], t0 + data.from)
        verify(!d.resetPlayStartInRangeSelect)
        compare(panel.indicatorTimestamp, t0 + data.from)
    }

    function test_steps_at_the_range_ends_start_from_the_other_end_data() {
        return [
            { tag: "next at the end", button: "nextFrameButton", at: 60700, signal: "nextFrameButtonClicked", arg: -60000 },
            { tag: "previous at the start", button: "previousFrameButton", at: -60000, signal: "previousFrameButtonClicked",
              arg: 60000 },
            { tag: "next inside", button: "nextFrameButton", at: 10000, signal: "nextFrameButtonClicked", arg: undefined },
        ]
    }
    function test_steps_at_the_range_ends_start_from_the_other_end(data) {
        var panel = playingAt(TimelineStatus.pause, [-60000, 60000])
        panel.enabledNextFrameButton = true
        panel.enabledPreviousFrameButton = true
        panel.tickTock(t0 + data.at)
        decorations(panel).resetPlayStartInRangeSelect = true
        mouseClick(child(panel, data.button))
        compare(names(panel), [data.signal])
        compare(tc.sigs[0].args[0], data.arg === undefined ? undefined : t0 + data.arg)
        verify(!decorations(panel).resetPlayStartInRangeSelect)
        verify(decorations(panel).showIndicator, "the play head shows for a second")
        verify(timeline(panel).indicator.visible)
    }

    function test_a_step_far_outside_the_view_brings_the_timeline_there() {
        var panel = playingAt(TimelineStatus.pause, [-60000, 60000])
        panel.enabledNextFrameButton = true
        panel.tickTock(t0 + 30000)
        timeline(panel).setDate(t0 + 3600000)
        mouseClick(child(panel, "nextFrameButton"))
        var tl = timeline(panel)
        verify(tl.visualHeadTimestamp <= t0 + 30000 && t0 + 30000 <= tl.visualTailTimestamp)
        fuzzyCompare(tl.indicator.centerX, tl.width / 2, 1)
    }

    function test_play_while_playing_is_ignored_and_ordinary_steps() {
        var panel = playingAt(TimelineStatus.playing)
        var c = controls(panel)
        c.clickPlay()
        panel.setPlayState(TimelineStatus.rewinding)
        c.clickRewind()
        compare(tc.sigs.length, 0, JSON.stringify(tc.sigs))
        // a click on the shown pause symbol pauses
        panel.redirectRewindButtonClick()
        compare(names(panel), ["pauseButtonClicked"])
        clear(panel)
        panel.setPlayState(TimelineStatus.pause)
        panel.enabledNextFrameButton = true
        panel.enabledPreviousFrameButton = true
        panel.redirectNextFrameButton()
        panel.redirectPreviousFrameButton()
        compare(names(panel), ["nextFrameButtonClicked", "previousFrameButtonClicked"])
        compare(tc.sigs[0].args[0], undefined)
        compare(tc.sigs[1].args[0], undefined)
        // while the timeline is dragged the step starts from the running time
        panel.tickTock(t0 + 5000)
        clear(panel)
        var at = dragIndicator(panel, 80)
        verify(panel.dragging)
        panel.redirectNextFrameButton()
        release(at)
        var steps = only(panel, "nextFrameButtonClicked")
        compare(steps.length, 1)
        compare(steps[0].args[0], t0 + 5000)
    }

    // ---- preview while dragging ----

    Component { id: agentComponent; PreviewAgent {} }

    function test_preview_agent_seeks_once_per_cool_down_with_the_latest_time() {
        var agent = createTemporaryObject(agentComponent, tc)
        // kicks and seeks in the order they happen, with the time since the first kick
        var events = []
        var clock = Date.now()
        agent.seek.connect(function (t) { events.push({ seek: t, at: Date.now() - clock }) })
        compare(agent.coolDown, 300)
        for (var i = 0; i <= 14; ++i) { // kicks every 50 ms for 700 ms
            events.push({ kick: 1000 + i })
            agent.kick(1000 + i)
            wait(50)
        }
        var kicking = Date.now() - clock
        tryVerify(function () { return !agent.coolingDown }, 1000)
        var seeks = events.filter(function (e) { return e.seek !== undefined })
        var trace = JSON.stringify(events)
        // the first kick seeks at once, then one seek per cool-down while kicks come
        compare(events[1].seek, 1000, trace)
        verify(seeks.length >= 3 && seeks.length <= Math.floor(kicking / 300) + 2, trace)
        for (var k = 1; k < seeks.length; ++k)
            verify(seeks[k].at - seeks[k - 1].at >= 290, trace)
        // each seek takes the latest kick before it
        var latest = -1
        events.forEach(function (e) {
            if (e.kick !== undefined)
                latest = e.kick
            else
                compare(e.seek, latest, trace)
        })
        compare(seeks[seeks.length - 1].seek, 1014, "the drag ends on its latest time")
        // stopping drops the cool-down and the stored time
        events.length = 0
        agent.kick(2000)
        agent.kick(2001)
        agent.stop()
        verify(!agent.coolingDown)
        wait(400)
        compare(events.map(function (e) { return e.seek }), [2000])
    }

    function test_dragging_previews_except_in_stop_and_live_data() {
        return [
            { tag: "pause", state: TimelineStatus.pause, seeks: true },
            { tag: "stop", state: TimelineStatus.stop, seeks: false },
            { tag: "live", state: TimelineStatus.live, seeks: false },
        ]
    }
    function test_dragging_previews_except_in_stop_and_live(data) {
        zoneClock.use("Europe/Berlin")
        var panel = playingAt(data.state)
        var fields = child(panel, "dateTimeControl")
        var at = dragIndicator(panel, -150)
        var t = panel.indicatorTimestamp
        verify(t < t0)
        // the fields follow the indicator in every state
        compare(fields.shownTime, zoneClock.dateTimeString(t, "hh:mm:ss"))
        release(at)
        compare(only(panel, "seek").length > 0, data.seeks)
    }

    // ---- drags ----

    function test_drags_resume_as_before_data() {
        return [
            { tag: "live plays where it ends", state: TimelineStatus.live, strip: false, atStart: ["playButtonClicked"],
              atEnd: "playOnTimestamp", before: TimelineStatus.playing },
            { tag: "playing", state: TimelineStatus.playing, strip: false, atStart: [], atEnd: "playOnTimestamp",
              before: TimelineStatus.playing },
            { tag: "rewinding", state: TimelineStatus.rewinding, strip: true, atStart: [], atEnd: "rewindOnTimestamp",
              before: TimelineStatus.rewinding },
            { tag: "pause", state: TimelineStatus.pause, strip: true, atStart: [], atEnd: "", before: TimelineStatus.pause },
            { tag: "stop", state: TimelineStatus.stop, strip: false, atStart: [], atEnd: "", before: TimelineStatus.stop },
            { tag: "strip in a range", state: TimelineStatus.playing, strip: true, range: true,
              atStart: ["pauseButtonClicked"], atEnd: "", before: TimelineStatus.playing },
            { tag: "indicator in a range", state: TimelineStatus.playing, strip: false, range: true, atStart: [],
              atEnd: "playOnTimestamp", before: TimelineStatus.playing },
        ]
    }
    function test_drags_resume_as_before(data) {
        // a range around the play head, clear of where the strip is taken
        var panel = playingAt(data.state, data.range ? [-60000, 60000] : null)
        var at = data.strip ? dragStrip(panel, -120) : dragIndicator(panel, 100)
        verify(panel.dragging)
        compare(names(panel).filter(function (n) { return n !== "seek" }), data.atStart)
        compare(panel.eplayStatusBeforeDragging, data.before)
        clear(panel)
        release(at)
        tryCompare(panel, "dragging", false)
        var ends = names(panel).filter(function (n) { return n !== "seek" && n !== "timeSliceClicked" })
        compare(ends, data.atEnd === "" ? [] : [data.atEnd])
        if (data.atEnd !== "") {
            compare(tc.sigs.filter(function (s) { return s.name === data.atEnd })[0].args[0], panel.indicatorTimestamp)
        }
    }

    // ---- reset, live ----

    function test_whole_hour_in_the_servers_zone_data() {
        return [
            { tag: "Berlin 10:47", zone: "Europe/Berlin", at: "2024-05-01T08:47:13Z", hour: "2024-05-01T08:00:00.000Z" },
            { tag: "Kolkata 10:47", zone: "Asia/Kolkata", at: "2024-05-01T05:17:00Z", hour: "2024-05-01T04:30:00.000Z" },
            { tag: "UTC on the hour", zone: "UTC", at: "2024-05-01T10:00:00Z", hour: "2024-05-01T10:00:00.000Z" },
        ]
    }
    function test_whole_hour_in_the_servers_zone(data) {
        zoneClock.use(data.zone)
        var t = Date.parse(data.at)
        compare(new Date(Ctrl.wholeHourBefore(t, zoneClock.utcOffset(t))).toISOString(), data.hour)
    }

    function test_reset_default_and_live_mode() {
        zoneClock.use("Europe/Berlin")
        var panel = playingAt(TimelineStatus.playing)
        panel.isSyncPlaybackAvailable = true
        panel.setSpeed(2)
        panel.redirectSynchronousButtonClick()
        verify(panel.isSynchronous)
        controls(panel).gotoExportMode()
        verify(panel.isExportActive)
        panel.qryCameraRecInfo = [{ nodeIDs: ["C_1"], path: "" }]
        var before = Date.now()
        panel.resetDefault()
        var hour = Ctrl.wholeHourBefore(before, zoneClock.utcOffset(before))
        verify(panel.indicatorTimestamp === hour || panel.indicatorTimestamp === hour + 3600000)
        compare(zoneClock.dateTimeString(panel.indicatorTimestamp, "mm:ss.zzz"), "00:00.000")
        compare(panel.ePlayStatus, TimelineStatus.stop)
        compare(panel.ePreviousPlayStatus, TimelineStatus.playing)
        compare(panel.playSpeed, 0)
        verify(!panel.isExportActive)
        compare(JSON.stringify(panel.qryCameraRecInfo), JSON.stringify([{ nodeIDs: [], path: "" }]))
        panel.setPlayState(TimelineStatus.playing)
        panel.switchToLiveMode()
        compare(panel.ePlayStatus, TimelineStatus.live)
        compare(panel.ePreviousPlayStatus, TimelineStatus.stop)
        verify(!panel.isSynchronous)
        compare(only(panel, "synchronousButtonClicked").length, 1, "turned off without a signal")
    }

    // ---- date entry ----

    function test_date_entry_data() {
        return [
            { tag: "live", state: TimelineStatus.live, range: false, atStart: [], atSet: [] },
            { tag: "stop", state: TimelineStatus.stop, range: false, atStart: ["dateTimeStartEditing"],
              atSet: ["dateTimeSettingChanged"] },
            { tag: "pause", state: TimelineStatus.pause, range: false, atStart: ["dateTimeStartEditing", "pauseButtonClicked"],
              atSet: ["dateTimeSettingChanged"] },
            { tag: "playing", state: TimelineStatus.playing, range: false,
              atStart: ["dateTimeStartEditing", "pauseButtonClicked"], atSet: ["dateTimeSettingChanged"] },
            { tag: "range", state: TimelineStatus.pause, range: true, atStart: ["dateTimeStartEditing", "pauseButtonClicked"],
              atSet: ["seek", "updateExportSection"] },
        ]
    }
    function test_date_entry(data) {
        var panel = playingAt(data.state, data.range ? [-60000, 60000] : null)
        var c = controls(panel)
        c.startEditingDateAndTime()
        compare(names(panel), data.atStart)
        // the mediator pauses meanwhile: the setting reports the state at the start of the edit
        if (data.state !== TimelineStatus.live && data.state !== TimelineStatus.stop)
            panel.setPlayState(TimelineStatus.pause)
        clear(panel)
        var t = t0 - 7200000
        c.hadBeenSetDateAndTime(t)
        compare(names(panel), data.atSet)
        if (data.atSet[0] === "dateTimeSettingChanged")
            compare(tc.sigs[0].args, [t, data.state])
        if (data.range) {
            // the typed time is the touched end, previewed; the range stays ordered; the timeline
            // goes to it, out of sight as it was
            compare(tc.sigs[1].args, [t])
            compare(tc.sigs[0].args, [t])
            var d = decorations(panel)
            compare([d.selectedRangeStart, d.selectedRangeEnd], [t, t0 - 60000])
            verify(d.currentRange.touchedLeft)
            compare(panel.indicatorTimestamp, t)
        } else {
            compare(panel.indicatorTimestamp, t)
        }
    }

    // ---- zoom and the indicator's limits ----

    function test_zoom_around_the_range_or_the_indicator_data() {
        return [
            { tag: "range, paused", state: TimelineStatus.pause, range: true, aroundRange: true },
            { tag: "range, playing", state: TimelineStatus.playing, range: true, aroundRange: false },
            { tag: "no range", state: TimelineStatus.pause, range: false, aroundRange: false },
        ]
    }
    function test_zoom_around_the_range_or_the_indicator(data) {
        var panel = playingAt(data.state, data.range ? [-300000, -120000] : null)
        var tl = timeline(panel)
        var d = decorations(panel)
        if (data.range)
            fuzzyCompare(d.selectedRangeCenterX, tl.getPosByTimestamp(d.selectedRangeMiddle), 1)
        var centre = d.selectedRangeCenterX
        var indicator = tl.indicator.centerX
        compare(panel.timelineScale, KvTimelineRange._12min)
        mouseClick(child(panel, "zoomInButton"))
        compare(panel.timelineScale, KvTimelineRange._1min)
        if (data.aroundRange) {
            fuzzyCompare(tl.getPosByTimestamp(d.selectedRangeMiddle), centre, 1)
        } else {
            fuzzyCompare(tl.getPosByTimestamp(t0), indicator, 1)
            fuzzyCompare(tl.indicator.centerX, indicator, 1e-6)
        }
    }

    function test_indicator_limits_follow_the_range_ends_in_sight_data() {
        return [
            { tag: "both in sight", range: [-120000, 120000], minIn: true, maxIn: true },
            { tag: "start out of sight", range: [-3600000, 120000], minIn: false, maxIn: true },
            { tag: "end out of sight", range: [-120000, 3600000], minIn: true, maxIn: false },
            { tag: "no range", range: null, minIn: false, maxIn: false },
        ]
    }
    function test_indicator_limits_follow_the_range_ends_in_sight(data) {
        // running, so that the play head shows in a range
        var panel = playingAt(TimelineStatus.playing, data.range)
        var tl = timeline(panel)
        var half = tl.indicator.width / 2
        compare(tl.indicator.dragMinX, data.minIn ? tl.getPosByTimestamp(t0 + data.range[0]) - half : -half)
        compare(tl.indicator.dragMaxX, data.maxIn ? tl.getPosByTimestamp(t0 + data.range[1]) - half : tl.width - half)
        if (data.minIn) {
            // a drag stops at the range's start
            var at = dragIndicator(panel, -tl.width)
            release(at)
            fuzzyCompare(tl.indicator.x, tl.indicator.dragMinX, 1e-6)
        }
    }

    // ---- the right-click menu and bookmarks ----

    function test_right_click_menu_data() {
        return [
            { tag: "pause, timeline", state: TimelineStatus.pause, on: "timeline", opens: true },
            { tag: "playing, background", state: TimelineStatus.playing, on: "background", opens: true },
            { tag: "stop", state: TimelineStatus.stop, on: "timeline", opens: false },
            { tag: "live", state: TimelineStatus.live, on: "background", opens: false },
            { tag: "standalone", state: TimelineStatus.pause, on: "timeline", standalone: true, opens: false },
        ]
    }
    function test_right_click_menu(data) {
        framework.set("isStandalone", data.standalone === true)
        var panel = playingAt(data.state)
        controls(panel).setEventTypeList(["none", "motion"])
        var menu = child(panel, "timelineMenu")
        if (data.on === "timeline")
            mouseClick(findChild(timeline(panel), "timelineStrip"), 300, 20, Qt.RightButton)
        else
            mouseClick(panel, 10, 10, Qt.RightButton)
        compare(menu.opened, data.opens)
        if (data.opens) {
            // the menu at the pointer, kept inside the panel; its event list set up with the controls' list
            var expected = data.on === "timeline" ? timeline(panel).mapToItem(panel, 300, 20) : Qt.point(10, 10)
            var options = menu.optionMenu
            fuzzyCompare(options.x, Math.min(expected.x, panel.width - options.width), 1)
            fuzzyCompare(options.y, Math.max(0, Math.min(expected.y, panel.height - options.height)), 1)
            menu.openList()
            compare(menu.eventList.getEventTypeList(), ["none", "motion"])
            menu.close()
            verify(!menu.opened)
        }
        // a change in the menu's event list goes to the controls and out
        menu.eventTypeListChanged(["none", "pir"])
        compare(controls(panel).getEventTypeList(), ["none", "pir"])
        compare(only(panel, "eventTypeListChanged")[0].args[0], ["none", "pir"])
    }

    function test_bookmark_click_seeks_except_in_export_mode() {
        var panel = playingAt(TimelineStatus.pause)
        var d = decorations(panel)
        d.bookmarkClicked("b1", t0 + 5000)
        compare(names(panel), ["seekToBookmark"])
        compare(tc.sigs[0].args, [t0 + 5000])
        controls(panel).gotoExportMode()
        verify(d.isRangeSelecting, "export mode opens the export range")
        clear(panel)
        d.bookmarkClicked("b1", t0 + 5000)
        compare(tc.sigs.length, 0)
        panel.closeExport()
        verify(!d.isRangeSelecting)
    }

    function test_export_click_with_zero_times_exports_the_range() {
        var panel = playingAt(TimelineStatus.pause, [-60000, 60000])
        var exporter = child(panel, "exportControls")
        exporter.clickToStartExport(0, 0)
        exporter.clickToStartExport(t0, t0 + 1000)
        compare(only(panel, "startToExportVideoClip").map(function (s) { return s.args }),
                [[t0 - 60000, t0 + 60000], [t0, t0 + 1000]])
    }

    // ---- clicks, the open/close button, the layers, requests passed on ----

    function test_left_click_moves_the_indicator_outside_a_range_data() {
        return [
            { tag: "no range", range: null, moves: true },
            { tag: "range", range: [-60000, 60000], moves: false },
        ]
    }
    // A left click on the timeline during range selection moves the range's nearer end there
    // (pausing and previewing it), not the play head.
    function test_left_click_moves_the_indicator_outside_a_range(data) {
        var panel = playingAt(TimelineStatus.pause, data.range)
        var tl = timeline(panel)
        var strip = findChild(tl, "timelineStrip")
        var x = tl.indicator.x
        mouseMove(strip, 100, 20)
        mouseClick(strip, 100, 20)
        compare(names(panel), data.moves ? ["timeSliceClicked"] : ["pauseButtonClicked", "seek"])
        if (data.moves) {
            fuzzyCompare(tl.indicator.centerX, 100, 1)
            fuzzyCompare(panel.indicatorTimestamp, tl.getTimestampByPos(100), 1)
        } else {
            compare(tl.indicator.x, x)
            var d = decorations(panel)
            fuzzyCompare(d.selectedRangeStart, tl.getTimestampByPos(100), tl.millisecondPerPixelSize)
            compare(d.selectedRangeEnd, t0 + 60000)
            compare(tc.sigs[1].args, [d.selectedRangeStart])
        }
        verify(panel.activeFocus, "a left click gives the panel the keys")
    }

    function test_visible_window_changes_are_reported() {
        var panel = playingAt(TimelineStatus.pause)
        var spy = spyOn(panel, "updateTimelineContent")
        panel.tickTock(t0 + 3600000)
        verify(spy.count > 0)
        var last = spy.signalArguments[spy.count - 1]
        compare([last[0], last[1], last[2]], [panel.visualHeadTimestamp, panel.visualTailTimestamp,
                                              panel.millisecondPerPixelSize])
    }

    function test_open_close_button() {
        var panel = make()
        var button = child(panel, "timelineSwitchButton")
        verify(!button.visible)
        panel.enableSwitchButton = true
        verify(button.visible && button.enabled)
        compare(button.x + button.width, panel.width - 30)
        verify(!panel.isOpened)
        verify(String(button.iconSource).indexOf("btn_timeline_panel") >= 0)
        verify(String(button.iconSource).indexOf("_back") < 0)
        mouseClick(button)
        verify(panel.isOpened)
        compare(String(button.iconSource).replace(/.*\//, ""), "btn_timeline_panel_back_hover.svg")
        mouseClick(button)
        verify(!panel.isOpened)
        panel.show()
        verify(panel.isOpened)
        panel.hide()
        verify(!panel.isOpened)
    }

    Component { id: layerA; TimelineDecorationWrapper { objectName: "layerA" } }
    Component { id: layerB; TimelineDecorationWrapper { objectName: "layerB" } }

    function test_under_timeline_sections() {
        var panel = make()
        var tl = timeline(panel)
        var intervals = decorations(panel).intervalLayer
        compare(tl.underTmlCompList, [intervals], "the recording intervals from the start")
        verify(findChild(tl, "intervalLayer"))
        panel.addUnderTimelineSection([layerA, layerB])
        panel.addUnderTimelineSection([layerA])
        compare(tl.underTmlCompList, [intervals, layerA, layerB])
        verify(findChild(tl, "layerA") && findChild(tl, "layerB"))
        panel.removeUnderTimelineSection([layerA, intervals])
        compare(tl.underTmlCompList, [layerB])
        panel.resetUnderTimelineSection()
        compare(tl.underTmlCompList, [intervals])
    }

    function test_menu_opens_the_export_setting_with_the_range() {
        var panel = playingAt(TimelineStatus.pause, [-60000, 60000])
        var menu = child(panel, "timelineMenu")
        menu.openExportDateTimeSetting()
        verify(panel.isExportActive)
        verify(panel.isOpenedExportRangeSettingDialog)
        var dlg = findChild(panel, "exportSettingLoader").item
        verify(dlg.visible)
        var shown = dlg.period.getDateTime()
        compare([shown.sTime, shown.eTime], [zoneClock.dateTimeString(t0 - 60000, "hh:mm:ss"),
                                             zoneClock.dateTimeString(t0 + 60000, "hh:mm:ss")])
        // not while the bookmark buttons show
        panel.closeExport()
        panel.openBookmarkControl()
        framework.clearRecords()
        menu.openExportDateTimeSetting()
        verify(!panel.isExportActive)
        verify(!panel.isOpenedExportRangeSettingDialog)
    }

    function test_requests_passed_on() {
        var panel = playingAt(TimelineStatus.pause)
        var exporter = child(panel, "exportControls")
        exporter.cancelTask("t1")
        exporter.retryTask("t2")
        exporter.cleanAllTasks()
        exporter.openDownloadFolder()
        panel.setEventList(["none", "pir"])
        compare(tc.sigs.map(function (s) { return s.name + JSON.stringify(s.args) }),
                ['cancelExportTask["t1"]', 'retryExportTask["t2"]', "cleanAllExportTasks[]", "openExportDownloadFolder[]",
                 'eventTypeListChanged[["none","pir"]]'])
        compare(controls(panel).getEventTypeList(), ["none", "pir"])
        var fullTip = findChild(panel, "exportTaskFullTip")
        verify(!fullTip.visible)
        panel.showExportTaskIsFullTip()
        verify(fullTip.visible)
        compare(fullTip.text, "Maximum 20 clips are reached")
        panel.setZoomTo(KvTimelineRange._6hr)
        compare(panel.timelineScale, KvTimelineRange._6hr)
    }

    function test_colours_from_the_preferences() {
        var panel = make()
        var style = Preferences.settings.style.common.timeline
        compare(panel.color, Qt.lighter(style.backgroundColor, 1.0))
        var stops = findChild(timeline(panel), "intervalSection").gradient.stops
        compare(stops.length, 3)
        compare(stops[0].color, Qt.lighter(style.intervalSectionGradientStart, 1.0))
        compare(stops[1].position, style.intervalSectionGradientMiddlePosition)
        compare(stops[1].color, Qt.lighter(style.intervalSectionGradientMiddle, 1.0))
        compare(stops[2].color, Qt.lighter(style.intervalSectionGradientEnd, 1.0))
    }
}
