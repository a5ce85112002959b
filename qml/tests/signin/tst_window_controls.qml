import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/WindowController"
import "qrc:/Kesl2/Common/FramelessWindow"

// The window buttons in both arrangements, and the strip that leaves full-screen view.
TestCase {
    name: "WindowControls"
    when: windowShown

    property var win: null
    property var ctl: null

    Component {
        id: frame
        FramelessWindow {
            x: 50; y: 50; width: 1000; height: 700
            visible: true
            property alias controller: controller
            property alias strip: strip
            WindowController {
                id: controller
                width: parent.width
                appWindow: Window.window
                tipDelay: 50
            }
            ExitFullScreenArea {
                id: strip
                y: 0
                width: parent.width
                showDelay: 50
            }
        }
    }

    SignalSpy { id: closeSpy; signalName: "clickCloseButton" }
    SignalSpy { id: clickSpy; signalName: "buttonClicked" }

    function make(windows) {
        win = frame.createObject(null)
        ctl = win.controller
        ctl.windowsArrangement = windows
        closeSpy.clear(); closeSpy.target = ctl
        clickSpy.clear(); clickSpy.target = ctl
        tryCompare(win, "visibility", Window.Windowed)
        tryCompare(ctl, "width", 992)
        // the rows place their buttons on the next frame; tests read the places at once
        findChild(ctl, "windowButtonsWindows").forceLayout()
        findChild(ctl, "windowButtonsOther").forceLayout()
    }
    function cleanup() {
        if (win)
            win.destroy()
        win = null
        FullScreenViewModel.setFullScreen(false)
        benchControl.resetFake("ClientSettingsPlugin")
    }
    function button(name) {
        var row = findChild(ctl, ctl.windowsArrangement ? "windowButtonsWindows" : "windowButtonsOther")
        return findChild(row, name)
    }

    function test_arrangement_data() {
        return [
            { tag: "windows", windows: true, names: ["windowMinimizeButton", "windowMaximizeButton", "windowCloseButton"],
              widths: [30, 30, 35], tips: ["Minimize", "Maximize", "Close"], atRight: true },
            { tag: "elsewhere", windows: false, names: ["windowCloseButton", "windowMinimizeButton", "windowFullScreenButton"],
              widths: [20, 20, 20], tips: ["Close", "Minimize", "Full screen"], atRight: false },
        ]
    }
    function test_arrangement(row) {
        make(row.windows)
        compare(ctl.height, 40)
        var prevRight = -1
        for (var i = 0; i < row.names.length; ++i) {
            var b = button(row.names[i])
            verify(b && b.visible, row.names[i])
            compare(b.width, row.widths[i])
            compare(b.tipText, row.tips[i])
            var p = b.mapToItem(ctl, 0, 0)
            verify(p.x >= prevRight, "buttons in order")
            prevRight = p.x + b.width
            if (i === 0 && !row.atRight)
                compare(p.x, 14)
        }
        if (row.atRight)
            compare(prevRight, ctl.width)
    }

    function test_tip_data() {
        return [
            { tag: "windows minimise", windows: true, name: "windowMinimizeButton", tip: "windowMinimizeTip", text: "Minimize" },
            { tag: "windows close", windows: true, name: "windowCloseButton", tip: "windowCloseTip", text: "Close" },
            { tag: "elsewhere full screen", windows: false, name: "windowFullScreenButton", tip: "windowFullScreenTip", text: "Full screen" },
        ]
    }
    function test_tip(row) {
        make(row.windows)
        var b = button(row.name)
        mouseMove(b, 5, 10)
        var tip = null
        tryVerify(function () { tip = findChild(win.contentItem, row.tip); return tip !== null && tip.visible })
        compare(tip.text, row.text)
        var at = b.mapToItem(win.contentItem, 5, 10)
        var host = win.contentItem
        compare(tip.x, Math.min(at.x, host.width - tip.width), "pointer x, kept inside the host")
        compare(tip.y, at.y + 20)
        verify(tip.x + tip.width <= host.width)
        mouseMove(win.contentItem, 500, 400)
        tryCompare(tip, "visible", false)
    }

    function test_buttons_emit_data() {
        return [
            { tag: "windows minimise", windows: true, name: "windowMinimizeButton", close: 0 },
            { tag: "windows maximise", windows: true, name: "windowMaximizeButton", close: 0 },
            { tag: "windows close", windows: true, name: "windowCloseButton", close: 1 },
            { tag: "elsewhere close", windows: false, name: "windowCloseButton", close: 1 },
            { tag: "elsewhere minimise", windows: false, name: "windowMinimizeButton", close: 0 },
            { tag: "elsewhere full screen", windows: false, name: "windowFullScreenButton", close: 0 },
        ]
    }
    function test_buttons_emit(row) {
        make(row.windows)
        var b = button(row.name)
        mouseClick(b, b.width / 2, 20, Qt.RightButton)
        mouseClick(b, b.width / 2, 20, Qt.MiddleButton)
        compare(clickSpy.count, 0, "only the left button acts")
        compare(closeSpy.count, 0)
        mouseClick(b, b.width / 2, 20, Qt.LeftButton)
        compare(clickSpy.count, 1)
        compare(closeSpy.count, row.close)
    }

    function test_maximise_data() {
        return [
            { tag: "desktop", nvr: false, state: Window.Maximized },
            { tag: "recorder appliance", nvr: true, state: Window.FullScreen },
        ]
    }
    function test_maximise(row) {
        ClientSettingsPlugin.returns = { isNVR: row.nvr }
        make(true)
        FullScreenViewModel.setFullScreen(true)
        var b = button("windowMaximizeButton")
        compare(b.tipText, "Maximize")
        mouseClick(b, 15, 20)
        verify(!FullScreenViewModel.isFullScreen, "leaves full-screen view first")
        tryCompare(win, "visibility", row.state)
        verify(ctl.maximized)
        compare(b.tipText, "Restore")
        mouseClick(b, 15, 20)
        tryCompare(win, "visibility", Window.Windowed)
        compare(b.tipText, "Maximize")
    }

    function test_minimise_data() {
        return [ { tag: "windows", windows: true }, { tag: "elsewhere", windows: false } ]
    }
    function test_minimise(row) {
        make(row.windows)
        var flags = win.flags
        FullScreenViewModel.setFullScreen(true)
        var b = button("windowMinimizeButton")
        mouseClick(b, b.width / 2, 20)
        verify(!FullScreenViewModel.isFullScreen, "leaves full-screen view first")
        tryCompare(win, "visibility", Window.Minimized)
        compare(win.flags, flags, "the frameless flags are back")
    }

    function test_full_screen_button() {
        make(false)
        var b = button("windowFullScreenButton")
        mouseClick(b, 10, 20)
        verify(FullScreenViewModel.isFullScreen)
    }

    function test_exit_strip_off_out_of_full_screen_view() {
        make(true)
        compare(win.strip.height, 0)
        verify(!win.strip.visible)
        verify(!win.strip.buttonShown)
    }

    // The button comes at the pointer's x - 28, at least 40 from either edge.
    function test_exit_strip_data() {
        return [
            { tag: "middle", at: 400, x: 372 },
            { tag: "near the left edge", at: 10, x: 40 },
            { tag: "near the right edge", at: 985, x: "right" },
        ]
    }
    function test_exit_strip(row) {
        make(true)
        FullScreenViewModel.setFullScreen(true)
        var s = win.strip
        compare(s.height, 5)
        verify(s.visible)
        var at = s.mapToItem(win.contentItem, row.at, 2)
        mouseMove(win.contentItem, at.x - 1, at.y)
        mouseMove(win.contentItem, at.x, at.y)
        tryVerify(function () { return s.buttonShown })
        compare(s.height, 116)
        var btn = findChild(s, "exitFullScreenButton")
        compare(btn.x, row.x === "right" ? s.width - 40 - 56 : row.x)
        verify(btn.x >= 40 && btn.x + btn.width <= s.width - 40)
        tryCompare(btn, "y", 20)
        mouseMove(win.contentItem, at.x, 600)
        tryVerify(function () { return !s.buttonShown })
        compare(s.height, 5)
    }

    function test_exit_button_click_leaves_full_screen_view() {
        make(true)
        FullScreenViewModel.setFullScreen(true)
        var s = win.strip
        mouseMove(s, 399, 2)
        mouseMove(s, 400, 2)
        tryVerify(function () { return s.buttonShown })
        var btn = findChild(s, "exitFullScreenButton")
        tryCompare(btn, "y", 20)
        mouseClick(btn, 28, 28)
        verify(!FullScreenViewModel.isFullScreen)
        compare(s.height, 0)
    }
}
