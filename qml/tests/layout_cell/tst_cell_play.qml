import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel/Controls/EventControl"
import "../common"
import "CellSuite.js" as CellSuite

// A layout cell over the fixture topology and the video stand-in: who may play what, restarts of
// broken streams, the switch to playback, the operations it passes to its tile, reset.
TestCase {
    id: tc
    name: "LayoutCellPlay"

    readonly property var fm: MediaFixture
    property var models
    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

    FixtureMainPanel { id: panel }

    Component {
        id: cellComponent
        LayoutPanelViewCell { width: 320; height: 180 }
    }

    function init() {
        models = CellSuite.prepare(panel, fm)
    }

    function cleanup() {
        panel.unload()
    }

    function makeCell(props, interval) {
        var c = createTemporaryObject(cellComponent, tc, props || {})
        verify(c !== null)
        findChild(c, "playStateChangedLogic").reconnectInterval = interval === undefined ? 300 : interval
        return c
    }
    function ext(c) { return findChild(c, "viewCellExt") }
    function calls(c) { return CellSuite.callsOf(fm, ext(c)) }
    function last(c, call) {
        var all = CellSuite.entriesOf(fm, ext(c), call)
        return all[all.length - 1]
    }
    function playing(c, type) {
        c.play(type)
        wait(0)
        fm.advance(200)
        compare(c.playState, KvViewCellPlayState.playing)
    }
    // A live stream cut: shown stopped once the one-second hold-back has passed.
    function cut(c, camera) {
        fm.dropLink(camera)
        wait(0)
        tryCompare(c, "playState", KvViewCellPlayState.stopped, 3000)
    }
    function pending(c) { return findChild(c, "playStateChangedLogic").pending }

    function test_permission_data() {
        return [
            { tag: "local-database camera, no rights", node: "LDB_1/C_4", rights: [], type: KvViewCellPlayType.playback,
              plays: true },
            { tag: "tile without a camera id, no rights", node: "", rights: [], type: KvViewCellPlayType.live, plays: true },
            { tag: "camera missing from the logical tree", node: "C_404", rights: CellSuite.everyPermission,
              type: KvViewCellPlayType.live, plays: false },
            { tag: "known camera id under another relay path", node: "S_1/C_7", rights: CellSuite.everyPermission,
              type: KvViewCellPlayType.live, plays: false },
            { tag: "station camera, live", node: "S_2/C_7", rights: [0], type: KvViewCellPlayType.live, plays: true },
            { tag: "live with hasLive", node: "C_1", rights: [0], type: KvViewCellPlayType.live, plays: true },
            { tag: "live without hasLive", node: "C_1", rights: [1], type: KvViewCellPlayType.live, plays: false },
            { tag: "playback with hasPlayback", node: "C_1", rights: [1], type: KvViewCellPlayType.playback, plays: true },
            { tag: "playback without hasPlayback", node: "C_1", rights: [0], type: KvViewCellPlayType.playback,
              plays: false },
            { tag: "another play type", node: "C_1", rights: CellSuite.everyPermission, type: 7, plays: false },
            { tag: "no play type", node: "C_1", rights: CellSuite.everyPermission, type: undefined, plays: false }
        ]
    }
    function test_permission(data) {
        UserManagementPlugin.permissionList = data.rights
        var c = makeCell({ nodeID: data.node, startTimestamp: at("10:00:10") })
        var before = fm.callLog.length
        c.play(data.type)
        compare(c.hasPermission, data.plays)
        compare(c.authFailed, !data.plays)
        if (data.plays) {
            verify(fm.callLog.length > before)
        } else {
            compare(fm.callLog.length, before)
            wait(400)   // nor restarted later
            compare(fm.callLog.length, before)
        }
    }

    function test_refusal_stops_a_playing_cell_and_a_later_play_grants() {
        var c = makeCell({ nodeID: "C_1" })
        playing(c, KvViewCellPlayType.live)
        UserManagementPlugin.permissionList = [1]
        c.play(KvViewCellPlayType.live)
        tryCompare(c, "playState", KvViewCellPlayState.stopped)
        verify(!c.hasPermission)
        UserManagementPlugin.permissionList = [0]
        playing(c, KvViewCellPlayType.live)
        verify(c.hasPermission)
    }

    // The new connect carries what changed during the wait.
    function test_live_reconnect_data() {
        return [
            { tag: "station address", node: "S_2/C_7", camera: "S_2/C_7", key: "ip", value: "10.0.21.254",
              change: function () { verify(panel.decorate(models.standardTopology, { "S_2": { wifiAddressRole: "10.0.21.254" } })) } },
            { tag: "directory sign-in", node: "C_1", camera: "C_1", key: "windowsADAuth", value: true,
              change: function () { framework.set("authType", "ad") } }
        ]
    }
    function test_live_reconnect(data) {
        var c = makeCell({ nodeID: data.node })
        playing(c, KvViewCellPlayType.live)
        fm.clearCallLog()
        cut(c, data.camera)
        verify(pending(c))
        data.change()
        compare(calls(c).filter(function (x) { return x === "ConnectDataBroker" }).length, 0)
        tryVerify(function () { return last(c, "ConnectDataBroker") !== undefined }, 3000, "a new connect")
        compare(last(c, "ConnectDataBroker").properties[data.key], data.value)
    }

    function test_live_reconnect_plays_again() {
        var c = makeCell({ nodeID: "C_1" })
        playing(c, KvViewCellPlayType.live)
        cut(c, "C_1")
        tryCompare(c, "playState", KvViewCellPlayState.connecting, 3000)
        wait(0)
        fm.advance(200)
        compare(c.playState, KvViewCellPlayState.playing)
    }

    // Loc1's last clip ends at 10:06: a playback cell stops at the end of its recording.
    function test_playback_reconnect_data() {
        return [ { tag: "playbackReconnect", reconnect: true, calls: ["Stop", "Play"] },
                 { tag: "without playbackReconnect", reconnect: false, calls: [] } ]
    }
    function test_playback_reconnect(data) {
        var c = makeCell({ nodeID: "C_1", startTimestamp: at("10:05:59.500"), playbackReconnect: data.reconnect })
        playing(c, KvViewCellPlayType.playback)
        fm.advance(1000)
        tryCompare(c, "playState", KvViewCellPlayState.stopped, 3000)
        fm.clearCallLog()
        if (data.calls.length)
            tryVerify(function () { return calls(c).length >= data.calls.length }, 10000, "reconnected")
        else
            wait(600)   // twice the reconnect interval: none comes
        compare(calls(c), data.calls)
    }

    function test_no_reconnect_data() {
        return [
            { tag: "map shown before the cut", before: function (c) { c.openEmap("M_1") } },
            { tag: "emptied during the wait", during: function (c) { c.nodeID = "" } },
            { tag: "map shown during the wait", during: function (c) { c.openEmap("M_1") } }
        ]
    }
    function test_no_reconnect(data) {
        var c = makeCell({ nodeID: "C_1" })
        playing(c, KvViewCellPlayType.live)
        if (data.before)
            data.before(c)
        fm.clearCallLog()
        fm.dropLink("C_1")
        wait(0)
        tryCompare(c, "playState", KvViewCellPlayState.stopped, 3000)
        if (data.during)
            data.during(c)
        wait(600)
        compare(calls(c).filter(function (x) { return x === "ConnectDataBroker" }), [])
    }

    function test_state_change_cancels_the_reconnect() {
        var c = makeCell({ nodeID: "C_1" }, 800)
        playing(c, KvViewCellPlayType.live)
        cut(c, "C_1")
        verify(pending(c))
        fm.clearCallLog()
        playing(c, KvViewCellPlayType.live)
        verify(!pending(c))
        wait(1000)   // past the cancelled 800 ms reconnect: only the new play's connect
        compare(calls(c), ["ConnectDataBroker"])
    }

    // playLive() asks no permission; the cell that a refusal marked is not restarted for it.
    function test_forbidden_camera_is_not_restarted() {
        UserManagementPlugin.permissionList = [1]
        var c = makeCell({ nodeID: "C_1" }, 5000)
        c.play(KvViewCellPlayType.live)
        verify(!c.hasPermission)
        c.playLive()
        wait(0)
        fm.advance(200)
        compare(c.playState, KvViewCellPlayState.playing)
        cut(c, "C_1")
        verify(!pending(c))
        fm.clearCallLog()
        wait(6000)
        compare(calls(c), [])
    }

    function test_losing_the_permission_drops_a_pending_reconnect() {
        var c = makeCell({ nodeID: "C_1" }, 600)
        playing(c, KvViewCellPlayType.live)
        cut(c, "C_1")
        verify(pending(c))
        UserManagementPlugin.permissionList = [1]
        c.play(KvViewCellPlayType.live)
        verify(!pending(c))
        fm.clearCallLog()
        wait(800)
        compare(calls(c), [])
    }

    // C_2 (recorded at Loc3 until 10:01): no input or output rows name it in the logical tree.
    function test_camera_removed_during_the_wait_data() {
        return [ { tag: "live", type: KvViewCellPlayType.live, start: 0 },
                 { tag: "playback", type: KvViewCellPlayType.playback, start: at("10:00:59.500") } ]
    }
    function test_camera_removed_during_the_wait(data) {
        verify(panel.decorate(models.location, { "C_2": { locationRole: "Loc3" } }))
        var c = makeCell({ nodeID: "C_2", startTimestamp: data.start })
        playing(c, data.type)
        if (data.type === KvViewCellPlayType.live) {
            fm.dropLink("C_2")
            wait(0)
        } else {
            fm.advance(1000)
        }
        tryCompare(c, "playState", KvViewCellPlayState.stopped, 3000)
        verify(pending(c))
        verify(panel.decorate(models.logicalTree, { "LT_2": { cameraNodeIDRole: "C_2-removed" } }))
        fm.clearCallLog()
        wait(600)
        compare(calls(c), [])
        verify(!c.hasPermission)
    }

    function test_switch_to_playback_data() {
        return [
            { tag: "forward", rewind: false, calls: ["DisconnectDataBroker", "Stop", "Play"], last: "Play" },
            { tag: "backward", rewind: true, calls: ["DisconnectDataBroker", "Stop", "Rewind"], last: "Rewind" }
        ]
    }
    function test_switch_to_playback(data) {
        var c = makeCell({ nodeID: "C_1", endTimestamp: at("10:09:00"), playSpeed: KvViewCellPlaySpeed.playSpeed_4x })
        var switched = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"playTypeSwitched\" }", tc)
        switched.target = c
        playing(c, KvViewCellPlayType.live)
        fm.clearCallLog()
        if (data.rewind)
            c.changeToPlaybackRewindAt(at("10:00:30"))
        else
            c.changeToPlaybackAt(at("10:00:30"))
        compare(calls(c), data.calls)
        var p = last(c, data.last).properties
        compare(p.startTimestamp, at("10:00:30"))
        compare(p.endTimestamp, 0)
        compare(p.playspeed, KvViewCellPlaySpeed.playSpeed_1x)
        compare(switched.count, 1)
        wait(0)
        fm.advance(500)
        compare(c.playState, KvViewCellPlayState.playing)
        verify(!c.isLive)
    }

    function test_switch_on_an_empty_cell() {
        var c = makeCell({})
        var switched = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"playTypeSwitched\" }", tc)
        switched.target = c
        c.changeToPlaybackAt(at("10:00:30"))
        c.changeToPlaybackRewindAt(at("10:00:30"))
        compare(calls(c), [])
        compare(switched.count, 0)
        compare(c.startTimestamp, 0)
    }

    // Each operation reaches the tile as the tile's own call does, on a cell playing C_1 at 10:00:10.
    function test_operations_data() {
        var t = at("10:00:20")
        return [
            { tag: "stop", op: function (c) { c.stop() }, calls: ["DisconnectDataBroker", "Stop"] },
            { tag: "pause", op: function (c) { c.pause() }, calls: ["Pause"] },
            { tag: "rewind", op: function (c) { c.rewind() }, calls: ["Rewind"] },
            { tag: "nextFrame", op: function (c) { c.nextFrame() }, calls: ["Pause", "NextFrame"] },
            { tag: "previousFrame", op: function (c) { c.previousFrame() }, calls: ["Pause", "PrevFrame"] },
            { tag: "nextFrame at a time", op: function (c) { c.nextFrame(t) }, calls: ["Stop", "Play", "Pause", "NextFrame"], at: t },
            { tag: "seekForward", op: function (c) { c.seekForward(t) }, calls: ["Stop", "Play", "Pause", "NextFrame"], at: t },
            { tag: "seekBackward", op: function (c) { c.seekBackward(t) }, calls: ["Stop", "Rewind", "Pause", "PrevFrame"], at: t },
            { tag: "seek backward", op: function (c) { c.seek(KvViewCellPlayDir.backward, t) },
              calls: ["Stop", "Rewind", "Pause", "PrevFrame"], at: t },
            { tag: "reconnect", op: function (c) { c.reconnect() }, calls: ["Stop", "Play"] },
            { tag: "playback of another node", op: function (c) { c.playback("S_2/C_7", t) }, calls: ["Play"], at: t,
              node: "S_2/C_7" },
            { tag: "playLive", op: function (c) { c.playLive() }, calls: ["ConnectDataBroker"] },
            { tag: "setPlayType", op: function (c) { c.setPlayType(KvViewCellPlayType.live) }, calls: [], live: true },
            { tag: "setPassword", op: function (c) { c.setPassword("n3w-pass") }, calls: [], password: "n3w-pass" }
        ]
    }
    function test_operations(data) {
        var c = makeCell({ nodeID: "C_1", startTimestamp: at("10:00:10") })
        playing(c, KvViewCellPlayType.playback)
        fm.clearCallLog()
        data.op(c)
        compare(calls(c), data.calls)
        if (data.at !== undefined)
            compare(last(c, data.calls[1] || data.calls[0]).properties.startTimestamp, data.at)
        if (data.node)
            compare(c.nodeID, data.node)
        if (data.live)
            verify(c.isLive)
        if (data.password)
            compare(findChild(c, "cameraTile").password, data.password)
        compare(c.getPlayContext().playStatus, c.playState)
    }

    function test_reset() {
        var c = makeCell({ nodeID: "C_1", originalRatio: true, eventTypeList: ["none", "motion"] })
        var group = createTemporaryQmlObject("import KExtension.ViewCell 1.0 as E; E.SyncPlaybackGroup {}", tc)
        playing(c, KvViewCellPlayType.live)
        UserManagementPlugin.permissionList = []
        c.play(KvViewCellPlayType.live)
        verify(!c.hasPermission)
        c.syncPBGrp = group
        c.openEmap("M_1")
        verify(c.isEmap)
        c.reset()
        tryCompare(c, "playState", KvViewCellPlayState.stopped)
        verify(c.hasPermission)
        compare(c.nodeID, "")
        compare(c.mapID, "")
        verify(!c.isEmap)
        verify(c.isEmpty)
        compare(c.syncPBGrp, null)
        verify(!c.originalRatio)
        compare(c.eventTypeList, EventType.allEvent())
        compare(c.eventTypeList.length, 13)
    }
}
