import QtQuick 2.15

// The cover of a camera the user may not watch.
ImageTextCover {
    objectName: "authFailedCover"
    imgSource: "../../../img/icon_cell_nopermission.svg"
    text: qsTr("%1 (%2)").arg(qsTr("No permission")).arg(qsTr("Camera"))
}
