import QtQuick 2.15
import "../KvButton/KvIconTextButton"

// The draggable title bar of a popup window: a press remembers where the pointer is in the bar and
// every pointer move shifts the `target` window by the difference.
Rectangle {
    id: bar

    property var target: null
    property int titleAlign: Qt.AlignLeft
    property bool showCloseButton: true
    property alias txtInfo: title
    property alias imgInfo: icon
    property alias mosCtrlDrag: drag
    property alias btnClose: close

    signal closed()

    height: 40
    color: "#33393d"

    MouseArea {
        id: drag
        objectName: "titleBarDrag"
        anchors.fill: parent
        hoverEnabled: true
        property point pressedAt: Qt.point(0, 0)
        onPressed: pressedAt = Qt.point(mouse.x, mouse.y)
        onPositionChanged: {
            if (!pressed || !bar.target)
                return
            bar.target.x += mouse.x - pressedAt.x
            bar.target.y += mouse.y - pressedAt.y
        }
    }
    Image {
        id: icon
        objectName: "titleBarIcon"
        x: 5
        anchors.verticalCenter: parent.verticalCenter
        visible: source != ""
    }
    Text {
        id: title
        objectName: "titleBarText"
        x: bar.titleAlign === Qt.AlignCenter ? (bar.width - width) / 2 : (icon.visible ? icon.x + icon.width + 5 : 5)
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        color: "#ffffff"
        font.pixelSize: 14
    }
    KvIconTextButton {
        id: close
        objectName: "btnClose"
        width: bar.height
        height: bar.height
        extraWidth: 0
        extraHeight: 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.showCloseButton && (!bar.target || bar.target.visible)
        iconSource: "./img/btn_dialogue_close.svg"
        onClicked: bar.closed()
    }
}
