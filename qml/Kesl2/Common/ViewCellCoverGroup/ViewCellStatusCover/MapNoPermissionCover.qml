import QtQuick 2.15

// The cover of a map cell whose user may not open maps.
ImageTextCover {
    objectName: "mapNoPermissionCover"
    imgSource: "../../../img/icon_cell_nopermission.svg"
    text: qsTr("%1 (%2)").arg(qsTr("No permission")).arg(qsTr("E-Map"))
}
