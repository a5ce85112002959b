import QtQuick 2.15
import QtQuick.Window 2.15
import "."

// A frameless, window-modal child window with a draggable title bar. Children declared in a
// derived box land in the area under the title bar.
Window {
    id: win

    property bool showCloseButton: true
    property alias titleBar: bar
    default property alias body: bodyArea.data
    readonly property alias bodyItem: bodyArea

    signal closed()

    modality: Qt.WindowModal
    flags: Qt.SubWindow | Qt.FramelessWindowHint
    width: 420
    height: bar.height + 230

    onClosed: close()

    TitleBar {
        id: bar
        objectName: "popupTitleBar"
        width: parent.width
        target: win
        showCloseButton: win.showCloseButton
        onClosed: win.closed()
    }
    Item {
        id: bodyArea
        objectName: "popupBody"
        y: bar.height
        width: parent.width
        height: parent.height - bar.height
    }
}
