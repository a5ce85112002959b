import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/FramelessWindow"
import "qrc:/Kesl2/Login"

// The sign-in page's title bar: dragging, double click and the close button.
TestCase {
    name: "LoginTitleBar"
    when: windowShown

    property var win: null

    Component {
        id: frame
        FramelessWindow {
            x: 100; y: 100; width: 1000; height: 700
            visible: true
            LoginPage {}
        }
    }
    function make() {
        win = frame.createObject(null)
        tryCompare(win, "visibility", Window.Windowed)
        tryCompare(findChild(win.contentItem, "loginTitleBar"), "width", 992)
        findChild(win.contentItem, "windowButtonsWindows").forceLayout()
        findChild(win.contentItem, "windowButtonsOther").forceLayout()
    }
    function cleanup() {
        if (win)
            win.destroy()
        win = null
        benchControl.resetFake("ClientSettingsPlugin")
    }
    function dragArea() { return findChild(win.contentItem, "loginDragArea") }

    function test_drag_moves_window() {
        make()
        var a = dragArea()
        mousePress(a, 400, 20)
        mouseMove(a, 405, 23)
        tryCompare(win, "x", 105)
        tryCompare(win, "y", 103)
        mouseRelease(a, 405, 23)
    }

    function test_drag_restores_maximised_window() {
        make()
        win.showMaximized()
        tryCompare(win, "visibility", Window.Maximized)
        mousePress(dragArea(), 400, 20)
        mouseMove(dragArea(), 402, 20)
        tryCompare(win, "visibility", Window.Windowed)
        mouseRelease(dragArea(), 402, 20)
    }

    function test_double_click_toggles_maximised() {
        make()
        mouseDoubleClickSequence(dragArea(), 400, 20)
        tryCompare(win, "visibility", Window.Maximized)
        mouseDoubleClickSequence(dragArea(), 400, 20)
        tryCompare(win, "visibility", Window.Windowed)
    }

    function test_close_button_closes_window_data() {
        return [ { tag: "windows", windows: true }, { tag: "elsewhere", windows: false } ]
    }
    function test_close_button_closes_window(row) {
        make()
        var ctl = findChild(win.contentItem, "loginWindowController")
        ctl.windowsArrangement = row.windows
        var rowItem = findChild(ctl, row.windows ? "windowButtonsWindows" : "windowButtonsOther")
        rowItem.forceLayout()
        var b = findChild(rowItem, "windowCloseButton")
        mouseClick(b, b.width / 2, 20)
        tryCompare(win, "visible", false)
    }
}
