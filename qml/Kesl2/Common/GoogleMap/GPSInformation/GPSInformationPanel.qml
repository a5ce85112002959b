import QtQuick 2.15
import "../../Panel"

// The focused receiver's panel over the bottom of the map.
Panel {
    id: root

    property alias info: content.info
    property alias message: content.message
    readonly property alias information: content

    width: 420
    height: 95
    color: "#e62a2d31"
    radius: 4

    GPSInformation {
        id: content
        anchors.fill: parent
    }
}
