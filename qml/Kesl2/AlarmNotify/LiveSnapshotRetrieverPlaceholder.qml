import QtQuick 2.15

// Stands in for the hidden-tile snapshot retriever until it exists: the same outward use
// (getLiveSnapshot(nodeID, width, height), then snapshotRetrieved(imageSource, originalResolution)
// on a later turn of the event loop). Pictures come from the snapshot plug-in's picture source; a
// new request replaces an unanswered one, as the single hidden tile would.
Item {
    id: root
    objectName: "alarmLiveSnapshotRetriever"

    property bool storeSnapshot: false
    // answer with an empty source, as a failed capture does
    property bool answerEmpty: false
    readonly property string requestedNodeID: core.nodeID
    readonly property size requestedSize: core.size

    signal snapshotRetrieved(string imageSource, var originalResolution)

    visible: false

    function getLiveSnapshot(nodeID, width, height) {
        core.nodeID = nodeID === undefined || nodeID === null ? "" : String(nodeID)
        core.size = Qt.size(Number(width) || 0, Number(height) || 0)
        probe.source = ""
        if (core.nodeID !== "" && !answerEmpty)
            probe.source = "image://camera_snapshot/alarm_" + core.nodeID
        answer.restart()
        return core.nodeID !== ""
    }
    function clearSnapshot() {
        answer.stop()
        probe.source = ""
        core.nodeID = ""
    }

    QtObject {
        id: core
        property string nodeID: ""
        property size size: Qt.size(0, 0)
    }
    Image {
        id: probe
        cache: false
        asynchronous: false
    }
    Timer {
        id: answer
        interval: 0
        onTriggered: {
            if (probe.status === Image.Ready && String(probe.source) !== "")
                root.snapshotRetrieved(String(probe.source), Qt.size(probe.implicitWidth, probe.implicitHeight))
            else
                root.snapshotRetrieved("", Qt.size(0, 0))
        }
    }
}
