import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../fonts"
import "../../KorvQuick/KvPopupWindow"
import "../../KorvQuick/KvButton"
import "../Button"
import "../Tooltip"

// The product's dialog: a popup centred on the main window with content, an action and a cancel
// button; it slides in when opened. The owner closes it after either button.
KvPopupWindow {
    id: dlg

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property bool enableActionButton: true
    property string actionButtonText: qsTr("Restart now")
    property string cancelButtonText: qsTr("Cancel")
    property bool showCancelButton: true
    property var delayAction: function () {}
    property alias content: contentArea.data
    readonly property bool actionBtnEnabled: actionBtn.enabled
    property string title: ""
    // How long the slide-in takes; tests lower it.
    property alias msgState: dlg.slideState
    property var _xOverride: null
    property var _yOverride: null
    readonly property real centerX: _xOverride !== null ? _xOverride
                                    : (hostWindow ? Math.round(hostWindow.x + (hostWindow.width - width) / 2) : x)
    readonly property real centerY: _yOverride !== null ? _yOverride
                                    : (hostWindow ? Math.round(hostWindow.y + (hostWindow.height - height) / 2) : y)
    readonly property color boxColor: (Preferences.settings.style && Preferences.settings.style.common
                                       && Preferences.settings.style.common.dialogBoxColor) || "#33393d"

    signal btnActionClicked()
    signal btnCancelClicked()

    flags: Qt.Popup | Qt.FramelessWindowHint
    visible: false
    slideCenterY: centerY
    slideShift: _GProperty_.common.shiftOffset
    slideDuration: _GProperty_.common.msgAnimationDuration
    slideCurve: _GProperty_.common.bezierCurve
    width: 425
    height: Math.ceil(Math.max(210, contentArea.childrenRect.height + 120))
    color: boxColor
    titleBar.color: boxColor
    titleBar.txtInfo.text: title

    function open() {
        raise()
        x = centerX
        actionBtn.forceActiveFocus()
        requestActivate()
        msgState = _GProperty_.common.msgStates.ready
        visible = true
    }
    function runAction() {
        delayAction()
        btnActionClicked()
    }
    function runCancel() {
        delayAction = function () {}
        btnCancelClicked()
    }
    function showWarningTip(message) {
        warningTip.text = message
        warningTip.show()
    }
    function hideWarningTip() { warningTip.hide() }
    function setDialogBoxXPosition(px) { _xOverride = px; x = px }
    function setDialogBoxYPosition(py) { _yOverride = py }

    onVisibleChanged: {
        if (!visible) {
            msgState = _GProperty_.common.msgStates.init
            hideWarningTip()
            gc()
        }
    }

    Item {
        id: panel
        objectName: "dialogPanel"
        width: dlg.width
        height: dlg.height - dlg.titleBar.height

        Item {
            id: contentArea
            objectName: "dialogContent"
            x: 60
            y: 20
            width: parent.width - 120
            height: childrenRect.height
        }
        // Anchored rather than in a Row: the buttons stand where they belong before the first frame.
        TextButton {
            id: cancelBtn
            objectName: "btnCancel"
            visible: dlg.showCancelButton
            height: 30
            minWidth: 90
            text: dlg.cancelButtonText
            textFont: Qt.font({ family: RobotoRegular.name, pixelSize: 14 })
            buttonColor: "transparent"
            borderWidth: 1
            borderColor: "#999999"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            onClicked: dlg.runCancel()
        }
        TextButton {
            id: actionBtn
            objectName: "btnAction"
            height: 30
            minWidth: 90
            text: dlg.actionButtonText
            enabled: dlg.enableActionButton
            textFont: Qt.font({ family: RobotoRegular.name, pixelSize: 14 })
            buttonColor: KvButtonAppearance.buttonColor
            anchors.right: cancelBtn.visible ? cancelBtn.left : parent.right
            anchors.rightMargin: cancelBtn.visible ? 5 : 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            onClicked: dlg.runAction()
        }
        WarningTip {
            id: warningTip
            objectName: "dialogWarningTip"
            arrowDirection: direct.left
            arrowX: actionBtn.x
            arrowY: actionBtn.y + actionBtn.height / 2
            enableAutoDisappear: false
        }
    }
    Component.onCompleted: msgState = _GProperty_.common.msgStates.init
}
