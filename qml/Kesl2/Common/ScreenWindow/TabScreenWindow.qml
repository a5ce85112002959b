import QtQuick 2.15
import QtQuick.Window 2.15
import "../FramelessWindow"
import ".."

// The window of one other screen, showing the tab views sent there. While the client is signed
// out a cover hides them and takes every mouse button and hover.
FramelessWindow {
    id: win

    property int screenIdx: -1
    property var mainPanel: null
    // Tab views are placed in here by the main panel.
    readonly property alias contentArea: area
    readonly property bool blockingShown: cover.visible
    readonly property bool isFullScreenView: core.fullScreenView
    property bool enableEscapeShortcut: FullScreenViewModel.enableEscapeShortcut

    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowSystemMenuHint
           | Qt.WindowMinimizeButtonHint | Qt.WindowMaximizeButtonHint
    minimumWidth: 0
    minimumHeight: 0

    function showBlockingEffect() { cover.visible = true }
    function hideBlockingEffect() { cover.visible = false }

    function setFullScreenView(on) {
        if (on === core.fullScreenView)
            return
        if (on) {
            core.savedVisibility = win.visibility
            core.fullScreenView = true
            win.showFullScreen()
        } else {
            core.fullScreenView = false
            if (core.savedVisibility === Window.Maximized)
                win.showMaximized()
            else
                win.showNormal()
            win.requestActivate()
        }
    }
    function toggleFullScreenView() { setFullScreenView(!core.fullScreenView) }

    QtObject {
        id: core
        property bool fullScreenView: false
        property int savedVisibility: Window.Windowed
    }

    // The window left full screen by other means (window manager, a key of the system): the view follows.
    onVisibilityChanged: if (core.fullScreenView && visibility !== Window.FullScreen && visibility !== Window.Hidden)
                             core.fullScreenView = false

    Shortcut {
        sequence: "Ctrl+Shift+F"
        context: Qt.WindowShortcut
        onActivated: win.toggleFullScreenView()
    }
    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: core.fullScreenView && win.enableEscapeShortcut
        onActivated: win.setFullScreenView(false)
    }

    // Hover reaches every mouse area under the pointer, covered or not: while the cover shows, the
    // views under it take no pointer at all.
    Item {
        id: area
        objectName: "screenWindowContent"
        anchors.fill: parent
        enabled: !cover.visible
    }

    BlockingCover {
        id: cover
        showLogo: true
    }
}
