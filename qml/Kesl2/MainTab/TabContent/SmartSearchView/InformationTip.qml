import QtQuick 2.15
import "../../../fonts"

// A short hint on a dark band, over the region set-up while it waits for the user.
Rectangle {
    id: root
    objectName: "smartSearchInformationTip"

    property alias text: label.text

    width: label.implicitWidth + 24
    height: 32
    radius: 4
    color: "#cc1d2024"

    Text {
        id: label
        anchors.centerIn: parent
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 13
    }
}
