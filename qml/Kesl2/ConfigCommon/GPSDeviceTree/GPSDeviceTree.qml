import QtQuick 2.15
import "../DeviceTree"
import "."

// The device tree of stations and their GPS receivers. Opening the menu on a node that was not
// selected selects it and says which.
DeviceTree {
    id: root

    signal selectedItem(var index)

    idRole: GPSTreeRoles.idRole
    itemDelegate: GPSTreeItemDelegate { view: root }
    onMenuSelection: selectedItem(index)
}
