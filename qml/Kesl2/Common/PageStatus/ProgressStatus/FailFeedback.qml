import QtQuick 2.15
import "../../../KorvQuick/KvPopupWindow"
import "../../../fonts"

// The "failed" note of a page: a window over the main window with a large warning and the
// message; closing it is the end of the status.
KvPopupWindow {
    id: root

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property alias failedMsg: message.text

    visible: false
    color: "#33393d"
    width: 425
    height: titleBar.height + Math.max(170, message.paintedHeight + 100)
    x: hostWindow ? Math.round(hostWindow.x + (hostWindow.width - width) / 2) : x
    y: hostWindow ? Math.round(hostWindow.y + (hostWindow.height - height) / 2) : y
    titleBar.color: color
    titleBar.btnClose.width: 30
    titleBar.btnClose.height: 30
    titleBar.btnClose.anchors.rightMargin: 5
    titleBar.btnClose.buttonColor: "transparent"
    titleBar.btnClose.iconSource: titleBar.btnClose.hovered ? "../../../img/btn_dialogue_close_hover.svg"
                                                            : "../../../img/btn_dialogue_close.svg"

    function open() {
        visible = true
        raise()
        requestActivate()
    }

    Image {
        id: warning
        objectName: "failFeedbackWarning"
        x: 40
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48
        sourceSize: Qt.size(48, 48)
        source: "../../../img/icon_global_warning_yellow_big.svg"
    }
    Text {
        id: message
        objectName: "failFeedbackMessage"
        x: warning.x + warning.width + 15
        width: parent.width - x - 40
        anchors.verticalCenter: parent.verticalCenter
        color: "#ffffff"
        wrapMode: Text.Wrap
        lineHeight: 1.4
        textFormat: Text.PlainText
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
}
