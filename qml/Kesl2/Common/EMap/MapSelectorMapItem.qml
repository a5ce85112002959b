import QtQuick 2.15

// A map row of the selector: the map icon, marked with a camera for the maps the caller names.
MapSelectorRow {
    objectName: "mapSelectorMapItem"
    icon: cell && cell.cameraMarked ? "../../img/icon_global_map_dark_withCamera.svg" : "../../img/icon_global_map.svg"
}
