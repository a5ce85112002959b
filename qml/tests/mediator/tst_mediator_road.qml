import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"

// The road through the real timeline panel, layout cells and media stand-in: pointer and keys only,
// then the synchronised view of four cameras.
RoadTestCase {
    name: "MediatorRoad"

    function test_play_button_plays_the_clicked_cell_and_keys_change_speed() {
        var tab = makeTab(at("10:00:10"), ["C_1"])
        clickCell(tab, 0)
        compare(tab.mediator.viewcell, cell(tab, 0))
        tryCompare(tab.timeline, "ePlayStatus", TimelineStatus.playing)
        // the play button shows pause while playing: the click pauses
        clickButton(tab, "playButton")
        compare(tab.timeline.ePlayStatus, TimelineStatus.pause)
        tryCompare(cell(tab, 0), "playState", KvViewCellPlayState.paused)
        var paused = cell(tab, 0).playingTime
        advance(400)
        compare(cell(tab, 0).playingTime, paused)
        clickButton(tab, "playButton")
        compare(tab.timeline.ePlayStatus, TimelineStatus.playing)
        advance(1000)
        var t = cell(tab, 0).playingTime
        verify(t > paused + 500, "playing from " + paused + " to " + t)
        // the timeline follows the frames
        tryVerify(function () { return Math.abs(tab.timeline.indicatorTimestamp - cell(tab, 0).playingTime) < 200 })
        // Ctrl+Up twice on the timeline, with and without the keypad bit
        tab.timeline.forceActiveFocus()
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        keyClick(Qt.Key_Up, Qt.ControlModifier | Qt.KeypadModifier)
        compare(findChild(tab.timeline, "speedText").text, "4x")
        compare(cell(tab, 0).playSpeed, KvViewCellPlaySpeed.playSpeed_4x)
        compare(tab.video.statusIconHdrl.state, "Speed_4X")
        // Space pauses, and plays again
        keyClick(Qt.Key_Space)
        compare(tab.timeline.ePlayStatus, TimelineStatus.pause)
        keyClick(Qt.Key_Space)
        compare(tab.timeline.ePlayStatus, TimelineStatus.playing)
    }

    function test_steps_and_typed_dates() {
        var tab = makeTab(at("10:00:30"), ["C_1"])
        clickCell(tab, 0)
        tryCompare(tab.timeline, "ePlayStatus", TimelineStatus.playing)
        clickButton(tab, "playButton")
        tryCompare(cell(tab, 0), "playState", KvViewCellPlayState.paused)
        // recording on both sides of the indicator in C_1's first interval: both steps offered
        tryCompare(tab.timeline, "enabledPreviousFrameButton", true)
        compare(tab.timeline.enabledNextFrameButton, true)
        var before = cell(tab, 0).playingTime
        tab.timeline.forceActiveFocus()
        keyClick(Qt.Key_Right, Qt.ShiftModifier)
        tryVerify(function () { return cell(tab, 0).playingTime > before }, 2000, "one frame on")
        verify(cell(tab, 0).playingTime - before <= 200, "one frame: " + before + " " + cell(tab, 0).playingTime)
        compare(tab.timeline.ePlayStatus, TimelineStatus.pause)
        // a date typed in the gap between C_1's recordings: the cell starts again there and plays
        // on from the next recording at 10:05
        var controls = findChild(tab.timeline, "timelineControls")
        controls.startEditingDateAndTime()
        controls.hadBeenSetDateAndTime(at("10:03:00"))
        compare(cell(tab, 0).startTimestamp, at("10:03:00"))
        advance(600)
        tryVerify(function () { return cell(tab, 0).playingTime >= at("10:05:00") }, 3000, "the next recording")
        verify(cell(tab, 0).playingTime < at("10:05:05"), "from its start: " + cell(tab, 0).playingTime)
        // no recording after the last one ends: no step forward
        tab.timeline.tickTock(at("10:07:00"))
        compare(tab.timeline.enabledNextFrameButton, false)
    }

    function test_synchronised_view_follows_one_clock() {
        var tab = makeTab(at("10:00:30"))
        clickCell(tab, 0)
        tryCompare(tab.timeline, "ePlayStatus", TimelineStatus.playing)
        clickButton(tab, "syncPlaybackButton")
        var g = tab.mediator.syncPBGroup
        verify(g.isSync)
        verify(tab.video.isSync)
        compare(tab.video.statusIconHdrl.state, "SyncMode")
        for (var i = 0; i < 4; ++i)
            compare(cell(tab, i).syncPBGrp, g, "cell " + i)
        advance(1200)
        var times = [0, 1, 2, 3].map(function (i) { return cell(tab, i).playingTime })
        var spread = Math.max.apply(null, times) - Math.min.apply(null, times)
        verify(spread <= 100, "frame times " + times)
        verify(times[0] > at("10:00:30"), "the group plays on: " + times)
        // C_3 is recorded only from 10:05: its cell keeps the group's time with empty frames
        compare(tile(tab, 2).codec, "dummy")
        verify(tile(tab, 1).codec !== "dummy")
        // 4x to 8x keeps the group running, 8x to 16x starts it again at the indicator
        tab.timeline.forceActiveFocus()
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        compare(g.playspeed, KvViewCellPlaySpeed.playSpeed_8x)
        fm.clearCallLog()
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        compare(g.playspeed, KvViewCellPlaySpeed.playSpeed_16x)
        verify(fm.callLog.some(function (e) { return e.call === "Stop" }), "the group restarts")
        compare(cell(tab, 3).startTimestamp, tab.timeline.indicatorTimestamp)
        // the end: every cell on its own again
        keyClick(Qt.Key_S, Qt.ControlModifier | Qt.ShiftModifier)
        verify(!g.isSync)
        verify(!tab.video.isSync)
        for (i = 0; i < 4; ++i)
            compare(cell(tab, i).syncPBGrp, null, "cell " + i)
    }

    function test_cells_join_and_leave_while_synchronised() {
        var tab = makeTab(at("10:05:10"), ["C_1", "C_5", "C_3"])
        clickCell(tab, 0)
        tryCompare(tab.timeline, "ePlayStatus", TimelineStatus.playing)
        tab.mediator.syncPBGroup.startSync()
        var g = tab.mediator.syncPBGroup
        advance(400)
        // a camera put into the empty cell joins
        tab.video.playback_Replace(["C_2"], at("10:00:10"), 3)
        compare(cell(tab, 3).syncPBGrp, g)
        // a cell emptied leaves
        tab.video.curLayoutObj.removeCell(1)
        compare(cell(tab, 1).syncPBGrp, null)
        advance(400)
        var a = cell(tab, 0).playingTime, b = cell(tab, 2).playingTime
        verify(Math.abs(a - b) <= 100, "still in step: " + a + " " + b)
    }

    function test_live_cells_return_to_live_after_sync() {
        var tab = makeTab(at("10:00:10"), ["C_1"])
        tab.video.playLive_Fill(["C_2"])
        advance(200)
        compare(cell(tab, 1).isLive, true)
        compare(cell(tab, 1).playState, KvViewCellPlayState.playing)
        clickCell(tab, 0)
        tryCompare(tab.timeline, "ePlayStatus", TimelineStatus.playing)
        clickButton(tab, "syncPlaybackButton")
        verify(tab.video.isSync)
        // the live cell plays the group's recording meanwhile
        compare(cell(tab, 1).syncPBGrp, tab.mediator.syncPBGroup)
        advance(400)
        verify(Math.abs(cell(tab, 1).playingTime - cell(tab, 0).playingTime) <= 100)
        fm.clearCallLog()
        clickButton(tab, "syncPlaybackButton")
        verify(!tab.video.isSync)
        // back to its live stream; the playback cell plays on alone
        var ext = findChild(tile(tab, 1), "viewCellExt")
        verify(fm.callLog.some(function (e) { return e.item === ext && e.call === "ConnectDataBroker" }),
               "the live stream is opened again")
        advance(200)
        compare(cell(tab, 1).isLive, true)
        compare(cell(tab, 0).isLive, false)
        compare(cell(tab, 0).playState, KvViewCellPlayState.playing)
    }
}
