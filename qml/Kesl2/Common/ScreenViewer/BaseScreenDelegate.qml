import QtQuick 2.15
import "../../fonts"

// One screen's box on the map: its desktop place and size scaled by resizeRatio, with its number.
Rectangle {
    id: root

    property var screenInfo: ({})
    property int screenIndex: -1
    property real resizeRatio: 1
    property int borderSize: 0
    default property alias content: contentArea.data

    x: Number(screenInfo.normalizeXRole || 0) * resizeRatio
    y: Number(screenInfo.normalizeYRole || 0) * resizeRatio
    width: Number(screenInfo.widthRole || 0) * resizeRatio
    height: Number(screenInfo.heightRole || 0) * resizeRatio
    color: "transparent"

    // The painted box keeps a pixel from its neighbours, so boxes that touch on the desktop stay apart.
    Rectangle {
        id: box
        objectName: "screenBox"
        anchors.fill: parent
        anchors.margins: 1
        color: "#3a3f44"
        border.width: root.borderSize
        border.color: "#4fb0e6"
        Text {
            objectName: "screenNumber"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 4
            text: String(root.screenIndex + 1)
            color: "#c5c5c5"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
        Item {
            id: contentArea
            anchors.fill: parent
        }
    }
}
