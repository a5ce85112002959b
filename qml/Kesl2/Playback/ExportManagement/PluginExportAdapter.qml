import QtQuick 2.15
import "../../js/QryCtrl.js" as QryCtrl
import "../../js/Common.js" as Common

// Hands clip exports to the export plug-in: one camera record per node id, the view's layout, the
// range, and whether the standalone player goes beside the clips.
//   adapter.appendTask(["C_1", "S_2/C_7"], t0, t1, [0, 3], layout)   // the plug-in's answer
QtObject {
    id: root

    property var exportMedia: typeof ExportMediaPlugin !== "undefined" ? ExportMediaPlugin : null
    property var clientSettingsPlugin: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null

    function cameraRecord(nodeID, cellIndex) {
        return {
            cameraName: QryCtrl.qryCameraName(nodeID),
            cellIndex: cellIndex,
            hasRecording: true,
            isVCACamera: !!(QryCtrl.qryIsVCACamera(nodeID) || QryCtrl.qrySupportSmartVCACamera(nodeID)),
            locationId: QryCtrl.qryLocationID(nodeID),
            queryFrom: QryCtrl.qryLocationQueryFrom(nodeID),
            relayPath: Common.getRelayPath(nodeID)
        }
    }

    function appendTask(nodeIDs, startTimestamp, endTimestamp, cell, layout) {
        if (!exportMedia)
            return false
        var cameras = []
        for (var i = 0; i < nodeIDs.length; ++i)
            cameras.push(cameraRecord(nodeIDs[i], cell && cell[i] !== undefined ? cell[i] : 0))
        var withPlayer = !(clientSettingsPlugin && clientSettingsPlugin.exportWithoutStandalonePlayer)
        return !!exportMedia.exportMedia(startTimestamp, endTimestamp, layout, cameras, withPlayer)
    }
    function clearAllTasks() { if (exportMedia) exportMedia.clearAllTasks() }
    function retryTask(taskID) { if (exportMedia) exportMedia.retryTask(taskID) }
    function cancelTask(taskID) { if (exportMedia) exportMedia.cancelTask(taskID) }
}
