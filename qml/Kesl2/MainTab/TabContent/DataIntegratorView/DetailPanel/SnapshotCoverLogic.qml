import QtQuick 2.15
import "../../../../Common"
import "../../../../js/QryCtrl.js" as QryCtrl
import "../../../../js/Common.js" as Common

// The picture of a camera at a record's time through the snapshot control: each question under a
// fresh id (the answer to an older one is dropped), the camera's recording location and relay path,
// its own size for a stereo camera. The last picture is taken out of the cache when the cover goes.
QtObject {
    id: logic

    property var snapshotCtrl: null
    property string snapshotId: ""
    property string source: ""
    // "empty", "loading", "image" or "noRecording"
    property string state: "empty"

    function relayPathOf(nodeId) {
        var id = String(nodeId)
        var i = id.lastIndexOf("/")
        return i < 0 ? "" : id.slice(0, i)
    }
    function forget() {
        if (snapshotId !== "" && snapshotCtrl)
            snapshotCtrl.removeCachedSnapshot(snapshotId)
        snapshotId = ""
        source = ""
        state = "empty"
    }
    function request(nodeId, timestamp, width, height) {
        forget()
        if (!snapshotCtrl || !nodeId)
            return false
        snapshotId = Common.guid()
        state = "loading"
        var size = QryCtrl.isStereoCamera(nodeId) ? Qt.size(0, 0) : Qt.size(Math.round(width), Math.round(height))
        var sent = snapshotCtrl.getNextSnapshot(snapshotId, QryCtrl.qryLocationID(nodeId), relayPathOf(nodeId),
                                                timestamp, size, 0)
        // a question never asked (no recording location, a bad time) has no answer to wait for
        if (!sent && state === "loading")
            state = "noRecording"
        return sent
    }
    function answered(id, imgSource) {
        if (String(id) !== snapshotId || snapshotId === "")
            return
        source = imgSource === undefined || imgSource === null ? "" : String(imgSource)
        state = source === "" ? "noRecording" : "image"
    }

    property var _answers: Connections {
        target: logic.snapshotCtrl
        function onSnapshotResp(snapshotID, imgSource) { logic.answered(snapshotID, imgSource) }
    }
}
