import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/WindowController"
import "qrc:/Kesl2/Common/FramelessWindow"

// Screenshots of the window's title area in both button arrangements and of the exit strip with
// its button, with colour and place checks.
TestCase {
    name: "WindowFramePixels"
    when: windowShown

    property var win: null

    Component {
        id: frame
        FramelessWindow {
            x: 0; y: 0; width: 900; height: 600
            visible: true
            property alias controller: controller
            property alias strip: strip
            WindowController {
                id: controller
                width: parent.width
                appWindow: Window.window
            }
            ExitFullScreenArea {
                id: strip
                width: parent.width
                showDelay: 50
            }
        }
    }

    function cleanup() {
        if (win)
            win.destroy()
        win = null
        FullScreenViewModel.setFullScreen(false)
    }
    function make(windows) {
        win = frame.createObject(null)
        win.controller.windowsArrangement = windows
        tryCompare(win.controller, "width", 892)
    }
    function channels(c) {
        return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
    }

    function test_title_area_data() {
        return [ { tag: "windows", windows: true }, { tag: "elsewhere", windows: false } ]
    }
    function test_title_area(row) {
        make(row.windows)
        var img = grabImage(win.contentItem)
        img.save(benchControl.screenshotPath("title_" + row.tag))
        // a point of the frame's margin, outside the content
        compare(channels(img.pixel(3, 300)), [0x18, 0x1a, 0x1c])
        var rowItem = findChild(win.controller, row.windows ? "windowButtonsWindows" : "windowButtonsOther")
        var p = rowItem.mapToItem(win.contentItem, 0, 0)
        if (row.windows)
            compare(p.x + rowItem.width, 896)
        else
            compare(p.x, 18)
    }

    function test_exit_strip_shown() {
        make(true)
        FullScreenViewModel.setFullScreen(true)
        var s = win.strip
        mouseMove(s, 3, 2)
        mouseMove(s, 4, 2)
        tryVerify(function () { return s.buttonShown })
        var btn = findChild(s, "exitFullScreenButton")
        tryCompare(btn, "y", 20)
        var img = grabImage(win.contentItem)
        img.save(benchControl.screenshotPath("exit_strip"))
        var at = btn.mapToItem(win.contentItem, 0, 0)
        verify(at.x >= 40 + 4 && at.x + btn.width <= win.contentItem.width - 40 - 4)
        // the button's face colour at its centre
        compare(channels(img.pixel(at.x + 28, at.y + 8)), channels(Qt.lighter(btn.color, 1.0)))
    }
}
