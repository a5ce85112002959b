import QtQuick 2.15

// The snapshots of one alarm (alarm id and relay path): filled when the snapshot plug-in says it has
// fetched them, one shown at a time.
//   GalleryViewModel { alarmId: "A1"; relayPath: "" }   // snapshotList: [{nodeId, imageUrl}, ...]
QtObject {
    id: model

    property var snapshotSaver: typeof SnapshotSaverPlugin !== "undefined" ? SnapshotSaverPlugin : null
    property string alarmId: ""
    property string relayPath: ""
    property var snapshotList: []
    property int currentIndex: 0
    readonly property int count: snapshotList.length
    readonly property var current: currentIndex >= 0 && currentIndex < count ? snapshotList[currentIndex] : null
    readonly property string currentNodeId: current && current.nodeId !== undefined ? String(current.nodeId) : ""
    readonly property string currentImage: current && current.imageUrl !== undefined ? String(current.imageUrl) : ""
    readonly property var nodeIdList: snapshotList.map(function (s) { return s && s.nodeId !== undefined ? String(s.nodeId) : "" })

    function reload() {
        var list = snapshotSaver && alarmId !== "" ? snapshotSaver.getSnapshotList(alarmId, relayPath) : []
        snapshotList = list ? Array.prototype.slice.call(list) : []
        currentIndex = Math.max(0, Math.min(currentIndex, snapshotList.length - 1))
    }
    function clear() {
        snapshotList = []
        currentIndex = 0
    }
    function next() { if (currentIndex < count - 1) ++currentIndex }
    function previous() { if (currentIndex > 0) --currentIndex }

    onAlarmIdChanged: clear()
    onRelayPathChanged: clear()

    property Connections _answers: Connections {
        target: model.snapshotSaver
        ignoreUnknownSignals: true
        function onGetSnapshotFinished(alarmId, relayPath) {
            if (String(alarmId) === model.alarmId && String(relayPath === undefined || relayPath === null ? "" : relayPath) === model.relayPath)
                model.reload()
        }
    }
}
