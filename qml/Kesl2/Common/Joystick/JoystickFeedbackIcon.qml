import QtQuick 2.15
import "../../fonts"

// What the joystick feedback shows: the action's picture over the typed digits in a dark square
// (or circle) of iconSize, or, while notFoundEnable is set, the not-found message with 20 pixels
// of room on each side and 10 above and below.
Item {
    id: root

    property real iconSize: 120
    property real topMargin: 0
    property real textSize: 0
    property bool isCircle: false
    property bool notFoundEnable: false
    property string notFoundMsgText: ""
    property string imagePath: ""
    property alias text: message.text

    width: notFoundEnable ? notFound.implicitWidth + 40 : iconSize
    height: notFoundEnable ? notFound.implicitHeight + 20 : iconSize

    Rectangle {
        id: back
        anchors.fill: parent
        color: "#0e0f12"
        opacity: 0.85
        radius: root.isCircle && !root.notFoundEnable ? width / 2 : 8
    }

    Column {
        anchors.centerIn: parent
        visible: !root.notFoundEnable
        spacing: 4

        Image {
            id: picture
            objectName: "joystickActionIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.imagePath !== ""
            source: root.imagePath
            width: Math.round(root.iconSize * 0.4)
            height: width
            sourceSize: Qt.size(width, height)
        }
        Text {
            id: message
            objectName: "joystickMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text !== ""
            color: "#ffffff"
            textFormat: Text.PlainText
            font.family: RobotoRegular.name
            font.pixelSize: root.textSize > 0 ? root.textSize : Math.max(10, Math.round(root.iconSize * 0.25))
        }
    }

    Text {
        id: notFound
        objectName: "joystickNotFound"
        anchors.centerIn: parent
        visible: root.notFoundEnable
        text: root.notFoundMsgText
        color: "#ffffff"
        textFormat: Text.PlainText
        font.family: RobotoRegular.name
        font.pixelSize: root.textSize > 0 ? root.textSize : 16
    }
}
