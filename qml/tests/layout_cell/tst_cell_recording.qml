import QtQuick 2.15
import QtTest 1.2
import KExtension.ViewCell 1.0 as ViewCellExt
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"
import "../StreamFixtureFakes.js" as StreamFixtureFakes
import "CellSuite.js" as CellSuite

// Recording at a cell's playback time, and the neighbouring clips, with the interval plug-in
// answering from the stream fixture (C_1 recorded at Loc1 10:00-10:01 and 10:05-10:06).
TestCase {
    id: tc
    name: "LayoutCellRecording"

    readonly property var fm: MediaFixture
    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

    FixtureMainPanel { id: panel }

    Component {
        id: cellComponent
        LayoutPanelViewCell { width: 320; height: 180 }
    }

    // The group of a synchronised playback: its seeks are recorded.
    Component {
        id: groupComponent
        ViewCellExt.SyncPlaybackGroup {
            property var calls: []
            function seekForward(t) { calls.push(["seekForward", t]) }
            function seekBackward(t) { calls.push(["seekBackward", t]) }
            function play() { calls.push(["play"]) }
            function rewind() { calls.push(["rewind"]) }
        }
    }

    function init() {
        CellSuite.prepare(panel, fm)
    }

    function cleanup() {
        panel.unload()
    }

    function makeCell(props) {
        var c = createTemporaryObject(cellComponent, tc, props || {})
        verify(c !== null)
        var cells = {}
        cells[c.uid] = "Loc1"
        StreamFixtureFakes.useIntervals(fm, IntervalSearchPlugin, cells)
        return c
    }
    function control(c) { return findChild(c, "timeIntervalControl") }
    function calls(c) { return CellSuite.callsOf(fm, findChild(c, "viewCellExt")) }
    function last(c, call) {
        var all = CellSuite.entriesOf(fm, findChild(c, "viewCellExt"), call)
        return all[all.length - 1]
    }
    function asked(c) {
        return IntervalSearchPlugin.callsOf("hasRecordData").filter(function (x) { return x.args[0] === c.uid })
                .map(function (x) { return x.args[1] })
    }
    function spy(target, signalName) {
        var s = createTemporaryQmlObject("import QtTest 1.2; SignalSpy {}", tc)
        s.target = target
        s.signalName = signalName
        return s
    }
    function playbackAt(c, hms, rewind) {
        c.startTimestamp = at(hms)
        if (rewind)
            c.rewind()
        else
            c.play(KvViewCellPlayType.playback)
        wait(0)
        fm.advance(200)
        compare(c.playState, KvViewCellPlayState.playing)
    }

    function test_asked_at_play_start_and_new_start() {
        var c = makeCell({ nodeID: "C_1", startTimestamp: at("10:00:10") })
        IntervalSearchPlugin.clearCalls()
        c.play(KvViewCellPlayType.playback)
        wait(0)
        fm.advance(200)
        compare(c.playState, KvViewCellPlayState.playing)
        compare(asked(c).length, 1)
        verify(asked(c)[0] >= at("10:00:10") && asked(c)[0] <= c.playbackTime, JSON.stringify(asked(c)))
        verify(control(c).hasRecording)
        // A new start in the gap, then back in a clip.
        c.startTimestamp = at("10:03:00")
        compare(asked(c)[asked(c).length - 1], at("10:03:00"))
        verify(!control(c).hasRecording)
        c.startTimestamp = at("10:05:30")
        verify(control(c).hasRecording)
    }

    function test_intervals_changed_data() {
        return [ { tag: "this cell", own: true, changes: true },
                 { tag: "another cell", own: false, changes: false } ]
    }
    function test_intervals_changed(data) {
        var c = makeCell({ nodeID: "C_1" })
        playbackAt(c, "10:00:10")
        c.pause()
        verify(control(c).hasRecording)
        IntervalSearchPlugin.returns.hasRecordData = function () { return false }
        IntervalSearchPlugin.emitNow("timeLineIntervalsChanged", data.own ? c.uid : "{another cell}")
        compare(control(c).hasRecording, !data.changes)
    }

    function test_live_has_no_recording() {
        var c = makeCell({ nodeID: "C_1" })
        playbackAt(c, "10:00:10")
        verify(control(c).hasRecording)
        c.stop()
        c.play(KvViewCellPlayType.live)
        verify(!control(c).available)
        verify(!control(c).hasRecording)
        wait(0)
        fm.advance(200)
        IntervalSearchPlugin.clearCalls()
        IntervalSearchPlugin.emitNow("timeLineIntervalsChanged", c.uid)
        c.startTimestamp = at("10:00:20")
        compare(asked(c), [])
        verify(!control(c).hasRecording)
    }

    // A paused cell in a gap starts when recording shows up at its time.
    function test_recording_coming_seeks_a_paused_cell() {
        var c = makeCell({ nodeID: "C_1" })
        playbackAt(c, "10:00:10")
        c.pause()
        wait(0)
        compare(c.playState, KvViewCellPlayState.paused)
        IntervalSearchPlugin.returns.hasRecordData = function () { return false }
        IntervalSearchPlugin.emitNow("timeLineIntervalsChanged", c.uid)
        fm.clearCallLog()
        var time = c.playbackTime
        IntervalSearchPlugin.returns.hasRecordData = function () { return true }
        IntervalSearchPlugin.emitNow("timeLineIntervalsChanged", c.uid)
        compare(calls(c), ["Stop", "Play", "Pause", "NextFrame"])
        compare(last(c, "Play").properties.startTimestamp, time)
    }

    function test_recording_coming_leaves_a_playing_cell() {
        var c = makeCell({ nodeID: "C_1" })
        playbackAt(c, "10:00:10")
        IntervalSearchPlugin.returns.hasRecordData = function () { return false }
        IntervalSearchPlugin.emitNow("timeLineIntervalsChanged", c.uid)
        fm.clearCallLog()
        IntervalSearchPlugin.returns.hasRecordData = function () { return true }
        IntervalSearchPlugin.emitNow("timeLineIntervalsChanged", c.uid)
        verify(control(c).hasRecording)
        compare(calls(c), [])
    }

    function test_clip_queries_data() {
        return [ { tag: "next", next: true, type: IntervalSearchPluginEnum.qryNextRecTm },
                 { tag: "previous", next: false, type: IntervalSearchPluginEnum.qryPrevRecTm } ]
    }
    function test_clip_queries(data) {
        compare([IntervalSearchPluginEnum.qryNextRecTm, IntervalSearchPluginEnum.qryPrevRecTm,
                 IntervalSearchPluginEnum.qryBothRecTm], [0, 1, 2])
        ClientSettingsPlugin.substationStreamingRelay = true
        var c = makeCell({ nodeID: "S_2/C_7", startTimestamp: at("10:00:30") })
        IntervalSearchPlugin.clearCalls()
        if (data.next)
            c.seekNextClip()
        else
            c.seekPreviousClip()
        var q = IntervalSearchPlugin.callsOf("queryNeighborRecTime")
        compare(q.length, 1)
        compare(q[0].args, [c.uid, "Loc9", at("10:00:30"), data.type, "S_2"])
    }

    // Which answer counts, and what it means.
    function test_clip_answers_data() {
        return [
            { tag: "next clip", loc: "Loc1", own: true, next: 5, prev: 3, signal: "nextClipFound", at: 5 },
            { tag: "previous clip", loc: "Loc1", own: true, next: 0, prev: 3, signal: "previousClipFound", at: 3 },
            { tag: "no clip", loc: "Loc1", own: true, next: 0, prev: 0, signal: "clipNotFound" },
            { tag: "another location", loc: "Loc2", own: true, next: 5, prev: 3, signal: "" },
            { tag: "another cell", loc: "Loc1", own: false, next: 5, prev: 3, signal: "" }
        ]
    }
    function test_clip_answers(data) {
        var c = makeCell({ nodeID: "C_1", startTimestamp: at("10:00:30") })
        var spies = ["nextClipFound", "previousClipFound", "clipNotFound"].map(function (n) { return spy(control(c), n) })
        c.seekNextClip()
        IntervalSearchPlugin.emitNow("queryNeighborRecTimeResp", data.loc, data.own ? c.uid : "{another cell}",
                                     data.next, data.prev)
        spies.forEach(function (s) {
            compare(s.count, s.signalName === data.signal ? 1 : 0, s.signalName)
            if (s.signalName === data.signal && data.at !== undefined)
                compare(s.signalArguments[0][0], data.at)
        })
    }

    // Alone, a previous clip plays in the cell's direction: forward from 30 s before its time.
    function test_previous_clip_alone_data() {
        return [ { tag: "forward", rewind: false, calls: ["Stop", "Play"], start: at("10:00:30") },
                 { tag: "backward", rewind: true, calls: ["Stop", "Rewind"], start: at("10:01:00") } ]
    }
    function test_previous_clip_alone(data) {
        var c = makeCell({ nodeID: "C_1" })
        playbackAt(c, "10:05:10", data.rewind)
        fm.clearCallLog()
        c.seekPreviousClip()
        IntervalSearchPlugin.emitNow("queryNeighborRecTimeResp", "Loc1", c.uid, 0, at("10:01:00"))
        compare(calls(c), data.calls)
        compare(last(c, data.calls[1]).properties.startTimestamp, data.start)
        wait(0)
        fm.advance(300)
        compare(c.playState, KvViewCellPlayState.playing)
        compare(c.playDir, data.rewind ? KvViewCellPlayDir.backward : KvViewCellPlayDir.forward)
    }

    function test_clips_in_a_group_data() {
        return [ { tag: "next", next: at("10:05:00"), prev: 0, group: [["seekForward", at("10:05:00")], ["play"]] },
                 { tag: "previous", next: 0, prev: at("10:01:00"), group: [["seekBackward", at("10:01:00")], ["rewind"]] } ]
    }
    function test_clips_in_a_group(data) {
        var group = createTemporaryObject(groupComponent, tc)
        var c = makeCell({ nodeID: "C_1", startTimestamp: at("10:03:00"), syncPBGrp: group })
        fm.clearCallLog()
        c.seekNextClip()
        IntervalSearchPlugin.emitNow("queryNeighborRecTimeResp", "Loc1", c.uid, data.next, data.prev)
        compare(group.calls, data.group)
        compare(calls(c), [])
    }

    // Without a group a next clip is the widgets' to show; the cell itself does not move.
    function test_next_clip_alone() {
        var c = makeCell({ nodeID: "C_1" })
        playbackAt(c, "10:00:10")
        fm.clearCallLog()
        c.seekNextClip()
        IntervalSearchPlugin.emitNow("queryNeighborRecTimeResp", "Loc1", c.uid, at("10:05:00"), 0)
        compare(calls(c), [])
    }
}
