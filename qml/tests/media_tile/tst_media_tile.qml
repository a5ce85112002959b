import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import KExtension.ViewCell 1.0 as ViewCellExt
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// The media tile against the stand-in: the calls it makes (MediaFixture.callLog), its filtered play
// state, times, reconnects and snapshots. The manual clock drives frames; the tile's 1000 ms and
// 100 ms timers run for real.
TestCase {
    id: tc
    name: "MediaTile"

    readonly property var fm: MediaFixture
    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

    Component {
        id: tileComponent
        KvViewCell {
            width: 320; height: 180
            ip: "10.0.0.100"
            username: "admin"
            password: "Adm1n-pass"
            camId: "C_1"
            property var shown: []   // the filtered states in order
            onPlayStateChanged: shown.push(playState)
        }
    }

    function makeTile(props) {
        var t = createTemporaryObject(tileComponent, tc, props || {})
        verify(t !== null)
        return t
    }
    // The outside calls this tile made since the log was cleared.
    function calls(t) {
        return fm.callLog.filter(function (e) { return e.item === findChild(t, "viewCellExt") }).map(function (e) { return e.call })
    }
    function lastEntry(t, call) {
        var all = fm.callLog.filter(function (e) { return e.item === findChild(t, "viewCellExt") && e.call === call })
        return all[all.length - 1]
    }
    function livePlaying(t) {
        t.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(200)
        compare(t.playState, KvViewCellPlayState.playing)
    }

    function init() {
        fm.manualClock = true
        fm.connectDelay(0)
        fm.setServerDown(false)
        fm.clearCallLog()
    }

    function test_singletons() {
        compare([KvViewCellPlayState.stopped, KvViewCellPlayState.connecting, KvViewCellPlayState.playing,
                 KvViewCellPlayState.paused], [0, 1, 2, 3])
        compare([KvViewCellPlayType.live, KvViewCellPlayType.playback], [0, 1])
        compare([KvViewCellPlayDir.forward, KvViewCellPlayDir.backward], [1, -1])
        compare([KvViewCellPlaySpeed.playSpeed_1_64x, KvViewCellPlaySpeed.playSpeed_8x, KvViewCellPlaySpeed.playSpeed_64x],
                [-6, 3, 6])
        compare([KvViewCellErrorStatus.status.noStatus, KvViewCellErrorStatus.status.streamingSendStop], [1, 7])
        compare([KvViewCellErrorStatus.description.tcpRtcpBye, KvViewCellErrorStatus.description.udpRtcpBye,
                 KvViewCellErrorStatus.description.httpRtcpBye], [108, 109, 110])
        compare(KvViewCellCodec.dummy, "dummy")
        // The outside item's speed codes are the tile's.
        compare(ViewCellExt.ViewCell.PlaySpeed_8x, KvViewCellPlaySpeed.playSpeed_8x)
        compare(ViewCellExt.ViewCell.PlaySpeed_16x, KvViewCellPlaySpeed.playSpeed_16x)
    }

    // A synchronised member outside its recording shows the dummy codec.
    function test_group_member_shows_dummy() {
        var g = createTemporaryQmlObject("import KExtension.ViewCell 1.0; SyncPlaybackGroup {}", tc)
        var a = makeTile({ locId: "Loc5", startTimestamp: at("10:04:59"), syncPBGrp: g })
        var b = makeTile({ locId: "Loc6", startTimestamp: at("10:04:59"), syncPBGrp: g, camId: "C_3" })
        g.Play()
        wait(0)
        fm.advance(500)
        compare(b.codec, KvViewCellCodec.dummy)
        compare(a.codec, "H264")
        compare(b.playState, KvViewCellPlayState.playing)
        fm.advance(1000)
        compare(b.codec, "H264")
        // One clock; each at its own frame rate (25 and 10 a second).
        verify(Math.abs(b.oneFrameRecordingTime - a.oneFrameRecordingTime) <= 100)
    }

    function test_live_address_data() {
        return [
            { tag: "no relay path", relay: "", cam: "C_1", stream: 1, fromLocalDB: false,
              address: "/Media/Live/Normal?camera=C_1&streamindex=1", handed: "" },
            { tag: "one station", relay: "{S_2}", cam: "C_1", stream: 1, fromLocalDB: false,
              address: "/Media/Live/Normal/S_2?camera=C_1&streamindex=1", handed: "/{S_2}" },
            { tag: "two stations, stream 2", relay: "{S_2}/{S_3}", cam: "C_7", stream: 2, fromLocalDB: false,
              address: "/Media/Live/Normal/S_2/S_3?camera=C_7&streamindex=2", handed: "/{S_2}/{S_3}" },
            { tag: "plain relay path", relay: "S_2", cam: "C_1", stream: 1, fromLocalDB: false,
              address: "/Media/Live/Normal/S_2?camera=C_1&streamindex=1", handed: "/S_2" },
            { tag: "local database", relay: "S_2", cam: "C_1", stream: 1, fromLocalDB: true,
              address: "/Media/Live/Normal/S_2?camera=C_1&streamindex=1", handed: "S_2" }
        ]
    }
    function test_live_address(data) {
        var t = makeTile({ relayPath: data.relay, camId: data.cam, streamIdx: data.stream, fromLocalDB: data.fromLocalDB })
        var ext = findChild(t, "viewCellExt")
        compare(ext.urlList[0], data.address)
        compare(ext.urlList.length, 1)
        compare(ext.streamList[0], data.stream)
        compare(ext.relayPath, data.handed)
        compare(ext.playbackType, data.fromLocalDB ? ViewCellExt.ViewCell.PlaybackTypeLocalDB
                                                   : ViewCellExt.ViewCell.PlaybackTypeDarwin)
        compare(ext.rtspPort, 3454)
        compare(ext.audioOn, false)
        compare(ext.connectionType, ViewCellExt.ViewCell.ConnTypeDarwin)
        compare(ext.resampleType, ViewCellExt.ViewCell.ResampleTypeBilinear)
        compare(ext.width, 320)
    }

    function test_camera_id_data() {
        return [
            { tag: "Loc12", locId: "Loc12", seamless: false, camId: "", id: 11 },
            { tag: "Loc1", locId: "Loc1", seamless: false, camId: "", id: 0 },
            { tag: "seamless C_5", locId: "Loc1", seamless: true, camId: "C_5", id: 4 },
            { tag: "empty", locId: "", seamless: false, camId: "", id: -1 },
            { tag: "Loc", locId: "Loc", seamless: false, camId: "", id: -1 },
            { tag: "Locx", locId: "Locx", seamless: false, camId: "", id: -1 }
        ]
    }
    function test_camera_id(data) {
        var t = makeTile({ locId: data.locId, seamlessOn: data.seamless, camId: data.camId })
        compare(findChild(t, "viewCellExt").cameraID, data.id)
    }

    function test_operations_data() {
        var t0 = at("10:00:10")
        return [
            { tag: "play(live) connects", locId: "", setup: null,
              op: function (t) { t.play(KvViewCellPlayType.live) }, calls: ["ConnectDataBroker"] },
            { tag: "play(playback) with a location", locId: "Loc1", setup: null,
              op: function (t) { t.play(KvViewCellPlayType.playback) }, calls: ["Play"] },
            { tag: "play(playback) without a location", locId: "", setup: null,
              op: function (t) { t.play(KvViewCellPlayType.playback) }, calls: [] },
            { tag: "stop() when stopped", locId: "Loc1", setup: null,
              op: function (t) { t.stop() }, calls: [] },
            { tag: "stop() when live", locId: "", setup: livePlaying,
              op: function (t) { t.stop() }, calls: ["DisconnectDataBroker", "Stop"] },
            { tag: "nextFrame()", locId: "Loc1", setup: null,
              op: function (t) { t.nextFrame() }, calls: ["Pause", "NextFrame"] },
            { tag: "nextFrame(t)", locId: "Loc1", setup: null,
              op: function (t) { t.nextFrame(t0) }, calls: ["Stop", "Play", "Pause", "NextFrame"], start: t0 },
            { tag: "previousFrame(t)", locId: "Loc1", setup: null,
              op: function (t) { t.previousFrame(t0) }, calls: ["Stop", "Rewind", "Pause", "PrevFrame"], start: t0 },
            { tag: "seek(0, t)", locId: "Loc1", setup: null,
              op: function (t) { t.seek(0, t0) }, calls: [] },
            { tag: "seek(forward, t, play)", locId: "Loc1", setup: null,
              op: function (t) { t.seek(KvViewCellPlayDir.forward, t0, true) }, calls: ["Stop", "Play"], start: t0 },
            { tag: "switchLiveStream(2)", locId: "", setup: livePlaying,
              op: function (t) { t.switchLiveStream(2) }, calls: ["DisconnectDataBroker", "Stop", "ConnectDataBroker"],
              streamList: [2] },
            { tag: "play() before any play", locId: "Loc1", setup: null,
              op: function (t) { t.play() }, calls: [] },
            { tag: "play() after a live play", locId: "", setup: livePlaying,
              op: function (t) { t.play() }, calls: ["ConnectDataBroker"] },
            { tag: "saveSnapshot(p, f)", locId: "", setup: null,
              op: function (t) { t.saveSnapshot("/nowhere", "shot") }, calls: ["SaveSnapshot"],
              args: ["/nowhere", "shot", "JPG", 100] },
            { tag: "getSnapshot(3)", locId: "", setup: null,
              op: function (t) { t.getSnapshot(3) }, calls: ["Snapshot"], args: [3] },
            // Without a location nothing reaches the outside item but the stop.
            { tag: "seekBackward without a location", locId: "", setup: null,
              op: function (t) { t.seekBackward(t0) }, calls: ["Stop"] },
            { tag: "reconnect() without a location", locId: "", setup: null,
              op: function (t) { t.reconnect() }, calls: [] },
            { tag: "rewind() without a location", locId: "", setup: null,
              op: function (t) { t.rewind() }, calls: [] }
        ]
    }
    function test_operations(data) {
        var t = makeTile({ locId: data.locId, startTimestamp: at("10:00:05") })
        if (data.setup)
            data.setup(t)
        fm.clearCallLog()
        data.op(t)
        compare(calls(t), data.calls)
        if (data.start !== undefined)
            compare(lastEntry(t, data.calls[1]).properties.startTimestamp, data.start)
        if (data.streamList !== undefined)
            compare(lastEntry(t, "ConnectDataBroker").properties.streamList, data.streamList)
        if (data.args !== undefined)
            compare(lastEntry(t, data.calls[0]).arguments, data.args)
        if (data.locId === "" && data.tag.indexOf("location") >= 0) {
            wait(0)
            compare(t.playState, KvViewCellPlayState.stopped)
            compare(findChild(t, "viewCellExt").cameraID, -1)
        }
    }

    function test_snapshot_signals_pass_through() {
        var t = makeTile({})
        var captured = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"snapshotCaptured\" }", tc)
        var saved = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"snapshotSaved\" }", tc)
        captured.target = t
        saved.target = t
        livePlaying(t)
        t.getSnapshot(3)
        t.saveSnapshot("/nonexistent-folder", "shot")
        tryCompare(captured, "count", 1)
        tryCompare(saved, "count", 1)
        compare(captured.signalArguments[0][0], 3)
        verify(String(captured.signalArguments[0][1]).indexOf("data:image/jpeg;base64,") === 0)
        compare(saved.signalArguments[0][0], false)
        compare(saved.signalArguments[0][1], "/nonexistent-folder/shot.JPG")
    }

    function test_connecting_until_the_first_frame() {
        var t = makeTile({})
        t.play(KvViewCellPlayType.live)
        wait(0)
        compare(t.playState, KvViewCellPlayState.connecting)
        fm.advance(40)
        compare(t.playState, KvViewCellPlayState.playing)
        compare(t.shown, [KvViewCellPlayState.connecting, KvViewCellPlayState.playing])
    }

    function test_a_drop_shows_after_one_second() {
        var t = makeTile({})
        livePlaying(t)
        var state = Timing.watch(t, "playState")
        var dropped = Date.now()
        fm.dropLink("C_1")
        wait(0)
        compare(findChild(t, "viewCellExt").connectStatus, ViewCellExt.ViewCell.ConnStatusDisconnected)
        compare(t.playState, KvViewCellPlayState.playing)
        tryCompare(t, "playState", KvViewCellPlayState.stopped, 10000)
        compare(Timing.values(state), [KvViewCellPlayState.stopped])
        var after = Timing.after(state, dropped)
        verify(after >= 900, "shown stopped " + after + " ms after the drop")
    }

    function test_a_short_drop_never_shows() {
        var t = makeTile({})
        livePlaying(t)
        fm.dropLink("C_1")
        wait(0)
        wait(500)   // back within the second
        t.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(40)
        wait(1200)
        compare(t.playState, KvViewCellPlayState.playing)
        compare(t.shown.indexOf(KvViewCellPlayState.stopped), -1)
    }

    function test_a_user_stop_passes_at_once() {
        var t = makeTile({})
        livePlaying(t)
        t.stop()
        wait(0)
        compare(t.playState, KvViewCellPlayState.stopped)
        // Also when the stream was already down and its stop still held back.
        livePlaying(t)
        fm.dropLink("C_1")
        wait(0)
        compare(t.playState, KvViewCellPlayState.playing)
        t.stop()
        compare(t.playState, KvViewCellPlayState.stopped)
    }

    function test_a_pause_clears_the_held_states() {
        var t = makeTile({ locId: "Loc2", startTimestamp: at("10:00:59.500") })   // ends at 10:01 (UDP)
        t.play(KvViewCellPlayType.playback)
        wait(0)
        fm.advance(1000)
        wait(0)
        verify(t.playedToEnd)
        compare(t.playState, KvViewCellPlayState.playing)   // the end is held back
        t.seekForward(at("10:00:30"))                        // Stop, Play, Pause, NextFrame
        wait(0)
        compare(t.playState, KvViewCellPlayState.paused)
        wait(1100)
        compare(t.playState, KvViewCellPlayState.paused)
        compare(t.shown.indexOf(KvViewCellPlayState.stopped), -1)
    }

    // A stream that drops and stays "connecting" without frames keeps its earlier filtered state.
    function test_stalled_reconnect_keeps_the_state() {
        var t = makeTile({})
        livePlaying(t)
        fm.dropLink("C_1")
        wait(0)
        fm.stallAfterConnecting("C_1")
        t.play(KvViewCellPlayType.live)
        wait(0)
        wait(1500)
        compare(findChild(t, "viewCellExt").connectStatus, ViewCellExt.ViewCell.ConnStatusConnecting)
        compare(t.playState, KvViewCellPlayState.playing)
        fm.reset()  // no more stalls; the fixture of the environment again
        compare(fm.backend, "fixture")
    }

    function test_playing_time_data() {
        return [
            { tag: "live, server time", live: true, serverTime: true },
            { tag: "live, camera clock", live: true, serverTime: false },
            { tag: "playback", live: false, serverTime: true }
        ]
    }
    function test_playing_time(data) {
        var t = makeTile({ locId: "Loc1", showServerTime: data.serverTime, startTimestamp: at("10:00:10") })
        t.play(data.live ? KvViewCellPlayType.live : KvViewCellPlayType.playback)
        wait(0)
        fm.advance(1000)
        var ext = findChild(t, "viewCellExt")
        if (!data.live)
            compare(t.playingTime, at("10:00:11"))
        else if (data.serverTime)
            compare(t.playingTime, ext.streamingTime)
        else
            compare(t.playingTime, ext.streamingTime + 3000)
    }

    function test_playback_time() {
        var t = makeTile({ locId: "Loc1" })
        t.seekForward(at("10:00:10"))
        compare(t.playbackTime, at("10:00:10"))
        t.seekForward(at("10:00:20"), true)
        wait(0)
        fm.advance(2000)
        compare(t.playbackTime, at("10:00:22"))
        t.stop()
        t.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(500)
        compare(t.playbackTime, at("10:00:22"))
    }

    function test_played_to_end_data() {
        return [
            { tag: "TCP", locId: "Loc1", start: "10:05:59.500", end: true },
            { tag: "UDP", locId: "Loc2", start: "10:00:59.500", end: true },
            { tag: "HTTP", locId: "Loc3", start: "10:00:59.500", end: true },
            { tag: "user stop", locId: "Loc1", start: "10:00:10", end: false, stop: true },
            { tag: "playing", locId: "Loc1", start: "10:00:10", end: false }
        ]
    }
    function test_played_to_end(data) {
        var t = makeTile({ locId: data.locId, startTimestamp: at(data.start) })
        t.play(KvViewCellPlayType.playback)
        wait(0)
        fm.advance(1000)
        if (data.stop)
            t.stop()
        wait(0)
        compare(t.playedToEnd, data.end)
    }

    function test_speed_reconnect_data() {
        return [
            { tag: "8x to 16x", nvr: false, rewind: false, paused: false, from: 3, to: 4,
              calls: ["Stop", "Play"] },
            { tag: "16x to 8x", nvr: false, rewind: false, paused: false, from: 4, to: 3,
              calls: ["Stop", "Play"] },
            { tag: "2x to 4x", nvr: false, rewind: false, paused: false, from: 1, to: 2, calls: [] },
            { tag: "recorder, 2x to 4x", nvr: true, rewind: false, paused: false, from: 1, to: 2,
              calls: ["Stop", "Play"] },
            { tag: "paused, 8x to 16x", nvr: false, rewind: false, paused: true, from: 3, to: 4,
              calls: ["Stop", "Play", "Pause", "NextFrame"] },
            { tag: "backward, 8x to 16x", nvr: false, rewind: true, paused: false, from: 3, to: 4,
              calls: ["Stop", "Rewind"] },
            { tag: "backward paused, 16x to 8x", nvr: false, rewind: true, paused: true, from: 4, to: 3,
              calls: ["Stop", "Rewind", "Pause", "PrevFrame"] }
        ]
    }
    function test_speed_reconnect(data) {
        var t = makeTile({ locId: "Loc5", isNVRDevice: data.nvr, startTimestamp: at("10:05:00"), playSpeed: data.from })
        data.rewind ? t.rewind() : t.play(KvViewCellPlayType.playback)
        wait(0)
        fm.advance(500)
        if (data.paused) {
            t.pause()
            wait(0)
        }
        var at0 = t.playingTime
        fm.clearCallLog()
        t.playSpeed = data.to
        compare(calls(t), [])       // 100 ms later, not at once
        if (data.calls.length)
            tryVerify(function () { return calls(t).length >= data.calls.length }, 3000)
        else
            wait(300)
        compare(calls(t), data.calls)
        if (data.calls.length)
            compare(lastEntry(t, data.calls[1]).properties.startTimestamp, at0)
    }

    function test_speed_ignored_data() {
        return [ { tag: "live" }, { tag: "stopped" }, { tag: "in a group" } ]
    }
    function test_speed_ignored(data) {
        var t = makeTile({ locId: "Loc5", startTimestamp: at("10:05:00"), playSpeed: 3 })
        if (data.tag === "live")
            livePlaying(t)
        if (data.tag === "in a group") {
            t.syncPBGrp = createTemporaryQmlObject("import KExtension.ViewCell 1.0; SyncPlaybackGroup { playspeed: 3 }", tc)
            t.play(KvViewCellPlayType.playback)
            wait(0)
        }
        fm.clearCallLog()
        t.playSpeed = 4
        wait(300)
        compare(calls(t), [])
    }

    function test_auth_failure() {
        var t = makeTile({ password: "wrong-pass" })
        t.play(KvViewCellPlayType.live)
        wait(0)
        verify(t.authFailed)
        // The refusal is an unrequested stop: held back for a second like any drop.
        compare(t.playState, KvViewCellPlayState.connecting)
        tryCompare(t, "playState", KvViewCellPlayState.stopped, 3000)
        t.stop()
        verify(!t.authFailed)
        t.play(KvViewCellPlayType.live)
        wait(0)
        verify(t.authFailed)
        t.password = "Adm1n-pass"
        t.play(KvViewCellPlayType.live)
        wait(0)
        verify(!t.authFailed)
    }

    function test_align_and_print() {
        var holder = createTemporaryQmlObject("import QtQuick 2.15; Item { x: 10.4; y: 3.25 }", tc)
        var t = makeTile({ locId: "Loc1", startTimestamp: at("10:00:10") })
        t.parent = holder
        t.align()
        fuzzyCompare(t.videoOutput.x, 0.6, 1e-6)
        fuzzyCompare(t.videoOutput.y, 0.75, 1e-6)
        t.seekForward(at("10:00:10"))
        wait(0)
        compare(t.playState, KvViewCellPlayState.paused)
        benchControl.clearConsole()
        t.printPlayState()
        verify(benchControl.consoleMessages().join("\n").indexOf("playState = paused") >= 0,
               benchControl.consoleMessages().join("\n"))
    }
}
