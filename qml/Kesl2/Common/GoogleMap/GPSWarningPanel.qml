import QtQuick 2.15
import "../Panel"
import "../../fonts"

// A warning over the bottom of the map, with a close button; its text wraps at 218 pixels.
Panel {
    id: root

    property alias text: label.text
    readonly property int maxTextWidth: 218

    signal closeClicked()

    width: label.width + 16 + 16 + 24 + 8
    height: Math.max(40, label.height + 20)
    color: "#e62a2d31"
    radius: 4

    Text {
        id: label
        objectName: "gpsWarningText"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.maxTextWidth)
        wrapMode: Text.Wrap
        color: "#f5b800"
        font.family: RobotoRegular.name
        font.pixelSize: 13
    }
    Image {
        width: 24
        height: 24
        x: root.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        source: "../../img/btn_window_close.svg"
        MouseArea {
            objectName: "gpsWarningCloseButton"
            anchors.fill: parent
            onClicked: root.closeClicked()
        }
    }
}
