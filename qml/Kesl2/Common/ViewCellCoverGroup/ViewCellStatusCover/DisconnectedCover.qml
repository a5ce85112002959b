import QtQuick 2.15

// The cover of a stream that stopped after it had been asked for.
ImageTextCover {
    objectName: "disconnectedCover"
    imgSource: "../../../img/icon_cell_disconnected.svg"
    text: qsTr("Disconnected")
}
