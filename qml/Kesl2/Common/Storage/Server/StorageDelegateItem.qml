import QtQuick 2.15
import "../../../fonts"

// A server volume in the new-storage list: a folder icon and its root path.
Rectangle {
    id: root

    property string rootPath: ""
    property bool current: false
    signal clicked()

    height: 36
    color: current ? "#3598db" : (area.containsMouse ? "#3a3f44" : "transparent")

    Image {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        source: "../../../img/storage/icon_folder.svg"
    }
    Text {
        objectName: "storageRowPath"
        x: 44
        width: parent.width - x - 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.rootPath
        color: "#e6e6e6"
        elide: Text.ElideMiddle
        textFormat: Text.PlainText
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
