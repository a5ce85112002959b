import QtQml 2.15
import "../../js/QryCtrl.js" as QryCtrl
import "../../js/DiDoQryCtrl.js" as DiDoQryCtrl
import "../../js/Logger.js" as Logger

// What the map items ask about their devices, and their log, answered by one object of the canvas.
// The query scripts read the main panel's models through the context they are imported in, so each
// document that imports them gets its own copy of them; asked here, a map of a thousand items
// evaluates them once instead of once per item.
QtObject {
    function cameraName(nodeID) { return QryCtrl.qryCameraName(nodeID) }
    function deviceName(nodeID) { return QryCtrl.qryDeviceName(nodeID) }
    function deviceIp(nodeID) { return QryCtrl.qryDeviceIp(nodeID) }
    function didoName(nodeID) { return DiDoQryCtrl.qryDiDoName(nodeID) }
    function didoValue(nodeID) { return DiDoQryCtrl.qryDiDoValue(nodeID) }
    function diNum(nodeID) { return DiDoQryCtrl.qryDiNum(nodeID) }
    function error(text) { Logger.error(text, "EMap") }
}
