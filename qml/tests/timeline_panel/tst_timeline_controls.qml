import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/KorvQuick/KvTimeline"
import "qrc:/Kesl2/Playback/TimelinePanel/Controls/DaylightSaving.js" as DaylightSaving
import "PanelSuite.js" as PanelSuite

// The row of controls above the timeline, inside the panel: which controls are usable in each play
// state, speed, sync, zoom tips, bookmark buttons, and the date and time fields with their search
// around a daylight-saving gap.
TestCase {
    id: tc
    name: "TimelineControls"
    width: 1920
    height: 400
    visible: true
    when: windowShown

    property var sigs: []

    Component {
        id: panelComponent
        TimelinePanel { y: 200; width: 1920; height: 110 }
    }
    Component {
        id: wheelCatcher
        MouseArea { anchors.fill: parent; property int wheels: 0; onWheel: ++wheels }
    }

    function init() {
        benchControl.resetFake("ServerInfoPlugin")
        zoneClock.use("UTC")
        framework.set("isStandalone", false)
        framework.clearRecords()
    }
    function cleanup() {
        framework.set("isStandalone", false)
    }

    function make(state, props) {
        var panel = createTemporaryObject(panelComponent, tc, props || {})
        verify(panel)
        tc.sigs = PanelSuite.record(panel, [
            "speedUpButtonClicked", "speedDownButtonClicked", "speedResetButtonClicked", "synchronousButtonClicked",
            "dateTimeStartEditing", "dateTimeSettingChanged", "pauseButtonClicked", "addBookmark",
            "openBookmarkRangeSelector", "closeBookmarkRangeSelector", "switchToLive"])
        panel.setPlayState(state)
        PanelSuite.settle(tc, findChild(panel, "timeline"))
        return panel
    }
    function names() { return tc.sigs.map(function (s) { return s.name }) }
    function child(panel, name) {
        var c = findChild(panel, name)
        verify(c, name)
        return c
    }
    function fields(panel) { return child(panel, "dateTimeControl") }
    function picker(panel) { return fields(panel).timePicker.timePicker }
    // Types hh mm ss into the picker: a click on the hours, then six digits; the last block stores.
    function typeTime(panel, digits) {
        var p = picker(panel)
        mouseClick(p.blocks[0])
        tryCompare(p, "editing", true)
        for (var i = 0; i < digits.length; ++i)
            keyClick(digits[i])
    }

    // ---- which controls are usable ----

    // shown/enabled of: live, sync, previous, rewind, play, next, speed, export, event filter
    function test_usable_controls_data() {
        var S = TimelineStatus
        var all = { steps: true, sync: true, live: true, forced: false, standalone: false }
        function row(tag, state, flags, shown, enabled) {
            var f = {}
            for (var k in all)
                f[k] = k in flags ? flags[k] : all[k]
            return { tag: tag, state: state, flags: f, shown: shown, enabled: enabled }
        }
        //                                              live sync  prev rew  play next speed exp  filter
        return [
            row("stop", S.stop, {}, [0, 1, 1, 1, 1, 1, 1, 1, 1], [1, 0, 1, 0, 0, 1, 0, 0, 0]),
            row("pause", S.pause, {}, [1, 1, 1, 1, 1, 1, 1, 1, 1], [1, 1, 1, 1, 1, 1, 1, 1, 1]),
            row("playing", S.playing, {}, [1, 1, 1, 1, 1, 1, 1, 1, 1], [1, 1, 1, 1, 1, 1, 1, 1, 1]),
            row("rewinding", S.rewinding, {}, [1, 1, 1, 1, 1, 1, 1, 1, 1], [1, 1, 1, 1, 1, 1, 1, 1, 1]),
            row("live", S.live, {}, [0, 1, 1, 1, 1, 1, 1, 1, 1], [1, 0, 0, 1, 1, 0, 0, 0, 0]),
            row("live, live button forced", S.live, { forced: true }, [1, 1, 1, 1, 1, 1, 1, 1, 1], [1, 0, 0, 1, 1, 0, 0, 0, 0]),
            row("stop, standalone", S.stop, { standalone: true, forced: true }, [0, 1, 1, 1, 1, 1, 1, 1, 0],
                [1, 0, 1, 0, 1, 1, 0, 0, 0]),
            row("pause, no flags", S.pause, { steps: false, sync: false, live: false }, [0, 0, 1, 1, 1, 1, 1, 1, 1],
                [1, 1, 0, 1, 1, 0, 1, 1, 1]),
        ]
    }
    function test_usable_controls(data) {
        framework.set("isStandalone", data.flags.standalone)
        var panel = make(data.state, {
            enabledPreviousFrameButton: data.flags.steps, enabledNextFrameButton: data.flags.steps,
            isSyncPlaybackAvailable: data.flags.sync, showSwitchToLiveButton: data.flags.live,
            enableSwitchToLiveButtonForcely: data.flags.forced })
        var objects = ["switchToLiveButton", "syncPlaybackButton", "previousFrameButton", "rewindButton", "playButton",
                       "nextFrameButton", "speedControl", "exportButton", "eventFilter"]
        var buttons = ["syncPlaybackButton", "previousFrameButton", "rewindButton", "playButton", "nextFrameButton",
                       "speedControl"]
        objects.forEach(function (name, i) {
            var o = child(panel, name)
            compare(o.visible, data.shown[i] === 1, name + " shown")
            compare(o.enabled, data.enabled[i] === 1, name + " enabled")
            if (buttons.indexOf(name) >= 0)
                compare(o.opacity, data.enabled[i] === 1 ? 1 : 0.3, name + " opacity")
        })
        // the buttons keep their places whatever is disabled: play in the middle of the row
        var controls = child(panel, "timelineControls")
        fuzzyCompare(child(panel, "playButton").mapToItem(controls, 0, 0).x, controls.width / 2, 0.5)
        compare(child(panel, "speedUpButton").x, 60)
        compare(child(panel, "speedControl").width, 90)
        // the symbols: pause only on the button of the running direction
        var play = child(panel, "playButton"), rewind = child(panel, "rewindButton")
        compare(play.isPlayButton, data.state !== TimelineStatus.playing)
        compare(rewind.isPlayButton, data.state !== TimelineStatus.rewinding)
        tryCompare(findChild(play, "pauseSymbol"), "opacity", data.state === TimelineStatus.playing ? 1 : 0)
        tryCompare(findChild(play, "playSymbol"), "opacity", data.state === TimelineStatus.playing ? 0 : 1)
        compare(play.tooltip.text, data.state === TimelineStatus.playing ? "Pause" : "Play")
    }

    function test_live_button_switches_to_live() {
        var panel = make(TimelineStatus.pause)
        mouseClick(child(panel, "switchToLiveButton"))
        compare(names(), ["switchToLive"])
    }

    // ---- speed ----

    function test_speed_steps_reset_and_limits() {
        var panel = make(TimelineStatus.playing)
        var text = child(panel, "speedText")
        compare(text.text, "1x")
        mouseClick(child(panel, "speedDownButton"))
        compare(text.text, "1/2x")
        compare(panel.playSpeed, -1)
        panel.setSpeed(6)
        compare(text.text, "64x")
        tc.sigs.length = 0
        mouseClick(child(panel, "speedUpButton"))
        compare(text.text, "64x")
        compare(tc.sigs.length, 0, "nothing beyond 64x")
        panel.setSpeed(7)
        panel.setSpeed(-7)
        compare(panel.playSpeed, 6, "codes outside the range are ignored")
        mouseClick(text)
        compare(text.text, "1x")
        panel.redirectSpeedDownButtonClick()
        panel.redirectSpeedUpButtonClick()
        panel.redirectSpeedResetButtonClick()
        compare(tc.sigs.map(function (s) { return s.name + "(" + s.args + ")" }),
                ["speedResetButtonClicked()", "speedDownButtonClicked(-1)", "speedUpButtonClicked(0)",
                 "speedResetButtonClicked()"])
        var labels = []
        for (var code = -6; code <= 6; ++code) {
            panel.setSpeed(code)
            labels.push(text.text)
        }
        compare(labels, ["1/64x", "1/32x", "1/16x", "1/8x", "1/4x", "1/2x", "1x", "2x", "4x", "8x", "16x", "32x", "64x"])
    }

    function test_speed_wheel_data() {
        return [
            { tag: "up", delta: 120, modifiers: Qt.NoModifier, speed: 1 },
            { tag: "down", delta: -120, modifiers: Qt.NoModifier, speed: -1 },
            { tag: "with Ctrl", delta: 120, modifiers: Qt.ControlModifier, speed: 0 },
            { tag: "down with Shift", delta: -120, modifiers: Qt.ShiftModifier, speed: 0 },
        ]
    }
    function test_speed_wheel(data) {
        var panel = make(TimelineStatus.playing)
        var catcher = createTemporaryObject(wheelCatcher, tc)
        catcher.z = -1
        var speed = child(panel, "speedControl")
        var panelWheels = 0
        panel.bgWheel.connect(function () { ++panelWheels })
        mouseWheel(speed, 45, 15, 0, data.delta, Qt.NoButton, data.modifiers)
        compare(panel.playSpeed, data.speed)
        compare(panelWheels + catcher.wheels, 0, "the wheel stops at the speed control")
    }

    // ---- sync and bookmark buttons ----

    function test_sync_button_flips_and_resets_silently() {
        var panel = make(TimelineStatus.pause, { isSyncPlaybackAvailable: true })
        var sync = child(panel, "syncPlaybackButton")
        mouseClick(sync)
        verify(panel.isSynchronous)
        mouseClick(sync)
        verify(!panel.isSynchronous)
        mouseClick(sync)
        compare(names(), ["synchronousButtonClicked", "synchronousButtonClicked", "synchronousButtonClicked"])
        child(panel, "timelineControls").resetSyncCtrl()
        verify(!panel.isSynchronous)
        compare(tc.sigs.length, 3)
    }

    function test_bookmark_buttons() {
        var panel = make(TimelineStatus.pause)
        var controls = child(panel, "timelineControls")
        var decorations = child(panel, "timelineDecorations")
        controls.gotoExportMode()
        verify(panel.isExportActive)
        panel.openBookmarkControl()
        verify(!panel.isExportActive, "the bookmark buttons close export mode")
        compare(decorations.rangeKind, "bookmark")
        var bookmarks = child(panel, "bookmarkControl")
        verify(bookmarks.visible)
        verify(!child(panel, "exportControls").visible)
        waitForItemPolished(child(panel, "rightRow"))
        decorations.currentRange.setAttachBoundary(1000, 61000)
        mouseClick(child(panel, "addBookmarkButton"))
        compare(tc.sigs.map(function (s) { return s.name + "(" + s.args + ")" }),
                ["openBookmarkRangeSelector()", "addBookmark(1000,61000)", "closeBookmarkRangeSelector()"])
        verify(!bookmarks.visible)
        verify(child(panel, "exportControls").visible)
        verify(!decorations.isRangeSelecting)
        tc.sigs.length = 0
        panel.openBookmarkControl()
        // the row lays the shown buttons out on its next polish: until then the event filter button
        // stands over the cancel button
        waitForItemPolished(child(panel, "rightRow"))
        mouseClick(child(panel, "cancelBookmarkButton"))
        compare(names(), ["openBookmarkRangeSelector", "closeBookmarkRangeSelector"])
        verify(!bookmarks.visible)
    }

    // ---- zoom ----

    function test_zoom_tips() {
        var panel = make(TimelineStatus.pause)
        var zoomIn = child(panel, "zoomInButton"), zoomOut = child(panel, "zoomOutButton")
        var tip = child(panel, "zoomButtonTip")
        compare(tip.autoDisappearInterval, 1000)
        mouseClick(zoomIn)
        compare(panel.timelineScale, KvTimelineRange._1min)
        verify(tip.visible)
        compare(tip.text, "1 minute")
        verify(!zoomIn.enabled)
        compare(zoomIn.opacity, 0.3)
        // the arrow stands on the clicked button
        var arrow = zoomIn.mapToItem(tip.parent, zoomIn.width / 2, 0)
        compare(tip.arrowX, Math.round(arrow.x))
        var texts = []
        var hidden = Timing.watch(tip, "visible")
        var clicked = 0
        for (var i = 0; i < 7; ++i) {
            clicked = Date.now()
            mouseClick(zoomOut)
            texts.push(tip.text)
        }
        compare(texts, ["12 minute", "1 hour", "3 hour", "6 hour", "12 hour", "1 day", "3 day"])
        compare(panel.timelineScale, KvTimelineRange._3day)
        verify(!zoomOut.enabled)
        verify(tip.visible)
        tryCompare(tip, "visible", false, 10000)
        // shown its second from the last click
        var after = hidden.changes[hidden.changes.length - 1].at - clicked
        verify(after >= 700, "hidden " + after + " ms after the last click")
    }

    function test_zoom_button_tooltip_after_a_rest() {
        var panel = make(TimelineStatus.pause, { hostWindow: { contentItem: tc } })
        var zoomIn = child(panel, "zoomInButton")
        verify(!findChild(tc, "kvtip_zoomInButton"))
        // The tip is made in its host when it shows (named only after it joined the host).
        var host = zoomIn.tooltip.host
        var made = []
        var joined = function () {
            for (var i = 0; i < host.children.length; ++i)
                if (!made.some(function (m) { return m.item === host.children[i] }))
                    made.push({ item: host.children[i], at: Date.now() })
        }
        joined()
        host.childrenChanged.connect(joined)
        var moved = Date.now()
        mouseMove(zoomIn, 10, 10)
        tryVerify(function () { return findChild(tc, "kvtip_zoomInButton") !== null }, 10000)
        host.childrenChanged.disconnect(joined)
        var tipMade = made.filter(function (m) { return m.item === findChild(tc, "kvtip_zoomInButton") })
        compare(tipMade.length, 1)
        verify(tipMade[0].at - moved >= 700, "not before a second: shown after " + (tipMade[0].at - moved) + " ms")
        var tip = findChild(tc, "kvtip_zoomInButton")
        compare(tip.text, "Zoom in timeline")
        // below the pointer, inside the window
        var pointer = zoomIn.mapToItem(tc, 10, 10)
        compare(tip.arrowY, Math.round(pointer.y + 20))
        verify(tip.x + tip.width <= tc.width)
        mouseClick(zoomIn, 10, 10)
        verify(!findChild(tc, "kvtip_zoomInButton") || !findChild(tc, "kvtip_zoomInButton").visible, "a click hides it")
    }

    // ---- date and time ----

    function test_fields_show_the_servers_date_data() {
        return [
            { tag: "UTC", zone: "UTC", at: "2024-05-01T10:07:30Z", date: "2024/05/01", time: "10:07:30" },
            { tag: "Kiritimati, a day ahead", zone: "Pacific/Kiritimati", at: "2024-05-01T10:07:30Z",
              date: "2024/05/02", time: "00:07:30" },
            { tag: "Honolulu, a day behind", zone: "Pacific/Honolulu", at: "2024-05-01T08:00:00Z",
              date: "2024/04/30", time: "22:00:00" },
            { tag: "Arabic-Indic digits", zone: "UTC", at: "2024-05-01T10:07:30Z", digits: 0x0660,
              date: "2024/05/01", time: "10:07:30" },
            { tag: "Thai digits", zone: "UTC", at: "2024-05-01T10:07:30Z", digits: 0x0E50,
              date: "2024/05/01", time: "10:07:30" },
        ]
    }
    function test_fields_show_the_servers_date(data) {
        zoneClock.use(data.zone)
        if (data.digits) {
            // a server formatting in another script
            var r = ServerInfoPlugin.returns
            r.getDateTimeString = function (utc, fmt) {
                return zoneClock.dateTimeString(utc, fmt).replace(/[0-9]/g, function (d) {
                    return String.fromCharCode(data.digits + Number(d))
                })
            }
            ServerInfoPlugin.returns = r
        }
        var panel = make(TimelineStatus.pause)
        panel.tickTock(Date.parse(data.at))
        compare(fields(panel).shownDate, data.date)
        compare(fields(panel).shownTime, data.time)
        var chosen = fields(panel).calendar.searchCalendarInfo.calendarInfo.chosenDate
        compare([chosen.getFullYear(), chosen.getMonth() + 1, chosen.getDate()].join("/"),
                data.date.split("/").map(Number).join("/"))
    }

    function test_calendar_opens_and_closes_an_edit() {
        zoneClock.use("Europe/Berlin")
        var panel = make(TimelineStatus.pause)
        var at = Date.parse("2024-05-01T08:07:30Z")
        panel.tickTock(at)
        var button = fields(panel).calendar.searchCalendarInfo
        mouseClick(button)
        tryVerify(function () { return names().indexOf("dateTimeStartEditing") >= 0 }, 500)
        compare(names(), ["dateTimeStartEditing", "pauseButtonClicked"])
        verify(fields(panel).editing)
        mouseClick(button)
        tryVerify(function () { return names().indexOf("dateTimeSettingChanged") >= 0 }, 500)
        // the UTC time of 2024/05/01 10:07:30 in Berlin
        compare(tc.sigs[2].args, [at, TimelineStatus.pause])
    }

    function test_picker_edit_applies_the_typed_time_and_refuses_a_bad_one() {
        zoneClock.use("Europe/Berlin")
        var panel = make(TimelineStatus.playing)
        panel.tickTock(Date.parse("2024-05-01T08:07:30Z"))
        typeTime(panel, "113000")
        tryVerify(function () { return names().indexOf("dateTimeSettingChanged") >= 0 }, 500)
        compare(names(), ["dateTimeStartEditing", "pauseButtonClicked", "dateTimeSettingChanged"])
        compare(tc.sigs[2].args, [Date.parse("2024-05-01T09:30:00Z"), TimelineStatus.playing])
        // "25:61:00" is refused by the picker: the time applied is the one shown before
        tc.sigs.length = 0
        var p = picker(panel)
        mouseClick(p.blocks[0])
        tryCompare(p, "editing", true)
        verify(!p.setTime("25:61:00"))
        p.unfocusEditing()
        tryVerify(function () { return names().indexOf("dateTimeSettingChanged") >= 0 }, 500)
        compare(tc.sigs[tc.sigs.length - 1].args[0], Date.parse("2024-05-01T09:30:00Z"))
    }

    // ---- daylight saving ----

    function test_valid_times_around_a_gap_data() {
        return [
            { tag: "Berlin 02:30", zone: "Europe/Berlin", day: "2024/03/31", h: 2, m: 30, around: { before: "01:59", after: "03:00" } },
            { tag: "Berlin 02:10", zone: "Europe/Berlin", day: "2024/03/31", h: 2, m: 10, around: { before: "01:59", after: "03:00" } },
            // clocks jump at midnight: nothing valid before the gap that day
            { tag: "Havana 00:30", zone: "America/Havana", day: "2024/03/10", h: 0, m: 30, around: { before: "01:00", after: "01:00" } },
            { tag: "nothing valid", zone: "", day: "2024/03/31", h: 12, m: 30, around: null },
            { tag: "nothing valid at 23:59", zone: "", day: "2024/03/31", h: 23, m: 59, around: null },
        ]
    }
    function test_valid_times_around_a_gap(data) {
        var asked = 0
        var exists = function (text) {
            ++asked
            if (data.zone === "")
                return false
            zoneClock.use(data.zone)
            return zoneClock.timestamp([text, "yyyy/MM/dd hh:mm:ss"]).length > 0
        }
        compare(DaylightSaving.validAround(data.day, data.h, data.m, exists), data.around)
        verify(asked <= 2 * DaylightSaving.maxSteps, asked)
    }

    function test_typing_a_time_in_the_gap_data() {
        return [
            { tag: "Berlin", zone: "Europe/Berlin", at: "2024-03-31T08:00:00Z", typed: "023000",
              tip: "It's daylight saving time.\nSelect from 00:00 to 01:59 or 03:00 to 23:59",
              applied: "2024-03-31T00:59:00Z", picker: "01:59:00", asked: 5 },
            { tag: "Havana, the gap at midnight", zone: "America/Havana", at: "2024-03-10T15:00:00Z", typed: "003000",
              tip: "It's daylight saving time.\nSelect from 00:00 to 01:00 or 01:00 to 23:59",
              applied: "2024-03-10T05:00:00Z", picker: "01:00:00", asked: 5 },
        ]
    }
    function test_typing_a_time_in_the_gap(data) {
        zoneClock.use(data.zone)
        var panel = make(TimelineStatus.pause)
        panel.tickTock(Date.parse(data.at))
        var tip = fields(panel).daylightSavingTip
        // the server is asked a bounded number of times (the search ends at once, with no clock)
        var asked = 0
        var r = ServerInfoPlugin.returns
        r.getTimestamp = function () {
            ++asked
            return zoneClock.timestamp(Array.prototype.slice.call(arguments))
        }
        ServerInfoPlugin.returns = r
        typeTime(panel, data.typed)
        tryVerify(function () { return names().indexOf("dateTimeSettingChanged") >= 0 }, 1000)
        verify(asked <= data.asked, "asked " + asked)
        compare(tc.sigs[tc.sigs.length - 1].args, [Date.parse(data.applied), TimelineStatus.pause])
        verify(tip.visible)
        compare(tip.text, data.tip)
        compare(picker(panel).time, data.picker)
        // beside the picker
        verify(tip.x >= picker(panel).mapToItem(tip.parent, picker(panel).width, 0).x)
    }

    function test_a_server_without_valid_times_applies_nothing() {
        zoneClock.use("Europe/Berlin")
        var panel = make(TimelineStatus.pause)
        panel.tickTock(Date.parse("2024-05-01T08:07:30Z"))
        var asked = 0
        var r = ServerInfoPlugin.returns
        r.getTimestamp = function () { ++asked; return [] }
        ServerInfoPlugin.returns = r
        typeTime(panel, "123000")
        tryCompare(fields(panel), "editing", false)
        wait(50)
        compare(names(), ["dateTimeStartEditing", "pauseButtonClicked"])
        verify(asked > 1 && asked <= 2 + 2 * DaylightSaving.maxSteps, asked)
        verify(!fields(panel).daylightSavingTip.visible)
        compare(fields(panel).shownTime, "10:07:30", "the fields show the last time again")
        compare(fields(panel).shownDate, "2024/05/01")
    }
}
