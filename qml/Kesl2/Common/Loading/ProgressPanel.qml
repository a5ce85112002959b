import QtQuick 2.15
import "../../fonts"
import "."

// A dark panel with a progress ring and a line of text, over work that takes a while.
Rectangle {
    id: root
    property alias text: label.text
    property alias progress: ring.current

    function setProgress(value) { ring.setCurrent(value) }

    width: 240
    height: 140
    radius: 4
    color: "#e62a2d31"

    Column {
        anchors.centerIn: parent
        spacing: 12
        ProgressCircle {
            id: ring
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            id: label
            objectName: "progressPanelText"
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 13
        }
    }
}
