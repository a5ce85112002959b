pragma Singleton
import QtQuick 2.15

// The full-screen switch of the main window; views that install the Escape shortcut read
// enableEscapeShortcut.
Item {
    property bool isFullScreen: false
    property bool enableEscapeShortcut: true
    signal fullScreen()
    signal exitFullScreen()

    function setFullScreen(on) {
        if (on === isFullScreen)
            return
        isFullScreen = on
        if (on)
            fullScreen()
        else
            exitFullScreen()
    }
    function toggleFullScreen() {
        setFullScreen(!isFullScreen)
    }
}
