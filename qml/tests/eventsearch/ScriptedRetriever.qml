import QtQuick 2.15

// A snapshot retriever for the detail panel's tests: records each question and answers it on a
// later turn with `answer` (empty: no picture).
Item {
    id: r
    property bool storeSnapshot: true
    property string answer: ""
    property var calls: []
    signal snapshotRetrieved(string imageSource, var originalResolution)
    function saveSnapshot(nodeID, width, height, timestamp) {
        calls = calls.concat([{ nodeID: nodeID, width: width, height: height, timestamp: timestamp, store: storeSnapshot }])
        later.restart()
    }
    Timer { id: later; interval: 0; onTriggered: r.snapshotRetrieved(r.answer, Qt.size(1920, 1080)) }
}
