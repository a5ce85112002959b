pragma Singleton
import QtQuick 2.15

// Facts about the application window.
QtObject {
    id: info
    property var appWindow: null
    // The video-wall plug-in is loaded: only the presence of its object counts.
    readonly property bool isMatrixClient: typeof MatrixClientPlugin !== "undefined" && MatrixClientPlugin !== null
    readonly property int screenIdxOfMainWin: {
        if (!appWindow || typeof ScreenInfoPlugin === "undefined" || ScreenInfoPlugin === null)
            return -1
        return ScreenInfoPlugin.getScreenIdOfRect(Qt.rect(appWindow.x, appWindow.y, appWindow.width, appWindow.height))
    }
}
