import QtQuick 2.15
import "../js/QryCtrl.js" as QryCtrl
import "../js/Logger.js" as Logger

// Opens a device's own web pages in the browser through the device manager plug-in: https when
// the device uses SSL, http otherwise, at the device's address and port.
Item {
    id: root

    function open(nodeId) {
        return openWithURL(nodeId, "")
    }

    function openWithURL(nodeId, path) {
        if (typeof DeviceManagerPlugin === "undefined" || !DeviceManagerPlugin)
            return false
        var ip = String(QryCtrl.qryDeviceIp(nodeId))
        if (ip === "") {
            // no address: there is no page to open
            Logger.error("No address of device " + nodeId, "OpenCameraWebsite")
            return false
        }
        var scheme = QryCtrl.qryDeviceUseSSL(nodeId) === true ? "https://" : "http://"
        var tail = (path === undefined || path === null) ? "" : String(path)
        return DeviceManagerPlugin.openUrlByIE(scheme + ip + ":" + QryCtrl.qryDevicePort(nodeId) + tail)
    }
}
