import QtQuick 2.15
import "../js/Common.js" as Common
import "../js/DiDoQryCtrl.js" as DiDoQryCtrl
import "../js/Logger.js" as Logger

// Switches a digital output. The node id of an output is its device's node id, "_" and a number;
// the device part names the camera (and its relay path) or a station. A station with inputs and
// outputs of its own is addressed by its node id as the relay path and the camera id "__self__".
QtObject {
    id: root

    function setDO(nodeId, rising) {
        if (typeof DeviceManagerPlugin === "undefined" || !DeviceManagerPlugin)
            return false
        var id = (nodeId === undefined || nodeId === null) ? "" : String(nodeId)
        var index = DiDoQryCtrl.qryDiDoIndex(id)
        if (index < 0) {
            Logger.error("setDO: unknown output " + id, "DeviceDOControl")
            return false
        }
        var cameraId = Common.getCameraId(id)
        var relayPath = Common.getRelayPath(id)
        var stationId = relayPath === "" ? cameraId : relayPath + "/" + cameraId
        if (DiDoQryCtrl.qryIsStationWithDiDo(stationId)) {
            relayPath = stationId
            cameraId = "__self__"
        }
        return DeviceManagerPlugin.setDO(cameraId, index + 1, rising === true, relayPath)
    }
}
