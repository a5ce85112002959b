import QtQuick 2.15
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "../../../../KorvQuick/KvPopupWindow"
import "."

// The window that asks for the password of protected recording files, centred on the main window.
// Files left when it closes stay out of the play list.
//   win.open([{ mountPath: "/mnt/a", filePath: "file:///clips/a.mp4" }])
KvPopupWindow {
    id: win

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    readonly property alias panel: panel
    readonly property color boxColor: (Preferences.settings.style && Preferences.settings.style.common
                                       && Preferences.settings.style.common.dialogBoxColor) || "#33393d"

    signal verifySuccess(string mountPath, string filePath, string password)

    visible: false
    modality: Qt.ApplicationModal
    width: panel.width
    height: titleBar.height + panel.height
    color: boxColor
    titleBar.color: boxColor
    titleBar.titleAlign: Qt.AlignCenter
    titleBar.txtInfo.text: qsTr("Decrypt %1 clips").arg(panel.videoCount)
    titleBar.txtInfo.color: "#c5c5c5"
    titleBar.txtInfo.font.pixelSize: 16
    titleBar.btnClose.height: 30
    titleBar.btnClose.width: 30
    titleBar.btnClose.anchors.rightMargin: 5
    titleBar.btnClose.pressedColor: "#33000000"
    titleBar.btnClose.hoveredColor: "#1affffff"
    titleBar.btnClose.iconSource: titleBar.btnClose.hovered ? "../../../../img/btn_dialogue_close_hover.svg"
                                                            : "../../../../img/btn_dialogue_close.svg"

    function open(encryptedList) {
        x = hostWindow ? Math.round(hostWindow.x + (hostWindow.width - width) / 2) : 0
        y = hostWindow ? Math.round(hostWindow.y + (hostWindow.height - height) / 2) : 0
        visible = true
        raise()
        requestActivate()
        panel.open(encryptedList)
    }

    VerifyPasswordPanel {
        id: panel
        onClosed: win.close()
        onVerifySuccess: win.verifySuccess(mountPath, filePath, password)
    }
}
