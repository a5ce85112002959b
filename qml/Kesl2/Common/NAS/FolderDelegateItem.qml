import QtQuick 2.15

// A folder of the NAS folder being browsed.
NASListRow {
    iconSource: "../../img/storage/icon_folder.svg"
}
