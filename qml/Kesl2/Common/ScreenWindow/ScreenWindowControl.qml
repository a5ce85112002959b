pragma Singleton
import QtQuick 2.15
import "../../js/Logger.js" as Logger

// The windows of the other screens: one per screen, made on demand as a child of the main window
// and kept. screenWindows[i] is always screen i's window (null while it has none), so a screen
// without a rectangle keeps its place.
QtObject {
    id: control

    property var screenWindows: []
    property var appWindow: null
    property var mainPanel: null
    // What the windows are made from; a video-wall client makes its own kind.
    property url tabScreenWindowSource: Qt.resolvedUrl("TabScreenWindow.qml")
    property url matrixScreenWindowSource: Qt.resolvedUrl("MatrixScreenWindow.qml")
    property url matrixSettingWindowSource: Qt.resolvedUrl("../../MatrixClient/MatrixClientSettingWindow.qml")

    function _screenRect(i) {
        var list = (typeof ScreenInfoPlugin !== "undefined" && ScreenInfoPlugin !== null) ? ScreenInfoPlugin.screenInfo : null
        var s = list && i < list.length ? list[i] : null
        if (!s || s.widthRole === undefined || s.heightRole === undefined)
            return null
        return Qt.rect(Number(s.xRole), Number(s.yRole), Number(s.widthRole), Number(s.heightRole))
    }

    function _create(source, maxScreenIdx) {
        var list = screenWindows.slice()
        var made = []
        var component = null
        for (var i = 0; i <= maxScreenIdx; ++i) {
            if (list[i])
                continue
            if (list.length <= i)
                list[i] = null
            var r = _screenRect(i)
            if (!r)
                continue
            if (!component)
                component = Qt.createComponent(source)
            var w = component.status === Component.Ready
                    ? component.createObject(appWindow, { x: r.x, y: r.y, width: r.width, height: r.height,
                                                          screenIdx: i, mainPanel: mainPanel,
                                                          objectName: "screenWindow" + i })
                    : null
            if (!w) {
                Logger.error("Create screen window fail:" + component.errorString(), "ScreenWindowControl")
                continue
            }
            list[i] = w
            made.push(w)
        }
        screenWindows = list
        return made
    }

    // Windows for every screen up to maxScreenIdx that has none; returns the ones made now.
    function createTabScreenWindow(maxScreenIdx) {
        return _create(tabScreenWindowSource, maxScreenIdx)
    }
    function createMatrixScreenWindow(maxScreenIdx) {
        return _create(matrixScreenWindowSource, maxScreenIdx)
    }
    // The video-wall settings window: 40 pixels smaller than its parent, 20 pixels in, above it.
    function createMatrixSettingWindow(parentWin) {
        var component = Qt.createComponent(matrixSettingWindowSource)
        var w = component.status === Component.Ready && parentWin
                ? component.createObject(parentWin, { x: parentWin.x + 20, y: parentWin.y + 20,
                                                      width: parentWin.width - 40, height: parentWin.height - 40 })
                : null
        if (!w)
            console.log("create setting panel fail:", component.errorString())
        return w
    }
}
