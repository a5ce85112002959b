import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/EMapView"

// The GPS map following the playback timeline: each timeline event and what the map is asked.
TestCase {
    id: tc
    name: "GPSMapTimeline"

    // timeline states: stop 0, pause 1, playing 2, rewinding 3, live 4
    Component {
        id: timelineComponent
        QtObject {
            property int ePlayStatus: 0
            property bool dragging: false
            property real indicatorTimestamp: 100000000
            property bool enableSwitchToLiveButtonForcely: false
            // what the play control mediator binds and calls
            property var exportTaskModel: null
            property var exportProgress: 0
            property var exportTaskStatus: 0
            function setPlayState(s) {}
            signal timeSliceClicked()
            signal dateTimeSettingChanged(real timestamp, int previousPlayStatus)
            signal previousFrameButtonClicked(var timestamp)
            signal nextFrameButtonClicked(var timestamp)
            signal switchToLive()
        }
    }
    Component {
        id: mapComponent
        QtObject {
            property bool timelineDragging: false
            property var calls: []
            function getGPSRecord(gpsId, t) { calls.push("fix " + gpsId + " " + t) }
            function getGPSRecordPath(gpsId, s, e, key) { calls.push("path " + gpsId + " " + s + " " + e + " " + key) }
            function deleteGoogleMapPath(key) { calls.push("drop " + key) }
            function startPlaybackInGoogle() { calls.push("start") }
            function stopPlaybackInGoogle() { calls.push("stop") }
            function changeQueryingMarkerKey(key) { calls.push("querying " + key) }
        }
    }
    Component { id: logicComponent; GPSMapPlayControlMediatorLogic { fixInterval: 60 } }
    Component { id: mediatorComponent; GPSMapPlayControlMediator {} }

    readonly property string path: "path G_1 13600000 100000000 G_1_pb"
    readonly property string fix: "fix G_1 100000000"

    function test_events_data() {
        return [
            { tag: "play", key: "G_1_pb", from: 1, act: "status", to: 2, calls: ["drop G_1_pb", path, fix], timer: true },
            { tag: "rewind", key: "G_1_pb", from: 1, act: "status", to: 3, calls: ["drop G_1_pb", path, fix], timer: true },
            { tag: "pause", key: "G_1_pb", from: 2, act: "status", to: 1, calls: [path], timer: false },
            { tag: "stop", key: "G_1_pb", from: 2, act: "status", to: 0, calls: [], timer: false },
            { tag: "live", key: "G_1_pb", from: 2, act: "status", to: 4, calls: [], timer: false },
            { tag: "drag start playing back", key: "G_1_pb", from: 2, act: "drag", calls: ["drop G_1_pb"], later: true },
            { tag: "drag start stopped", key: "G_1", from: 0, act: "drag", calls: ["start"], later: true },
            { tag: "drag start paused live key", key: "G_1", from: 1, act: "drag", calls: [], later: true },
            { tag: "drag end after playing", key: "G_1_pb", from: 2, act: "dragEnd", calls: ["drop G_1_pb", fix],
              timer: true },
            { tag: "drag end after pause", key: "G_1_pb", from: 1, act: "dragEnd", calls: ["drop G_1_pb", fix, path],
              timer: false },
            { tag: "slice while playing", key: "G_1_pb", from: 2, act: "slice", calls: [fix], timer: true },
            { tag: "slice while paused", key: "G_1_pb", from: 1, act: "slice", calls: ["drop G_1_pb", fix, path],
              timer: false },
            { tag: "slice with nothing played", key: "G_1", from: 1, act: "slice", calls: ["start", "fix G_1 100000000"],
              timer: false },
            { tag: "date while paused", key: "G_1_pb", from: 1, act: "date", calls: ["drop G_1_pb", fix, path] },
            { tag: "previous frame", key: "G_1_pb", from: 1, act: "previous", calls: [], later: true },
            { tag: "next frame", key: "G_1_pb", from: 1, act: "next", calls: [], later: true },
            { tag: "to live stopped", key: "G_1_pb", from: 0, act: "toLive", calls: ["stop"] },
            { tag: "to live paused", key: "G_1_pb", from: 1, act: "toLive", calls: [] }
        ]
    }
    function test_events(data) {
        var timeline = createTemporaryObject(timelineComponent, tc, { ePlayStatus: data.from })
        var map = createTemporaryObject(mapComponent, tc)
        var logic = createTemporaryObject(logicComponent, tc, { timeline: timeline, map: map, gpsId: "G_1",
                                                                gmapMarkerKey: data.key })
        compare(timeline.enableSwitchToLiveButtonForcely, data.key === "G_1_pb")
        compare(map.calls, ["querying " + data.key])
        map.calls = []
        if (data.act === "status") {
            timeline.ePlayStatus = data.to
        } else if (data.act === "drag") {
            timeline.dragging = true
            verify(map.timelineDragging)
        } else if (data.act === "dragEnd") {
            timeline.dragging = true
            timeline.dragging = false
            verify(!map.timelineDragging)
        } else if (data.act === "slice") {
            timeline.timeSliceClicked()
        } else if (data.act === "date") {
            timeline.dateTimeSettingChanged(5, 1)
        } else if (data.act === "previous") {
            timeline.previousFrameButtonClicked(5)
        } else if (data.act === "next") {
            timeline.nextFrameButtonClicked(5)
        } else if (data.act === "toLive") {
            timeline.switchToLive()
        }
        compare(map.calls, data.calls)
        if (data.timer !== undefined)
            compare(logic.fixTimerRunning, data.timer)
        if (data.later) {
            tryVerify(function () { return map.calls.length === data.calls.length + 1 }, 2000)
            compare(map.calls[map.calls.length - 1], "fix G_1 100000000", "one fix a moment later")
        }
        if (data.timer) {
            var n = map.calls.length
            tryVerify(function () { return map.calls.length >= n + 2 }, 3000, "a fix each period")
            logic.gpsId = "G_2"
            verify(!logic.fixTimerRunning, "another receiver stops the fixes")
        }
    }

    function test_mediator_passes_its_map_and_keys() {
        var timeline = createTemporaryObject(timelineComponent, tc, { ePlayStatus: 1 })
        var map = createTemporaryObject(mapComponent, tc)
        var mediator = createTemporaryObject(mediatorComponent, tc, { timeline: timeline, map: map, gpsId: "G_1",
                                                                      gmapMarkerKey: "G_1_pb" })
        map.calls = []
        timeline.ePlayStatus = 2
        compare(map.calls, ["drop G_1_pb", path, fix])
        verify(mediator.gpsLogic.fixTimerRunning)
    }
}
