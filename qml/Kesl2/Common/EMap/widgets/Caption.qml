import QtQuick 2.15
import ".."
import "../../../fonts"

// The name over a map item, readable on any picture, centred over it; the item makes it once it
// has a name. The text sits 4 pixels in from each side, 1 from the top and bottom.
Rectangle {
    property alias text: label.text
    x: parent ? (parent.width - width) / 2 : 0
    width: label.implicitWidth + 8
    height: label.implicitHeight + 2
    radius: 2
    color: EMapStyle.captionBackground
    visible: label.text !== ""
    Text {
        id: label
        objectName: "caption"
        x: 4
        y: 1
        color: EMapStyle.captionColor
        font.family: RobotoRegular.name
        font.pixelSize: 11
    }
}
