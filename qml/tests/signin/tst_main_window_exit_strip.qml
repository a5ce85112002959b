import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"

// The main window carries the strip that leaves full-screen view, across its whole width.
TestCase {
    name: "MainWindowExitStrip"

    property var win: null

    function init() {
        framework.set("isStandalone", false)
        benchControl.removeContextProperty("MatrixClientPlugin")
    }
    function cleanup() {
        if (win)
            win.destroy()
        win = null
        FullScreenViewModel.setFullScreen(false)
    }

    function test_strip_follows_full_screen_view() {
        var c = Qt.createComponent("qrc:///Kesl2/main.qml")
        compare(c.status, Component.Ready, c.errorString())
        win = c.createObject(null)
        verify(win !== null)
        var strip = findChild(win.contentItem, "exitFullScreenArea")
        verify(strip !== null)
        verify(!strip.visible)
        compare(strip.height, 0)
        FullScreenViewModel.setFullScreen(true)
        verify(strip.visible)
        compare(strip.height, 5)
        compare(strip.width, strip.parent.width)
    }
}
