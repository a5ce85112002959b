import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../fonts"
import "../../KorvQuick/KvMessageBox"
import "../../KorvQuick/KvButton"

// The product's question box: centred on the main window, it slides in from a little above each
// time it shows; every button and the title bar's close button put it back and hide it.
KvMessageBox {
    id: box

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    // How long the slide-in takes; tests lower it.
    property alias msgState: box.slideState
    property var _xOverride: null
    property var _yOverride: null
    // Without a host window the box stays where it was made: its own x and y here would bind the
    // slide's y to itself (a binding loop on every show).
    property real _restX: 0
    property real _restY: 0
    readonly property real centerX: _xOverride !== null ? _xOverride
                                    : (hostWindow ? Math.round(hostWindow.x + (hostWindow.width - width) / 2) : _restX)
    readonly property real centerY: _yOverride !== null ? _yOverride
                                    : (hostWindow ? Math.round(hostWindow.y + (hostWindow.height - height) / 2) : _restY)

    readonly property color boxColor: (Preferences.settings.style && Preferences.settings.style.common
                                       && Preferences.settings.style.common.dialogBoxColor) || "#33393d"

    visible: false
    slideCenterY: centerY
    slideShift: _GProperty_.common.shiftOffset
    slideDuration: _GProperty_.common.msgAnimationDuration
    slideCurve: _GProperty_.common.bezierCurve
    color: boxColor
    titleBar.color: boxColor
    titleBar.btnClose.height: 30
    titleBar.btnClose.width: 30
    titleBar.btnClose.anchors.rightMargin: 5
    titleBar.btnClose.iconSource: titleBar.btnClose.hovered ? "../../img/btn_dialogue_close_hover.svg"
                                                            : "../../img/btn_dialogue_close.svg"
    messageTxtInfo.text: qsTr("Do you want to restart system now?")
    messageTxtInfo.y: 30
    messageTxtInfo.font.family: RobotoRegular.name
    actionBtnInfo.text: qsTr("Restart now")
    actionBtnInfo.height: 30
    actionBtnInfo.textFont: Qt.font({ family: RobotoRegular.name, pixelSize: 14 })
    actionBtnInfo.buttonColor: KvButtonAppearance.buttonColor
    actionBtn2Info.height: 30
    actionBtn2Info.textFont: Qt.font({ family: RobotoRegular.name, pixelSize: 14 })
    actionBtn2Info.buttonColor: KvButtonAppearance.buttonColor
    cancelBtnInfo.height: 30
    cancelBtnInfo.textFont: Qt.font({ family: RobotoRegular.name, pixelSize: 14 })
    cancelBtnInfo.buttonColor: "transparent"
    cancelBtnInfo.borderWidth: 1
    cancelBtnInfo.borderColor: "#999999"

    function open() { visible = true }
    function setMsgBoxXPosition(px) { _xOverride = px; x = px }
    function setMsgBoxYPosition(py) { _yOverride = py }
    function _finish() {
        msgState = _GProperty_.common.msgStates.init
        visible = false
    }

    onBtnActionClicked: _finish()
    onBtnAction2Clicked: _finish()
    onBtnCancelClicked: _finish()
    titleBar.onClosed: msgState = _GProperty_.common.msgStates.init
    onVisibleChanged: {
        if (!visible) {
            msgState = _GProperty_.common.msgStates.init
            gc()
            return
        }
        raise()
        x = centerX
        msgState = _GProperty_.common.msgStates.ready
        actionBtnInfo.forceActiveFocus()
        requestActivate()
    }

    Component.onCompleted: {
        _restX = x
        _restY = y
        msgState = _GProperty_.common.msgStates.init
    }
}
