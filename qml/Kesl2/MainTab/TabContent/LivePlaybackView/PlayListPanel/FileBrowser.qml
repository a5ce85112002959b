import QtQuick 2.15
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "../../../../KorvQuick/KvPopupWindow"
import "."

// The pop-up that picks recording files from one folder at a time; `accepted` hands over their
// addresses in the order they were picked. Closing forgets the picked rows.
KvPopupWindow {
    id: win

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    readonly property alias content: content
    readonly property color boxColor: (Preferences.settings.style && Preferences.settings.style.common
                                       && Preferences.settings.style.common.dialogBoxColor) || "#33393d"

    signal accepted(var fileUrls)

    visible: false
    modality: Qt.ApplicationModal
    width: 425
    height: titleBar.height + content.height
    color: boxColor
    titleBar.color: boxColor
    titleBar.btnClose.iconSource: "../../../../img/btn_dialogue_close_big.svg"

    function open() {
        if (hostWindow) {
            x = Math.round(hostWindow.x + (hostWindow.width - width) / 2)
            y = Math.round(hostWindow.y + (hostWindow.height - height) / 2)
        }
        visible = true
        raise()
        requestActivate()
    }

    onVisibleChanged: if (!visible) content.viewModel.clearSelection()

    FileBrowserContent {
        id: content
        onAccepted: {
            win.accepted(fileUrls)
            win.close()
        }
        onCanceled: win.close()
    }
}
