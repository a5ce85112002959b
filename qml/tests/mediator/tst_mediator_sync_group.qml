import QtQuick 2.15
import QtTest 1.2
import KExtension.ViewCell 1.0 as ViewCellExt
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"

// The synchronised group's part over fake cells: who joins with which time, the speed restarts,
// cells joining and leaving while on, and the end of synchronised playback.
MediatorTestCase {
    name: "MediatorSyncGroup"

    readonly property var ts: TimelineStatus
    readonly property var ps: KvViewCellPlayState

    // A view of a focused playback cell of C_1, a live cell of C_2, an empty cell and a cell of C_3.
    function view(timelineProps) {
        var t = makeTimeline()
        var cells = [playbackCell({ playState: ps.playing, playingTime: 5200, playbackTime: 5200 }),
                     makeCell({ nodeID: "C_2", isLive: true, playState: ps.playing }),
                     makeCell({}),
                     playbackCell({ nodeID: "C_3", playState: ps.paused, playingTime: 3000 })]
        var v = makePanel(cells, cells[0])
        var m = makeMediator({ timeline: t, videopanel: v })
        var props = timelineProps || { ePlayStatus: ts.playing, indicatorTimestamp: 4000, playSpeed: 2 }
        for (var k in props)
            t[k] = props[k]
        cells.forEach(function (c) { c.clear() })
        return { t: t, v: v, m: m, g: m.syncPBGroup, cells: cells }
    }

    function test_start_joins_every_camera_cell() {
        var badge = makeBadge()
        var w = view()
        w.m.statusIconHdlr = badge
        w.t.synchronousButtonClicked()
        verify(w.g.isSync)
        verify(w.v.isSync)
        compare(badge.state, "SyncMode")
        compare(w.cells.map(function (c) { return c.syncPBGrp === w.g }), [true, true, false, true])
        compare(w.cells[2].callNames(), [])
        ;[0, 1, 3].forEach(function (i) {
            compare(w.cells[i].callNames(), ["stop"], "cell " + i)
            // the focused cell's playing time, then its playback time as the group starts in its direction
            compare(w.cells[i].startTimestamp, 5200, "cell " + i)
        })
        compare(w.g.playspeed, 2)
        compare(w.g.syncGroupPlayState, ps.playing)
        compare(w.g.groupDir, KvViewCellPlayDir.forward)
        // the video panel's requests act only when they change something
        w.v.syncPlayback(1000)
        compare(w.t.argsOf("redirectSynchronousButtonClick").length, 0)
        w.v.asyncPlayback()
        compare(w.t.argsOf("redirectSynchronousButtonClick").length, 1)
    }

    function test_start_from_a_paused_focus_seeks_to_the_indicator() {
        var w = view()
        w.cells[0].playState = ps.paused
        w.cells[0].playDir = KvViewCellPlayDir.backward
        w.g.startSync()
        compare(w.g.syncGroupPlayState, ps.paused)
        compare(w.g.groupDir, KvViewCellPlayDir.backward)
        compare(w.cells[3].startTimestamp, 4000)
    }

    function test_start_needs_panel_and_timeline() {
        var w = view()
        w.g.timeline = null
        w.g.startSync()
        verify(!w.g.isSync)
        compare(w.cells[0].syncPBGrp, null)
        // a mediator of one cell (no video panel): the sync button changes nothing
        var t = makeTimeline({ ePlayStatus: ts.pause })
        var c = playbackCell()
        var m = makeMediator({ timeline: t, viewcell: c })
        t.synchronousButtonClicked()
        verify(!m.syncPBGroup.isSync)
        compare(c.syncPBGrp, null)
        compare(c.callNames(), [])
    }

    function test_speed_restarts_data() {
        var V = ViewCellExt.ViewCell
        return [
            { tag: "8x to 16x", from: V.PlaySpeed_8x, to: V.PlaySpeed_16x, nvr: false, restart: true },
            { tag: "16x to 8x", from: V.PlaySpeed_16x, to: V.PlaySpeed_8x, nvr: false, restart: true },
            { tag: "4x to 8x", from: V.PlaySpeed_4x, to: V.PlaySpeed_8x, nvr: false, restart: false },
            { tag: "4x to 8x on a recorder", from: V.PlaySpeed_4x, to: V.PlaySpeed_8x, nvr: true, restart: true },
            { tag: "16x to 32x", from: V.PlaySpeed_16x, to: V.PlaySpeed_32x, nvr: false, restart: false }
        ]
    }
    function test_speed_restarts(data) {
        var w = view({ ePlayStatus: ts.playing, indicatorTimestamp: 4000, playSpeed: data.from })
        w.cells[3].isNVRDevice = data.nvr
        w.g.startSync()
        w.t.indicatorTimestamp = 6600
        w.cells.forEach(function (c) { c.startTimestamp = 1 })
        w.t.speedUpButtonClicked(data.to)
        compare(w.g.playspeed, data.to)
        compare(w.cells[0].startTimestamp, data.restart ? 6600 : 1)
        compare(w.cells[3].startTimestamp, data.restart ? 6600 : 1)
        compare(w.g.syncGroupPlayState, ps.playing)
    }

    function test_membership_while_synchronised() {
        var w = view()
        w.g.startSync()
        w.t.indicatorTimestamp = 7000
        w.cells.forEach(function (c) { c.clear() })
        // the C_3 cell is emptied: it leaves
        w.cells[3].nodeID = ""
        w.v.oneCellInfoUpdated(w.cells[3].uid)
        compare(w.cells[3].syncPBGrp, null)
        compare(w.cells[3].callNames(), ["stop"])
        // the empty cell gets a camera: it joins with the group's time (the first playing member's)
        w.cells[2].nodeID = "C_5"
        w.cells[0].playingTime = 6900
        w.v.oneCellInfoUpdated(w.cells[2].uid)
        compare(w.cells[2].syncPBGrp, w.g)
        compare(w.cells[2].callNames(), ["stop"])
        compare(w.cells[2].startTimestamp, 6900)
        // not synchronised: nothing joins
        w.g.stopSync()
        w.cells[3].nodeID = "C_3"
        w.v.oneCellInfoUpdated(w.cells[3].uid)
        compare(w.cells[3].syncPBGrp, null)
    }

    function test_leaving_cell_resumes_alone_data() {
        return [
            { tag: "playing forward", state: KvViewCellPlayState.playing, dir: 1, calls: ["stop", "play"] },
            { tag: "playing backward", state: KvViewCellPlayState.playing, dir: -1, calls: ["stop", "rewind"] },
            { tag: "paused forward", state: KvViewCellPlayState.paused, dir: 1, calls: ["stop", "seekForward"] },
            { tag: "paused backward", state: KvViewCellPlayState.paused, dir: -1, calls: ["stop", "seekBackward"] }
        ]
    }
    function test_leaving_cell_resumes_alone(data) {
        var w = view()
        w.cells[0].playDir = data.dir
        w.g.startSync()
        w.t.indicatorTimestamp = 7000
        var c = w.cells[3]
        c.clear()
        w.g.removeFromGroup(c, data.state)
        compare(c.syncPBGrp, null)
        compare(c.callNames(), data.calls)
        compare(c.startTimestamp, 7000)
    }

    function test_stop_returns_live_cells_to_live() {
        var w = view()
        w.t.synchronousButtonClicked()
        w.cells.forEach(function (c) { c.clear() })
        w.t.synchronousButtonClicked()
        verify(!w.g.isSync)
        verify(!w.v.isSync)
        compare(w.cells.map(function (c) { return c.syncPBGrp }), [null, null, null, null])
        compare(w.g.groupDir, undefined)
        compare(w.g.syncGroupPlayState, ps.stopped)
        // each with its own state: the playing ones play on, the paused one stands at the indicator
        compare(w.cells[0].callNames(), ["stop", "play"])
        compare(w.cells[3].callNames(), ["stop", "seekForward"])
        compare(w.v.liveSwitches, [1])
    }
}
