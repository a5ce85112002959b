import QtQuick 2.15
import "../DeviceTree"
import "."

// A node of the GPS tree: stations as in the device tree, receivers with the GPS icon while the
// page does nothing to them. Receivers keep their names.
ItemDelegate {
    stationType: GPSTreeNodeType.station
    noStatusIcon: "../../img/icon_tree_gps.svg"
    canRename: nodeType !== GPSTreeNodeType.gps
}
