import QtQuick 2.15
import KExtension.ViewCell 1.0 as ViewCellExt
import "../../KorvQuick/KvViewCell"
import "../TimelinePanel"

// Every camera cell of one view playing in step. A cell joins by pointing its syncPBGrp at the
// group and leaves by setting it to null; the group's own commands (Play, Rewind, Pause, Stop,
// NextFrame, PrevFrame) and speed then reach all members at once. This layer decides with which
// state, direction and time cells join and leave, and restarts the members where the player cannot
// change speed on the fly.
ViewCellExt.SyncPlaybackGroup {
    id: root

    readonly property bool isSync: core.isSync
    // The group's direction (a KvViewCellPlayDir), undefined while the group has not played.
    readonly property var groupDir: core.dir
    readonly property int syncGroupPlayState: core.syncGroupPlayState
    property var timeline: null
    property var videopanel: null

    // ---- joining and leaving ----

    function startSync() {
        if (!videopanel || !timeline)
            return
        // a synchronised view's cells tell no more whether they were live: remembered before
        core.rememberLive(videopanel.getAllViewCells())
        core.isSync = true
        var focus = videopanel.focusViewCell
        var state = KvViewCellPlayState.playing, dir = KvViewCellPlayDir.forward
        var time = getPlayingTime()
        if (focus && focus.nodeID !== "") {
            state = focus.playState
            dir = focus.playDir === KvViewCellPlayDir.backward ? KvViewCellPlayDir.backward
                                                               : KvViewCellPlayDir.forward
            time = focus.playingTime
        }
        core.join(videopanel.getAllViewCells(), state, dir, time)
    }

    // One cell joins the running group with the group's state, direction and time.
    function addToGroup(cell) {
        if (!cell)
            return
        core.rememberLive([cell])
        core.join([cell], getPlayState(), core.dir === KvViewCellPlayDir.backward ? KvViewCellPlayDir.backward
                                                                                  : KvViewCellPlayDir.forward,
                  getPlayingTime())
    }

    // The cell leaves and goes on alone from the timeline's time: running when playState says so.
    function removeFromGroup(cell, playState) {
        if (!cell)
            return
        cell.syncPBGrp = null
        cell.stop()
        var t = core.indicatorTime()
        cell.startTimestamp = t
        if (!core.hasCamera(cell))
            return
        var backward = core.dir === KvViewCellPlayDir.backward
        if (playState === KvViewCellPlayState.playing) {
            if (backward)
                cell.rewind()
            else
                cell.play(KvViewCellPlayType.playback)
        } else if (backward) {
            cell.seekBackward(t)
        } else {
            cell.seekForward(t)
        }
    }

    function stopSync() {
        // which cells were live is read before they leave: leaving restarts them in playback
        var all = videopanel ? videopanel.getAllViewCells() : []
        var live = all.map(function (c) {
            return !!c && core.hasCamera(c) && (c.isLive || (c.syncPBGrp === root && core.liveUids.indexOf(c.uid) >= 0))
        })
        core.liveUids = []
        var cells = core.members()
        core.isSync = false
        cells.forEach(function (c) { removeFromGroup(c, c.playState) })
        Stop()
        core.dir = undefined
        core.syncGroupPlayState = KvViewCellPlayState.stopped
        for (var i = 0; videopanel && i < live.length; ++i) {
            if (live[i])
                videopanel.switchToLive(i)
        }
    }

    // ---- what the group stands at ----

    function getPlayingTime() {
        var cells = core.members()
        for (var i = 0; i < cells.length; ++i) {
            var s = cells[i].playState
            if (s === KvViewCellPlayState.playing || s === KvViewCellPlayState.paused)
                return cells[i].playingTime
        }
        return core.indicatorTime()
    }

    function getPlayState() {
        var cells = core.members()
        for (var i = 0; i < cells.length; ++i) {
            if (core.hasCamera(cells[i]))
                return cells[i].playState
        }
        return KvViewCellPlayState.playing
    }

    // ---- commands ----

    function playInDir(dir) {
        if (core.dir !== dir) {
            Stop()
            var focus = videopanel ? videopanel.focusViewCell : null
            if (focus) {
                core.members().forEach(function (c) {
                    if (core.hasCamera(c))
                        c.startTimestamp = focus.playbackTime
                })
            }
        }
        core.setDir(dir)
        if (dir === KvViewCellPlayDir.backward)
            Rewind()
        else
            Play()
        core.syncGroupPlayState = KvViewCellPlayState.playing
    }
    function play() { playInDir(KvViewCellPlayDir.forward) }
    function rewind() { playInDir(KvViewCellPlayDir.backward) }

    // Stands paused on the first frame at t (or the nearest one in the direction).
    function seek(dir, t) {
        Stop()
        core.members().forEach(function (c) {
            if (core.hasCamera(c))
                c.startTimestamp = t
        })
        // the direction first: the members start from t, not from the focused cell's time
        core.setDir(dir)
        playInDir(dir)
        Pause()
        if (dir === KvViewCellPlayDir.backward)
            PrevFrame()
        else
            NextFrame()
        core.syncGroupPlayState = KvViewCellPlayState.paused
    }
    function seekForward(t) { seek(KvViewCellPlayDir.forward, t) }
    function seekBackward(t) { seek(KvViewCellPlayDir.backward, t) }

    function pause() {
        Pause()
        core.syncGroupPlayState = KvViewCellPlayState.paused
    }
    function nextFrame() {
        core.setDir(KvViewCellPlayDir.forward)
        Pause()
        NextFrame()
        core.syncGroupPlayState = KvViewCellPlayState.paused
    }
    function prevFrame() {
        core.setDir(KvViewCellPlayDir.backward)
        Pause()
        PrevFrame()
        core.syncGroupPlayState = KvViewCellPlayState.paused
    }

    // The player cannot change speed on the fly across 8x/16x, nor at all for a recorder's camera:
    // the members start again from the timeline's time.
    onPlayspeedChanged: {
        var previous = core.prePlaySpeed
        core.prePlaySpeed = playspeed
        if (core.joining || !core.isSync)
            return
        var slow = ViewCellExt.ViewCell.PlaySpeed_8x, fast = ViewCellExt.ViewCell.PlaySpeed_16x
        var crosses = (previous <= slow && playspeed >= fast) || (previous >= fast && playspeed <= slow)
        var all = videopanel ? videopanel.getAllViewCells() : []
        var onRecorder = all.some(function (c) { return c && core.hasCamera(c) && c.isNVRDevice })
        if (!crosses && !onRecorder)
            return
        Stop()
        var t = core.indicatorTime()
        core.members().forEach(function (c) {
            if (core.hasCamera(c))
                c.startTimestamp = t
        })
        var dir = core.dir === KvViewCellPlayDir.backward ? KvViewCellPlayDir.backward : KvViewCellPlayDir.forward
        if (core.syncGroupPlayState === KvViewCellPlayState.playing) {
            // a restart in the same direction: no second stop with the focused cell's time
            core.setDir(dir)
            if (dir === KvViewCellPlayDir.backward)
                Rewind()
            else
                Play()
        } else {
            seek(dir, t)
        }
    }

    // (the outside group takes no children)
    readonly property QtObject inner: QtObject {
        id: core
        property bool isSync: false
        property var dir: undefined
        property int prePlaySpeed: ViewCellExt.ViewCell.PlaySpeed_1x
        property int syncGroupPlayState: KvViewCellPlayState.stopped
        property bool joining: false
        // the cells that were live when they joined
        property var liveUids: []

        function rememberLive(cells) {
            var uids = liveUids.slice()
            cells.forEach(function (c) {
                if (c && c.isLive && hasCamera(c) && uids.indexOf(c.uid) < 0)
                    uids.push(c.uid)
            })
            liveUids = uids
        }

        function hasCamera(cell) { return !!cell && cell.nodeID !== undefined && cell.nodeID !== "" && !cell.isEmap }
        function indicatorTime() { return root.timeline ? root.timeline.indicatorTimestamp : 0 }
        function members() {
            var all = root.videopanel ? root.videopanel.getAllViewCells() : []
            return all.filter(function (c) { return c && c.syncPBGrp === root })
        }
        function setDir(dir) {
            dir = dir === KvViewCellPlayDir.backward ? KvViewCellPlayDir.backward : KvViewCellPlayDir.forward
            core.dir = dir
            root.playDir = dir
        }

        function join(cells, state, dir, time) {
            var joined = 0
            joining = true
            cells.forEach(function (c) {
                if (!hasCamera(c))
                    return
                c.stop()
                c.syncPBGrp = root
                ++joined
            })
            // The group's commands restart every member from its start: all of them start from
            // the join time, so a cell joining a running group does not send the others back.
            members().forEach(function (c) { c.startTimestamp = time })
            root.playspeed = root.timeline ? root.timeline.playSpeed : ViewCellExt.ViewCell.PlaySpeed_1x
            joining = false
            if (joined === 0)
                return
            if (state === KvViewCellPlayState.playing || state === KvViewCellPlayState.connecting) {
                root.playInDir(dir)
            } else {
                root.seek(dir, core.indicatorTime())
            }
        }
    }
}
