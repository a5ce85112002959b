import QtQuick 2.15
import "../../../../fonts"

// The title of the history list over a line across the panel.
Item {
    id: root
    height: 24
    Text {
        id: title
        objectName: "historyTitle"
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("History")
        color: "#c5cace"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    Rectangle {
        anchors.left: title.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 1
        color: "#43484c"
    }
}
