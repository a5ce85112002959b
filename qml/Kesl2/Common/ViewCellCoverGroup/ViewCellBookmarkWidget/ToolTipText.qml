import QtQuick 2.15
import "../../../fonts"

// The short name of a bookmark button, under it while the pointer is on it.
Rectangle {
    property alias text: label.text

    y: parent.height + 2
    x: Math.round((parent.width - width) / 2)
    z: 10
    width: label.implicitWidth + 12
    height: label.implicitHeight + 6
    radius: 2
    color: "#1a1d1f"
    Text {
        id: label
        anchors.centerIn: parent
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
}
