import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/FramelessWindow"
import "../main_panel/MainPanelFixture.js" as Fx

// Screenshots of the signed-in main panel: toolbar with four tabs and the group buttons, a
// placeholder view under it, the sign-out warning listing a task, and full-screen view with the
// exit strip; the content starts at the toolbar's bottom and the warning is centred.
TestCase {
    id: tc
    name: "MainPanelPixels"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    property var panel: null
    property var matrixPlugin: null

    ExitFullScreenArea {
        id: strip
        width: parent.width
        z: 10
        showDelay: 50
    }

    function initTestCase() {
        // the desktop client: without the video-wall plug-in (its presence makes a video-wall client)
        matrixPlugin = benchControl.contextProperty("MatrixClientPlugin")
        if (matrixPlugin)
            benchControl.removeContextProperty("MatrixClientPlugin")
        benchControl.usePreferences("")
        UserManagementPlugin.permissionList = Fx.all
        framework.set("host", "192.0.2.1")
        var c = Qt.createComponent("qrc:///Kesl2/MainPanel.qml")
        compare(c.status, Component.Ready, c.errorString())
        panel = c.createObject(tc, { width: tc.width, height: tc.height, mainWindow: tc.Window.window })
        panel.toolbar.tabView.removeDuration = 0
        panel.warningMessageBox.slideDuration = 0
        panel.warningMessageBox.hostWindow = tc.Window.window
        panel.logout = false
        tryVerify(function () { return panel.toolbar.featuresMined }, 5000)
        tryCompare(panel.toolbar.tabView, "tabCount", 1)
        // the live tab reads the export list once, when it is made
        Fx.exportRunning(ExportMediaPlugin, tc)
        Fx.exportFinished(ExportMediaPlugin)
        panel.toolbar.appendTabView(Fx.T.dashboard)
        panel.toolbar.appendTabView(Fx.T.logSearch)
        panel.toolbar.appendTabView(Fx.T.live)
    }
    function cleanupTestCase() {
        FullScreenViewModel.setFullScreen(false)
        panel.warningMessageBox.visible = false
        panel.destroy()
        if (matrixPlugin)
            benchControl.setContextProperty("MatrixClientPlugin", matrixPlugin)
    }

    function shot(name) {
        var image = grabImage(tc.Window.contentItem)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function rgb(c) { return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)] }
    function near(c, hex) {
        var e = [parseInt(hex.substr(1, 2), 16), parseInt(hex.substr(3, 2), 16), parseInt(hex.substr(5, 2), 16)]
        var a = rgb(c)
        return Math.abs(a[0] - e[0]) <= 3 && Math.abs(a[1] - e[1]) <= 3 && Math.abs(a[2] - e[2]) <= 3
    }

    function test_1_signed_in_panel() {
        compare(panel.toolbar.tabView.tabCount, 4)
        verify(panel.toolbar.functionButtons.placedButtons.length >= 2)
        benchControl.waitForFrame(panel)
        var image = shot("signed_in")
        // the bar's bottom line, then the live tab's own 40 px toolbar from row 40 down
        var x = Math.round(panel.toolbar.functionButtons.x - 4)
        verify(near(image.pixel(x, 39), "#0f1011"), String(rgb(image.pixel(x, 39))))
        verify(near(image.pixel(x, 40), "#1d2023"), String(rgb(image.pixel(x, 40))))
        verify(near(image.pixel(x, 79), "#1d2023"), String(rgb(image.pixel(x, 79))))
        verify(!near(image.pixel(x, 80), "#1d2023"), String(rgb(image.pixel(x, 80))))
        verify(!near(image.pixel(x, 38), "#1d2023"))
        compare(panel.contentArea.mapToItem(null, 0, 0).y, 40)
    }

    function test_2_sign_out_warning() {
        var live = panel.toolbar.currentView
        Fx.exportRunning(ExportMediaPlugin, tc)
        compare(live.isExportFinished, false)
        panel.toolbar.logout()
        var box = panel.warningMessageBox
        tryCompare(box, "visible", true)
        var w = tc.Window.window
        // centred on the window, once it has come in
        compare(box.x, Math.round(w.x + (w.width - box.width) / 2))
        tryCompare(box, "y", Math.round(w.y + (w.height - box.height) / 2), 10000)
        verify(benchControl.drawNow(box.contentItem), "a frame drawn")
        var image = grabImage(box.contentItem)
        image.save(benchControl.screenshotPath("sign_out_warning"))
        verify(box.messageTxtInfo.text.indexOf(" - Exporting videos") > 0)
        box.visible = false
        Fx.exportFinished(ExportMediaPlugin)
        compare(live.isExportFinished, true)
    }

    function test_3_full_screen_with_exit_strip() {
        FullScreenViewModel.setFullScreen(true)
        tryCompare(tc.Window.window, "visibility", Window.FullScreen)
        verify(!panel.toolbar.visible)
        compare(panel.contentArea.y, 0)
        mouseMove(strip, strip.width / 2, 2)
        tryCompare(strip, "buttonShown", true)
        // the picture once both slides have ended: the button's coming down and the video's taking
        // the side panel's room (half a second, longer on a busy machine)
        var b = findChild(strip, "exitFullScreenButton")
        tryCompare(b, "y", 20)
        // under the strip the live tab's video reaches the top: no tab toolbar, no side panel
        var live = panel.toolbar.currentView
        compare(live.videoPanel.mapToItem(null, 0, 0).y, 0)
        tryVerify(function () { return live.videoPanel.mapToItem(null, 0, 0).x === 0 }, 5000,
                  "the video reaches the left edge")
        verify(benchControl.drawNow(panel))
        var image = shot("full_screen")
        var p = b.mapToItem(null, b.width / 2, b.height / 2)
        verify(!near(image.pixel(Math.round(p.x), Math.round(p.y)), "#141517"))
        verify(!near(image.pixel(5, 20), "#1d2023"), String(rgb(image.pixel(5, 20))))
        FullScreenViewModel.setFullScreen(false)
        tryVerify(function () { return tc.Window.window.visibility !== Window.FullScreen })
    }
}
