import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback"
import "qrc:/Kesl2/Playback/TimelinePanel"

// The mediator between a fake timeline and fake cells: focus, play state, the buttons, seeking,
// following the cell's frames, stepping, speed, typed dates and the visible window.
MediatorTestCase {
    name: "MediatorFlows"

    readonly property var ts: TimelineStatus

    // ---- focus ----

    function test_focus_without_host_does_nothing() {
        benchControl.removeContextProperty("uifEnv")
        var t = makeTimeline()
        makeMediator({ timeline: t, viewcell: null })
        var m = makeMediator({ timeline: t, viewcell: playbackCell() })
        m.updateTimelineFocusInfo()
        compare(t.callNames(), [])
        compare(IntervalSearchPlugin.callsOf("setTimelineFocusInfo").length, 0)
    }

    function test_focus_null_cell_stops() {
        var t = makeTimeline({ ePlayStatus: ts.pause })
        var c = playbackCell()
        var m = makeMediator({ timeline: t, viewcell: c })
        m.viewcell = null
        compare(t.callNames(), ["setPlayState"])
        compare(t.ePlayStatus, ts.stop)
    }

    function test_focus_empty_cell() {
        var t = makeTimeline({ ePlayStatus: ts.pause })
        var c = playbackCell()
        var m = makeMediator({ timeline: t, viewcell: c })
        c.nodeID = ""
        m.updateTimelineFocusInfo()
        compare(t.callNames()[0], "resetDefault")
        compare(argsOf(IntervalSearchPlugin, "setTimelineFocusInfo"), [[c.uid, ""]])
        compare(argsOf(BookmarkPlugin, "setTimelineFocusInfo"), [["", "", c.uid]])
        compare(argsOf(TimelineEventSearchPlugin, "setTimelineFocusInfo"), [[c.uid, "", "", false]])
    }

    function test_focus_live_cell() {
        var t = makeTimeline()
        var c = makeCell({ nodeID: "S_2/C_7", isLive: true })
        var m = makeMediator({ timeline: t, viewcell: playbackCell() })
        m.viewcell = c
        compare(t.callNames()[0], "switchToLiveMode")
        compare(t.ePlayStatus, ts.live)
        compare(t.qryCameraRecInfo, [{ nodeIDs: ["S_2/C_7"], path: "S_2" }])
        compare(argsOf(IntervalSearchPlugin, "setTimelineFocusInfo"), [[c.uid, ""]])
        // the cell going to playback is focused again
        c.isLive = false
        c.playState = KvViewCellPlayState.playing
        verify(t.callNames().indexOf("tickTock") > 0)
    }

    function test_focus_playback_cell() {
        var t = makeTimeline()
        var c = playbackCell({ playSpeed: 2, playbackTime: 7000, eventTypeList: ["motion"],
                               playState: KvViewCellPlayState.playing, playDir: KvViewCellPlayDir.backward })
        makeMediator({ timeline: t, viewcell: null })
        var m = makeMediator({ timeline: t, viewcell: c })
        m.updateTimelineFocusInfo()
        compare(argsOf(IntervalSearchPlugin, "setTimelineFocusInfo"), [[c.uid, "C_1"]])
        compare(argsOf(BookmarkPlugin, "setTimelineFocusInfo"), [["Loc1", "", c.uid]])
        compare(argsOf(TimelineEventSearchPlugin, "setTimelineFocusInfo"), [[c.uid, "Loc1", "", false]])
        compare(t.argsOf("setSpeed"), [[2]])
        compare(t.ePlayStatus, ts.rewinding)
        compare(t.qryCameraRecInfo, [{ nodeIDs: ["C_1"], path: "" }])
        compare(t.argsOf("tickTock"), [[7000]])
        compare(t.argsOf("setEventList"), [[["motion"]]])
        // the running cell sends the visible window again
        compare(argsOf(IntervalSearchPlugin, "setTimelineBoundary"), [[c.uid, 1000, 9000, 10, 0]])
    }

    function test_focus_follows_panel_update_of_the_focused_cell_only() {
        var t = makeTimeline()
        var a = playbackCell(), b = playbackCell()
        var v = makePanel([a, b], a)
        var m = makeMediator({ timeline: t, videopanel: v })
        compare(m.viewcell, a)
        v.oneCellInfoUpdated(b.uid)
        compare(t.callNames(), [])
        v.oneCellInfoUpdated(a.uid)
        compare(t.argsOf("tickTock"), [[5000]])
    }

    // ---- play state from the cell ----

    function test_play_state_data() {
        var ps = KvViewCellPlayState
        return [
            { tag: "paused", state: ps.paused, dir: 1, want: ts.pause, boundary: 0 },
            { tag: "stopped", state: ps.stopped, dir: 1, want: ts.pause, boundary: 0 },
            { tag: "connecting forward", state: ps.connecting, dir: 1, want: ts.playing, boundary: 1 },
            { tag: "playing forward", state: ps.playing, dir: 1, want: ts.playing, boundary: 1 },
            { tag: "playing backward", state: ps.playing, dir: -1, want: ts.rewinding, boundary: 1 }
        ]
    }
    function test_play_state(data) {
        var t = makeTimeline({ ePlayStatus: ts.stop })
        var c = playbackCell({ playState: KvViewCellPlayState.connecting, playDir: data.dir })
        makeMediator({ timeline: t, viewcell: c })
        // from the other side of the table first, so that every row is a change
        c.playState = data.state === KvViewCellPlayState.paused ? KvViewCellPlayState.playing : KvViewCellPlayState.paused
        IntervalSearchPlugin.clearCalls()
        c.playState = data.state
        compare(t.ePlayStatus, data.want)
        compare(IntervalSearchPlugin.callsOf("setTimelineBoundary").length, data.boundary)
    }

    function test_live_cell_state_leaves_the_timeline() {
        var t = makeTimeline()
        var c = makeCell({ nodeID: "C_1", isLive: true, playState: KvViewCellPlayState.connecting })
        makeMediator({ timeline: t, viewcell: c })
        c.playState = KvViewCellPlayState.paused
        compare(t.callNames(), [])
    }

    // ---- buttons ----

    function test_play_in_live_switches_the_cell_only() {
        var t = makeTimeline({ indicatorTimestamp: 4200 })
        var c = makeCell({ nodeID: "C_1", isLive: true })
        var m = makeMediator({ timeline: t, viewcell: c })
        var clicked = spy(m, "playButtonClicked")
        t.playButtonClicked()
        compare(c.callNames(), ["changeToPlaybackAt"])
        compare(c.calls[0].args, [4200])
        compare(clicked.count, 0)
        t.rewindButtonClicked()
        compare(c.callNames(), ["changeToPlaybackAt", "changeToPlaybackRewindAt"])
    }

    function test_play_after_rewinding_resets_speed() {
        var t = makeTimeline({ ePlayStatus: ts.pause })
        var c = playbackCell({ playDir: KvViewCellPlayDir.backward, playSpeed: 3 })
        var m = makeMediator({ timeline: t, viewcell: c })
        var clicked = spy(m, "playButtonClicked")
        t.playButtonClicked()
        compare(t.argsOf("setSpeed"), [[KvViewCellPlaySpeed.playSpeed_1x]])
        compare(c.playSpeed, KvViewCellPlaySpeed.playSpeed_1x)
        compare(c.callNames(), ["play"])
        compare(c.calls[0].args, [KvViewCellPlayType.playback])
        compare(t.ePlayStatus, ts.playing)
        compare(clicked.count, 1)
    }

    function test_play_forward_keeps_speed() {
        var t = makeTimeline({ ePlayStatus: ts.pause })
        var c = playbackCell({ playSpeed: 3 })
        makeMediator({ timeline: t, viewcell: c })
        t.playButtonClicked()
        compare(t.argsOf("setSpeed"), [])
        compare(c.playSpeed, 3)
        // rewinding a forward cell resets
        t.rewindButtonClicked()
        compare(c.playSpeed, KvViewCellPlaySpeed.playSpeed_1x)
        compare(c.callNames(), ["play", "rewind"])
        compare(t.ePlayStatus, ts.rewinding)
    }

    function test_play_from_a_time_data() {
        return [
            { tag: "located forward", node: "C_1", signal: "playOnTimestamp", calls: ["seekForward", "play"], want: ts.playing },
            { tag: "located backward", node: "C_1", signal: "rewindOnTimestamp", calls: ["seekBackward", "rewind"], want: ts.rewinding },
            { tag: "no location", node: "C_99", signal: "playOnTimestamp", calls: ["seekForward", "play"], want: ts.pause }
        ]
    }
    function test_play_from_a_time(data) {
        var t = makeTimeline({ ePlayStatus: ts.pause })
        var c = playbackCell({ nodeID: data.node })
        makeMediator({ timeline: t, viewcell: c })
        t[data.signal](6000)
        compare(c.callNames(), data.calls)
        compare(c.calls[0].args, [6000])
        compare(t.ePlayStatus, data.want)
    }

    function test_pause_and_steps() {
        var t = makeTimeline({ ePlayStatus: ts.playing })
        var c = playbackCell({ playDir: KvViewCellPlayDir.backward, playSpeed: 2 })
        makeMediator({ timeline: t, viewcell: c })
        t.pauseButtonClicked()
        compare(c.callNames(), ["pause"])
        compare(t.ePlayStatus, ts.pause)
        // a step forward of a backward cell resets the speed first; the time goes to the cell
        t.nextFrameButtonClicked(6100)
        compare(c.playSpeed, KvViewCellPlaySpeed.playSpeed_1x)
        compare(c.calls[1], { call: "nextFrame", args: [6100] })
        c.playSpeed = 2
        t.previousFrameButtonClicked(undefined)
        compare(c.playSpeed, 2)
        compare(c.calls[2].call, "previousFrame")
        compare(t.ePlayStatus, ts.pause)
    }

    // ---- seeking ----

    function test_seek_data() {
        var ps = KvViewCellPlayState
        return [
            { tag: "no recording", recorded: false, state: ps.playing, dir: 1, t: 6000,
              calls: ["stop", "seekForward", "play"], start: 6000 },
            { tag: "no recording at zero", recorded: false, state: ps.playing, dir: 1, t: 0,
              calls: ["stop", "play"], start: 0 },
            { tag: "stopped", recorded: true, state: ps.stopped, dir: -1, t: 6000, calls: ["seekForward"] },
            { tag: "paused backward", recorded: true, state: ps.paused, dir: -1, t: 6000, calls: ["seek"], args: [-1, 6000] },
            { tag: "playing forward", recorded: true, state: ps.playing, dir: 1, t: 6000, calls: ["seek"], args: [1, 6000] }
        ]
    }
    function test_seek(data) {
        IntervalSearchPlugin.returns = { hasRecordData: function () { return data.recorded } }
        var t = makeTimeline({ ePlayStatus: ts.pause })
        var c = playbackCell({ playState: data.state, playDir: data.dir, startTimestamp: 1 })
        makeMediator({ timeline: t, viewcell: c })
        t.seek(data.t)
        compare(c.callNames(), data.calls)
        if (data.start !== undefined)
            compare(c.startTimestamp, data.start)
        if (data.args)
            compare(c.calls[0].args, data.args)
    }

    function test_date_applied_after_focus_moved_does_not_seek() {
        IntervalSearchPlugin.returns = { hasRecordData: function () { return true } }
        var t = makeTimeline({ ePlayStatus: ts.pause })
        var a = playbackCell(), b = playbackCell()
        var m = makeMediator({ timeline: t, viewcell: a })
        t.dateTimeStartEditing()
        m.viewcell = b
        b.clear()
        t.dateTimeSettingChanged(6000, ts.pause)
        compare(b.callNames(), [])
        compare(a.callNames(), [])
        t.dateTimeStartEditing()
        t.dateTimeSettingChanged(6000, ts.pause)
        compare(b.callNames(), ["seek"])
    }

    // ---- following the cell ----

    function test_following_skips_the_frame_after_a_slice_click() {
        IntervalSearchPlugin.returns = { hasRecordData: function () { return true } }
        var t = makeTimeline({ ePlayStatus: ts.playing, indicatorTimestamp: 5000 })
        var c = playbackCell({ playState: KvViewCellPlayState.playing })
        makeMediator({ timeline: t, viewcell: c })
        t.timeSliceClicked()
        compare(c.callNames(), ["seekForward", "play"])
        c.oneFrameRecordingTime = 4000
        compare(t.argsOf("tickTock"), [])
        c.oneFrameRecordingTime = 5040
        compare(t.argsOf("tickTock"), [[5040]])
    }

    function test_slice_click_after_pause_seeks_and_stays_paused() {
        IntervalSearchPlugin.returns = { hasRecordData: function () { return true } }
        var t = makeTimeline({ ePlayStatus: ts.playing, indicatorTimestamp: 5000 })
        var c = playbackCell({ playState: KvViewCellPlayState.playing, playDir: KvViewCellPlayDir.backward })
        makeMediator({ timeline: t, viewcell: c })
        t.pauseButtonClicked()
        c.playState = KvViewCellPlayState.paused
        c.clear()
        t.indicatorTimestamp = 5500
        t.timeSliceClicked()
        compare(c.callNames(), ["seek"])
        compare(c.calls[0].args, [KvViewCellPlayDir.backward, 5500])
        // an empty cell ignores the click
        c.nodeID = ""
        c.clear()
        t.timeSliceClicked()
        compare(c.callNames(), [])
    }

    function test_following_after_a_forward_drag() {
        var t = makeTimeline({ ePlayStatus: ts.pause, indicatorTimestamp: 5000 })
        var c = playbackCell({ playState: KvViewCellPlayState.paused, playingTime: 5000 })
        makeMediator({ timeline: t, viewcell: c })
        t.dragging = true
        t.indicatorTimestamp = 8000
        // frames never move the timeline during the drag
        c.oneFrameRecordingTime = 5040
        t.dragging = false
        c.playingTime = 5080
        c.oneFrameRecordingTime = 5080
        compare(t.argsOf("tickTock"), [])
        c.playingTime = 8040
        c.oneFrameRecordingTime = 8040
        compare(t.argsOf("tickTock"), [[8040]])
        // a playing cell moves it whatever the drag was
        t.dragging = true
        t.indicatorTimestamp = 9000
        t.dragging = false
        c.playState = KvViewCellPlayState.playing
        c.playingTime = 8080
        c.oneFrameRecordingTime = 8080
        compare(t.argsOf("tickTock").pop(), [8080])
    }

    function test_frames_of_a_live_cell_do_not_move_the_timeline() {
        var t = makeTimeline({ ePlayStatus: ts.live })
        var c = makeCell({ nodeID: "C_1", isLive: true, playState: KvViewCellPlayState.playing })
        makeMediator({ timeline: t, viewcell: c })
        c.oneFrameRecordingTime = 5040
        compare(t.argsOf("tickTock"), [])
    }

    // ---- stepping buttons ----

    function test_step_buttons_data() {
        var ps = KvViewCellPlayState
        return [
            { tag: "stop", status: ts.stop, state: ps.paused, flags: [true, true, true], want: [false, false] },
            { tag: "synchronised", status: ts.pause, state: ps.paused, sync: true, flags: [false, false, false], want: [true, true] },
            { tag: "stopped cell", status: ts.pause, state: ps.stopped, flags: [true, true, true], want: [false, false] },
            { tag: "recording both sides", status: ts.pause, state: ps.paused, flags: [true, true, true], want: [true, true] },
            { tag: "nothing before", status: ts.pause, state: ps.paused, flags: [true, false, true], want: [false, true] },
            { tag: "nothing after", status: ts.playing, state: ps.playing, flags: [true, true, false], want: [true, false] },
            { tag: "in a gap", status: ts.pause, state: ps.paused, flags: [false, true, true], want: [false, false] }
        ]
    }
    function test_step_buttons(data) {
        IntervalSearchPlugin.returns = {
            hasRecordData: function () { return data.flags[0] },
            hasBeforeData: function () { return data.flags[1] },
            hasFutureData: function () { return data.flags[2] }
        }
        var t = makeTimeline()
        var c = playbackCell({ playState: data.state })
        var v = makePanel([c], c)
        var m = makeMediator({ timeline: t, videopanel: v })
        t.ePlayStatus = data.status
        t.indicatorTimestamp = 5100
        if (data.sync)
            m.syncPBGroup.startSync()
        compare([m.isPreviousFrameButtonEnable(), m.isNextFrameButtonEnable()], data.want)
        // the flags follow the plug-in's news for this cell
        IntervalSearchPlugin.returns = {}
        IntervalSearchPlugin.emitNow("timeLineIntervalsChanged", "another-cell")
        compare([m.isPreviousFrameButtonEnable(), m.isNextFrameButtonEnable()], data.want)
        IntervalSearchPlugin.emitNow("timeLineIntervalsChanged", c.uid)
        compare([m.isPreviousFrameButtonEnable(), m.isNextFrameButtonEnable()], [!!data.sync && data.status !== ts.stop,
                                                                                !!data.sync && data.status !== ts.stop])
    }

    // ---- speed ----

    function test_speed() {
        var t = makeTimeline({ ePlayStatus: ts.playing })
        var c = playbackCell({ playState: KvViewCellPlayState.playing })
        var badge = makeBadge()
        var v = makePanel([c], c)
        var m = makeMediator({ timeline: t, videopanel: v, statusIconHdlr: badge })
        t.speedUpButtonClicked(1)
        compare(c.playSpeed, 1)
        compare(badge.state, "Speed_2X")
        badge.enabled = false
        t.speedDownButtonClicked(-1)
        compare(c.playSpeed, -1)
        compare(badge.state, "Speed_2X")
        badge.enabled = true
        // synchronised, the group takes the speed
        m.syncPBGroup.startSync()
        t.speedUpButtonClicked(2)
        compare(m.syncPBGroup.playspeed, 2)
        compare(badge.state, "Speed_4X")
        t.speedResetButtonClicked()
        compare(m.syncPBGroup.playspeed, KvViewCellPlaySpeed.playSpeed_1x)
    }

    // ---- the visible window and the start ----

    function test_window_reaches_the_plugins_and_query_source_is_set() {
        IntervalSearchPlugin.queryFrom = MediaQuerySource.edge
        var t = makeTimeline()
        var c = playbackCell()
        makeMediator({ timeline: t, viewcell: c })
        compare(IntervalSearchPlugin.queryFrom, MediaQuerySource.localServer)
        t.updateTimelineContent(2000, 8000, 5)
        compare(argsOf(IntervalSearchPlugin, "setTimelineBoundary"), [[c.uid, 1000, 9000, 10, 0]])
        compare(argsOf(BookmarkPlugin, "setTimelineBoundary"), [[1000, 9000, c.uid]])
        compare(argsOf(TimelineEventSearchPlugin, "setTimelineBoundary"), [[c.uid, 1000, 9000, 10]])
    }

    function test_other_timeline_signals() {
        var t = makeTimeline({ ePlayStatus: ts.playing })
        var c = playbackCell()
        makeMediator({ timeline: t, viewcell: c })
        t.eventTypeListChanged(["pir"])
        compare(c.eventTypeList, ["pir"])
        t.switchToLive()
        compare(c.callNames(), ["changeToLive"])
    }

    function test_bookmark_seek_data() {
        return [
            { tag: "playing", status: ts.playing, calls: ["seekForward", "play"], ticks: 0 },
            { tag: "rewinding", status: ts.rewinding, calls: ["seekBackward", "rewind"], ticks: 0 },
            { tag: "paused", status: ts.pause, calls: ["seek"], ticks: 1 }
        ]
    }
    function test_bookmark_seek(data) {
        IntervalSearchPlugin.returns = { hasRecordData: function () { return true } }
        var t = makeTimeline()
        var c = playbackCell({ playState: KvViewCellPlayState.paused })
        var v = makePanel([c], c)
        makeMediator({ timeline: t, videopanel: v })
        t.ePlayStatus = data.status
        v.playBookmark("bm-1", 6500)
        compare(t.callNames()[0], "closeExport")
        compare(c.callNames(), data.calls)
        compare(t.argsOf("tickTock").length, data.ticks)
    }
}
