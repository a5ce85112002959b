import QtQuick 2.15

// An area row of the selector: the folder icon.
MapSelectorRow {
    objectName: "mapSelectorAreaItem"
    icon: "../../img/icon_global_folder.svg"
}
