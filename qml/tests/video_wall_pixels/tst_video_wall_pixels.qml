import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2"
import "qrc:/Kesl2/MainTab"
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/ScreenWindow"
import "../video_wall/VideoWall.js" as VW

// The video wall on two fake 1920 x 1080 screens side by side: the empty view, a screen window
// with its toolbar in and out, the screen number, the settings window with a failure tip.
TestCase {
    id: tc
    name: "VideoWallPixels"
    width: 800
    height: 450
    visible: true
    when: windowShown

    property var store: ({})
    Component { id: panelComponent; MatrixMainPanel { width: 800; height: 450 } }

    function hex(c) { return [parseInt(c.substr(1, 2), 16), parseInt(c.substr(3, 2), 16), parseInt(c.substr(5, 2), 16)] }
    function channels(p) { return [Math.round(p.r * 255), Math.round(p.g * 255), Math.round(p.b * 255)] }
    function close(a, b, what) {
        verify(Math.abs(a[0] - b[0]) <= 3 && Math.abs(a[1] - b[1]) <= 3 && Math.abs(a[2] - b[2]) <= 3,
               what + ": " + a + " is not " + b)
    }

    function test_wall() {
        verify(benchControl.registerResource(applicationDirPath + "/../bin/Senvarro.rcc"))
        ScreenInfoPlugin.screenInfo = [
            { idRole: 0, xRole: 0, yRole: 0, widthRole: 1920, heightRole: 1080, normalizeXRole: 0, normalizeYRole: 0 },
            { idRole: 1, xRole: 1920, yRole: 0, widthRole: 1920, heightRole: 1080, normalizeXRole: 1920, normalizeYRole: 0 }]
        ClientSettingsPlugin.returns = {
            getMatrixStartupSetting: function (h) { return tc.store[h] || null },
            setMatrixStartupSetting: function (h, s) { var m = tc.store; m[h] = s; tc.store = m }
        }
        UserManagementPlugin.permissionList = [0, 3, 5]
        framework.set("host", "10.0.0.1")
        ApplicationInfo.appWindow = tc.Window.window
        var panel = createTemporaryObject(panelComponent, tc)
        var m = {}
        var s = panel.matrixLogic.viewSources
        for (var k in s) m[k] = s[k]
        m[MainTabType.live] = Qt.resolvedUrl("../video_wall/StandInView.qml")
        panel.matrixLogic.viewSources = m
        panel.logout = false

        // screen 0: the empty view
        benchControl.waitForFrame(panel)
        var img0 = grabImage(panel)
        img0.save(benchControl.screenshotPath("video_wall_screen_0_empty"))
        compare(findChild(panel, "matrixClientBackgroundText").text, "Matrix Client")

        // screen 1: a live view, its window covering exactly its screen
        verify(panel.matrixClientAction.execute("setScreenInfo", { dropTabType: MainTabType.live, screenIndex: 1, dropId: "V_1", operationType: 0 }))
        var w = ScreenWindowControl.screenWindows[1]
        compare(Qt.rect(w.x, w.y, w.width, w.height), Qt.rect(1920, 0, 1920, 1080))
        w.requestActivate()
        tryVerify(function () { return w.active })
        w.slideIn()
        tryCompare(w.toolbar, "y", 0, 1000)
        benchControl.waitForFrame(w.contentItem)
        var img1 = grabImage(w.contentItem)
        img1.save(benchControl.screenshotPath("video_wall_screen_1_toolbar_in"))
        compare(img1.width, 1920)
        close(channels(img1.pixel(960, 20)), hex("#1d2023"), "toolbar shown")
        close(channels(img1.pixel(960, 500)), hex("#203040"), "live view")
        w.slideOut()
        tryCompare(w.toolbar, "y", -40, 1000)
        verify(benchControl.drawNow(w.contentItem), "a frame drawn")
        var img2 = grabImage(w.contentItem)
        close(channels(img2.pixel(960, 20)), hex("#203040"), "toolbar hidden")

        // the screen number over screen 1
        verify(panel.matrixClientAction.execute("showScreenIndex", 1))
        var ind = panel.matrixLogic.screenIndicator
        benchControl.waitForFrame(ind.contentItem)
        grabImage(ind.contentItem).save(benchControl.screenshotPath("video_wall_screen_number"))
        panel.matrixClientAction.execute("hideScreenIndex")

        // the settings window with a failure tip
        var sw = w.openSettingWindow()
        tryVerify(function () { return sw.preference.panels.length === 5 })
        var p = sw.preference
        VW.useCountingPanels(p)
        tryVerify(function () { return p.panels.length === 5 && p.panelNamed("streamingConnectionPanel").applyCount === 0 })
        p.panelNamed("streamingConnectionPanel").applyResult = false
        p.panelNamed("streamingConnectionPanel").hasDirty = true
        verify(p.apply())
        tryCompare(p, "busy", false)
        compare(p.tipText, "Failed to apply Streaming connection")
        verify(benchControl.drawNow(sw.contentItem), "a frame drawn")
        grabImage(sw.contentItem).save(benchControl.screenshotPath("video_wall_settings_failure"))
        sw.close()
        panel.logout = true
        w.destroy()
        ScreenWindowControl.screenWindows = []
    }
}
