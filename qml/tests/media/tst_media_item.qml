import QtQuick 2.15
import QtMultimedia 5.15
import QtTest 1.2
import KExtension.ViewCell 1.0
import KeslHarness 1.0
import "../StreamFixtureFakes.js" as StreamFixtureFakes

// The video item as the tiles use it: handlers named as theirs, a VideoOutput as its picture,
// the scripted back end loaded through KESL_MEDIA_FIXTURE.
TestCase {
    id: tc
    name: "MediaItem"

    property var statuses: []
    property var states: []
    property var frames: []

    ViewCell {
        id: cell
        width: 320; height: 180
        ip: "10.0.0.100"
        rtspPort: 3454
        username: "admin"
        password: "Adm1n-pass"
        urlList: ["/Media/Live/Normal?camera=C_1&streamindex=1"]
        streamList: [1]
        onConnectStatusChanged: tc.statuses.push(eStatus)
        onPlayStateChanged: tc.states.push([eState, playStateParam1])
        onOneFramePresented: tc.frames.push(recordingTime)
    }
    VideoOutput {
        id: output
        source: cell
        width: 320; height: 180
        fillMode: VideoOutput.Stretch
    }

    function init() {
        MediaFixture.manualClock = true
        MediaFixture.clearCallLog()
        statuses = []; states = []; frames = []
    }
    function cleanup() {
        cell.DisconnectDataBroker()
        cell.Stop()
        wait(0)
    }

    function test_fixture_from_the_environment() {
        compare(MediaFixture.backend, "fixture")
        verify(cell.videoSurface !== null, "the VideoOutput took the item as its source")
    }

    function test_live_through_the_handlers() {
        cell.ConnectDataBroker()
        compare(statuses.length, 0)
        wait(0)
        MediaFixture.advance(200)
        compare(statuses, [ViewCell.ConnStatusConnecting, ViewCell.ConnStatusConnected])
        compare(frames.length, 5)
        compare(cell.resolution, Qt.size(640, 360))
        compare(cell.playState, ViewCell.PlayState_Stop)
        var log = MediaFixture.callLog
        compare(log[0].call, "ConnectDataBroker")
        compare(log[0].properties.password, "***")
        compare(log[0].properties.urlList[0], "/Media/Live/Normal?camera=C_1&streamindex=1")
    }

    Component {
        id: passingCell
        ViewCell { width: 160; height: 90; ip: "10.0.0.100"; rtspPort: 3454; streamList: [1]
                   urlList: ["/Media/Live/Normal?camera=C_1&streamindex=1"] }
    }

    // A layout change deletes cells whose calls stay in the log: the entry's item reads null after
    // that, never the address it had (reading it went into freed memory).
    function test_log_entries_of_a_deleted_item() {
        var other = passingCell.createObject(tc)
        other.ConnectDataBroker()
        var log = MediaFixture.callLog
        compare(log.length, 1)
        verify(log[0].item === other)
        other.destroy()
        wait(0)
        log = MediaFixture.callLog
        compare(log.length, 1)
        compare(log[0].call, "ConnectDataBroker")
        compare(log[0].item, null)
    }

    function test_free_clock_moves_by_itself() {
        MediaFixture.manualClock = false
        cell.ConnectDataBroker()
        tryVerify(function () { return frames.length >= 3 }, 5000)
    }

    function test_playback_and_the_interval_fake_agree() {
        cell.cameraID = 0          // Loc1: 10:00-10:01 and 10:05-10:06
        cell.startTimestamp = Date.UTC(2026, 0, 5, 10, 0, 58)
        cell.playspeed = ViewCell.PlaySpeed_2x
        StreamFixtureFakes.useIntervals(MediaFixture, IntervalSearchPlugin, { "cell": "Loc1" })
        cell.Play()
        wait(0)
        MediaFixture.advance(2000)
        compare(states[0], [ViewCell.PlayState_Playing, 1])
        var last = frames[frames.length - 1]
        compare(last, Date.UTC(2026, 0, 5, 10, 5, 2))
        // Every frame the cell played is where the timeline's plug-in says there is recording.
        for (var i = 0; i < frames.length; ++i)
            verify(IntervalSearchPlugin.hasRecordData("cell", frames[i]), String(new Date(frames[i])))
        verify(!IntervalSearchPlugin.hasRecordData("cell", Date.UTC(2026, 0, 5, 10, 3, 0)))
        verify(IntervalSearchPlugin.hasFutureData("cell", Date.UTC(2026, 0, 5, 10, 3, 0)))
        verify(!IntervalSearchPlugin.hasFutureData("cell", Date.UTC(2026, 0, 5, 10, 7, 0)))
        cell.playspeed = ViewCell.PlaySpeed_1x
    }

    function test_group_from_qml() {
        var group = Qt.createQmlObject('import KExtension.ViewCell 1.0; SyncPlaybackGroup {}', tc)
        cell.cameraID = 4          // Loc5: 10:00-10:10
        cell.startTimestamp = Date.UTC(2026, 0, 5, 10, 1, 0)
        cell.syncPlaybackGroup = group
        group.playspeed = ViewCell.PlaySpeed_4x
        compare(cell.playspeed, ViewCell.PlaySpeed_4x)
        group.Play()
        wait(0)
        MediaFixture.advance(1000)
        compare(frames[frames.length - 1], Date.UTC(2026, 0, 5, 10, 1, 4))
        group.Pause()
        wait(0)
        compare(states[states.length - 1][0], ViewCell.PlayState_Pause)
        cell.syncPlaybackGroup = null
        group.destroy()
        cell.playspeed = ViewCell.PlaySpeed_1x
    }
}
