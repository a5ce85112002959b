pragma Singleton
import QtQuick 2.15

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
}
