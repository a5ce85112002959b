import QtQuick 2.15
import "../../../../fonts"

// What an empty play list shows: files can be dropped on it.
Column {
    spacing: 20

    Image {
        objectName: "dropHintPicture"
        anchors.horizontalCenter: parent.horizontalCenter
        source: "../../../../../Kesl2/img/illustration_standalonePlayer_drag.svg"
    }
    Text {
        objectName: "dropHintText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Drag and drop files here")
        color: "#616161"
        font.family: RobotoRegular.name
        font.pixelSize: 13
    }
}
