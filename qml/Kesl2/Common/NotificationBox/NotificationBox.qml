import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../fonts"
import "../../KorvQuick/KvNotificationBox"

// The product's notification: centred on the main window, sliding in when shown; it stays until
// closed.
KvNotificationBox {
    id: box

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property string title: ""
    // How long the slide-in takes; tests lower it.
    property int slideDuration: _GProperty_.common.msgAnimationDuration
    property alias msgState: box.notificationPanelInfo.state
    readonly property real centerX: hostWindow ? Math.round(hostWindow.x + (hostWindow.width - width) / 2) : x
    readonly property real centerY: hostWindow ? Math.round(hostWindow.y + (hostWindow.height - height) / 2) : y

    bEnableAutoDisappear: false
    visible: false
    color: (Preferences.settings.style && Preferences.settings.style.common
            && Preferences.settings.style.common.dialogBoxColor) || "#33393d"
    successIconImg: "../../img/icon_global_done_big.svg"
    warningIconImg: "../../img/icon_global_warning_yellow_big.svg"
    titleBar.color: color
    titleBar.titleAlign: Qt.AlignCenter
    titleBar.txtInfo.text: title
    titleBar.txtInfo.font.family: RobotoRegular.name
    titleBar.txtInfo.font.pixelSize: 16
    titleBar.txtInfo.color: _GProperty_.common.notifyBoxTitleColor
    titleBar.btnClose.width: _GProperty_.common.notifyBoxCloseBtnSize.width
    titleBar.btnClose.height: _GProperty_.common.notifyBoxCloseBtnSize.height
    titleBar.btnClose.anchors.rightMargin: _GProperty_.common.notifyBoxCloseBtnRightMargin
    titleBar.btnClose.iconSource: titleBar.btnClose.hovered ? _GProperty_.common.notifyBoxCloseBtnHoverImg
                                                            : _GProperty_.common.notifyBoxCloseBtnImg
    notificationTextInfo.font.family: RobotoLight.name

    function open() { visible = true }

    onVisibleChanged: {
        if (!visible) {
            msgState = _GProperty_.common.msgStates.init
            return
        }
        raise()
        x = centerX
        msgState = _GProperty_.common.msgStates.ready
    }
    onClosed: msgState = _GProperty_.common.msgStates.init

    notificationPanelInfo.states: [
        State {
            name: "INIT"
            PropertyChanges { target: box.notificationPanelInfo; opacity: 0 }
            PropertyChanges { target: box; y: box.centerY - _GProperty_.common.shiftOffset }
        },
        State {
            name: "READY"
            PropertyChanges { target: box.notificationPanelInfo; opacity: 1 }
            PropertyChanges { target: box; y: box.centerY }
        }
    ]
    notificationPanelInfo.transitions: Transition {
        from: "INIT"
        to: "READY"
        NumberAnimation {
            properties: "y,opacity"
            duration: box.slideDuration
            easing.type: Easing.Bezier
            easing.bezierCurve: _GProperty_.common.bezierCurve
        }
    }
    Component.onCompleted: msgState = _GProperty_.common.msgStates.init
}
