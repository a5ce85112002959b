import QtQuick 2.15
import "../fonts"

// The lock's face: the seconds left in large digits and why the form is locked.
Rectangle {
    id: root

    property int secondsLeft: 0

    color: "#f2181a1c"

    Column {
        anchors.centerIn: parent
        spacing: 16
        Text {
            objectName: "lockCountdown"
            anchors.horizontalCenter: parent.horizontalCenter
            text: String(root.secondsLeft)
            color: "#ffffff"
            font.family: RobotoThin.name
            font.pixelSize: 96
        }
        Text {
            objectName: "lockMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Too many failed logins. Wait and try again later")
            color: "#d9ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 16
        }
    }
}
