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
    property alias msgState: box.slideState
    readonly property real centerX: hostWindow ? Math.round(hostWindow.x + (hostWindow.width - width) / 2) : x
    readonly property real centerY: hostWindow ? Math.round(hostWindow.y + (hostWindow.height - height) / 2) : y

    bEnableAutoDisappear: false
    visible: false
    slideCenterY: centerY
    slideShift: _GProperty_.common.shiftOffset
    slideDuration: _GProperty_.common.msgAnimationDuration
    slideCurve: _GProperty_.common.bezierCurve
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

    Component.onCompleted: msgState = _GProperty_.common.msgStates.init
}
