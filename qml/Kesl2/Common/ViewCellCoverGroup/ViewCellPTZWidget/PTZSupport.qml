import QtQuick 2.15
import "../../UserPermission"
import "../../../js/QryCtrl.js" as QryCtrl

// Whether a cell offers PTZ: a camera that pans and tilts or zooms mechanically, shown live, to a
// user who may operate PTZ.
QtObject {
    property string nodeID: ""
    property bool isLive: false
    readonly property bool supported: nodeID !== "" && isLive && UserPermission.hasPtzOperation
                                      && (!!QryCtrl.isSupportMechanicalPtz(nodeID)
                                          || !!QryCtrl.isSupportMechanicalZoom(nodeID))
}
