import QtQuick 2.15
import "../../../Playback/TimelinePanel"

// Keeps the GPS map's playback marker in step with the timeline: while the timeline plays or
// rewinds the recorded fix at its indicator is asked every second, and the track of the day before
// the indicator is fetched whenever the indicator jumps; a drag moves the marker once it ends.
QtObject {
    id: logic

    property var timeline: null
    // the map holding the GPS map (startPlaybackInGoogle, stopPlaybackInGoogle, deleteGoogleMapPath,
    // timelineDragging and the record and path requests)
    property var map: null
    property string gpsId: ""
    property string gmapMarkerKey: ""
    property int fixInterval: 1000
    readonly property real trackSpan: 86400000
    readonly property bool playbackKey: /_pb$/.test(gmapMarkerKey)
    readonly property bool fixTimerRunning: _fixTimer.running

    property int _statusBeforeDrag: TimelineStatus.stop
    property Timer _fixTimer: Timer {
        interval: logic.fixInterval
        repeat: true
        onTriggered: logic.askFix()
    }
    property Timer _oneFixTimer: Timer {
        interval: logic.fixInterval
        repeat: false
        onTriggered: logic.askFix()
    }

    function status() { return timeline ? timeline.ePlayStatus : TimelineStatus.stop }
    function running(s) { return s === TimelineStatus.playing || s === TimelineStatus.rewinding }
    function indicator() { return timeline ? timeline.indicatorTimestamp : 0 }

    function askFix() {
        if (map && gpsId !== "")
            map.getGPSRecord(gpsId, indicator())
    }
    function askTrack() {
        if (!map || gpsId === "" || !playbackKey)
            return
        var t = indicator()
        map.getGPSRecordPath(gpsId, t - trackSpan, t, gmapMarkerKey)
    }
    function dropTrack() {
        if (map && playbackKey)
            map.deleteGoogleMapPath(gmapMarkerKey)
    }
    function startFixes() {
        askFix()
        _fixTimer.restart()
    }
    function askFixLater() { _oneFixTimer.restart() }
    function stopFixes() {
        _fixTimer.stop()
        _oneFixTimer.stop()
    }
    // The played track is dropped to be fetched again; with nothing playing the map starts
    // playback (for a drag only when the timeline is stopped).
    function _dropOrStart(onlyWhenStopped) {
        if (playbackKey)
            dropTrack()
        else if (map && (!onlyWhenStopped || status() === TimelineStatus.stop))
            map.startPlaybackInGoogle()
    }

    function playStatusChanged() {
        var s = status()
        if (running(s)) {
            dropTrack()
            askTrack()
            startFixes()
        } else {
            stopFixes()
            if (s === TimelineStatus.pause)
                askTrack()
        }
    }
    function draggingChanged() {
        var dragging = !!(timeline && timeline.dragging)
        if (map)
            map.timelineDragging = dragging
        if (dragging) {
            _statusBeforeDrag = status()
            _fixTimer.stop()
            _dropOrStart(true)
            askFixLater()
            return
        }
        if (!playbackKey)
            return
        if (running(_statusBeforeDrag)) {
            startFixes()
        } else {
            askFix()
            askTrack()
        }
    }
    function jumped() {
        if (running(status())) {
            startFixes()
            return
        }
        _dropOrStart(false)
        askFix()
        askTrack()
    }
    function switchedToLive() {
        if (map && status() === TimelineStatus.stop)
            map.stopPlaybackInGoogle()
    }

    onGmapMarkerKeyChanged: {
        if (map && typeof map.changeQueryingMarkerKey === "function")
            map.changeQueryingMarkerKey(gmapMarkerKey)
        // playing back on the map, the timeline can always go back to live
        if (timeline && timeline.enableSwitchToLiveButtonForcely !== undefined)
            timeline.enableSwitchToLiveButtonForcely = playbackKey
    }
    onGpsIdChanged: stopFixes()

    property Connections _timeline: Connections {
        target: logic.timeline
        ignoreUnknownSignals: true
        function onEPlayStatusChanged() { logic.playStatusChanged() }
        function onDraggingChanged() { logic.draggingChanged() }
        function onTimeSliceClicked() { logic.jumped() }
        function onDateTimeSettingChanged(timestamp, previousPlayStatus) { logic.jumped() }
        function onPreviousFrameButtonClicked(timestamp) { logic.askFixLater() }
        function onNextFrameButtonClicked(timestamp) { logic.askFixLater() }
        function onSwitchToLive() { logic.switchedToLive() }
    }
}
