import QtQuick 2.15
import "../../NAS"

// A server volume in the new-storage list: a folder icon and its root path; the chosen one in the
// detail colour.
NASListRow {
    property bool current: false
    readonly property string rootPath: name

    iconSource: "../../../img/storage/icon_folder.svg"
    color: current ? "#3598db" : (hovered ? "#3a3f44" : "transparent")
}
