import QtQuick 2.15
import QtQuick.Window 2.15

// Border-less top-level window with its own frame. The resize edges, drag areas and window
// buttons come with the window-controls feature; this holds the frame geometry they rely on.
Window {
    id: win
    flags: Qt.Window | Qt.FramelessWindowHint
    width: 1600
    height: 1000
    minimumWidth: 800
    minimumHeight: 600
    color: "transparent"

    readonly property int shadowLength: 2
    readonly property int borderLength: 2
    readonly property int mouseEffectLength: 16
    readonly property bool fullscreen: visibility === Window.Maximized || visibility === Window.FullScreen
    default property alias content: contentArea.data

    Rectangle {
        id: background
        objectName: "framelessBackground"
        anchors.fill: parent
        anchors.margins: win.fullscreen ? 0 : win.shadowLength
        color: "#181a1c"

        Item {
            id: contentArea
            anchors.fill: parent
            anchors.margins: win.fullscreen ? 0 : win.borderLength
        }
    }
}
