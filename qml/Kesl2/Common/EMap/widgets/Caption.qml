import QtQuick 2.15
import ".."
import "../../../fonts"

// The name over a map item, readable on any picture.
Rectangle {
    property alias text: label.text
    width: label.implicitWidth + 8
    height: label.implicitHeight + 2
    radius: 2
    color: EMapStyle.captionBackground
    visible: label.text !== ""
    Text {
        id: label
        objectName: "caption"
        anchors.centerIn: parent
        color: EMapStyle.captionColor
        font.family: RobotoRegular.name
        font.pixelSize: 11
    }
}
