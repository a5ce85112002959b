pragma Singleton
import QtQuick 2.15
import "../../../js/QryCtrl.js" as QryCtrl

// The focus speed last chosen for each camera, for as long as the program runs: the settings of
// any cell showing the camera offer it again. A camera seen the first time starts from what the
// device queries say (0 when they say nothing).
QtObject {
    property var _speeds: ({})

    function getSpeed(nodeID) {
        var key = String(nodeID)
        if (!_speeds.hasOwnProperty(key))
            _speeds[key] = QryCtrl.focusSpeed(key, 0)
        return _speeds[key]
    }
    function setSpeed(nodeID, speed) { _speeds[String(nodeID)] = speed }
}
