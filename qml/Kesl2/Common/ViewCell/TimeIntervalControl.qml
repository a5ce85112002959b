import QtQuick 2.15
import "../../Common"

// Recording around a cell's playback time, as the interval search plug-in knows it: whether there
// is recording at the time (asked by the cell, and again when the plug-in's intervals of this cell
// change), and the neighbouring clips before or after it. Live cells have no recording time:
// hasRecording is false while not available.
Item {
    id: control

    property string uid: ""
    property string locID: ""
    property string relayPath: ""
    property real playbackTime: 0
    property bool available: true
    readonly property bool hasRecording: core.hasRecording
    property var intervalSearchPlugin: typeof IntervalSearchPlugin !== "undefined" ? IntervalSearchPlugin : null

    signal nextClipFound(var timestamp)
    signal previousClipFound(var timestamp)
    signal clipNotFound()

    // At the playback time, or at the time given (a new start that the playback time has not taken yet).
    function queryHasRecording(at) {
        if (!available)
            return
        core.hasRecording = records.hasRecordingData(uid, at === undefined ? playbackTime : at)
    }

    function seekNextClip() { core.ask(IntervalSearchPluginEnum.qryNextRecTm) }
    function seekPreviousClip() { core.ask(IntervalSearchPluginEnum.qryPrevRecTm) }

    onAvailableChanged: if (!available) core.hasRecording = false

    QtObject {
        id: core
        property bool hasRecording: true

        function ask(type) {
            if (control.intervalSearchPlugin)
                control.intervalSearchPlugin.queryNeighborRecTime(control.uid, control.locID, control.playbackTime,
                                                                  type, control.relayPath)
        }
    }

    RecordQryCtrl { id: records }

    Connections {
        target: control.intervalSearchPlugin
        ignoreUnknownSignals: true
        function onTimeLineIntervalsChanged(uid) {
            if (uid === control.uid)
                control.queryHasRecording()
        }
        function onQueryNeighborRecTimeResp(locationID, uid, nextTime, prevTime) {
            if (locationID !== control.locID || uid !== control.uid)
                return
            if (nextTime > 0)
                control.nextClipFound(nextTime)
            else if (prevTime > 0)
                control.previousClipFound(prevTime)
            else
                control.clipNotFound()
        }
    }
}
