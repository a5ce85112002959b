import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab"
import "qrc:/Kesl2/Common/ScreenWindow"
import "qrc:/Kesl2/Common/TwoWayAudio"
import "../common"
import "../tabs_screens/Screens.js" as Screens

// Screenshots on a 3840 x 1080 display described as two 1920 x 1080 screens side by side: the tab
// bar, the send-to-screen map during a drag with the number on screen 2, screen 2's window with
// its cover, the tab menu with its screen list, and the audio panel without a microphone and
// while talking; each with checks of known colours at known places.
TestCase {
    id: tc
    name: "TabsScreensPixels"
    when: windowShown

    FixtureMainPanel { id: fixture }

    property var win: null

    Component {
        id: mainComponent
        Window {
            x: 0; y: 0
            width: 1000; height: 600
            visible: true
            color: "#181a1c"
            property alias tabs: tabs
            Rectangle {
                width: parent.width
                height: 40
                color: "#34393d"
                MainTabView {
                    id: tabs
                    x: 100; y: 4
                    width: 600
                    mainWinScreenIdx: 0
                }
            }
        }
    }
    Component {
        id: audioComponent
        TwoWayAudioPanel { x: 200; y: 200 }
    }

    function channels(c) {
        return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
    }
    function hex(s) {
        var c = Qt.darker(s, 1.0)
        return channels(c)
    }
    function near(actual, expected) {
        for (var i = 0; i < 3; ++i)
            if (Math.abs(actual[i] - expected[i]) > 3)
                return false
        return true
    }
    function close(actual, expected, what) {
        for (var i = 0; i < 3; ++i)
            verify(Math.abs(actual[i] - expected[i]) <= 3, what + ": " + actual + " is not " + expected)
    }
    function at(img, item, x, y) {
        var p = item.mapToItem(null, x, y)
        return channels(img.pixel(Math.round(p.x), Math.round(p.y)))
    }

    function initTestCase() {
        var models = fixture.load("topology")
        var s2 = models.standardTopology.FindItem("S_2", true).getData("childModelRole")
        verify(modelFixture.insertRecord(s2, "topology", { idRole: "S_2/C_7", nodeIDRole: "S_2/C_7", nameRole: "S2 Camera 7",
                                                           nodeTypeRole: 0, camTypeRole: 1, connectedRole: true }))
        verify(modelFixture.insertRecord(models.camera, "camera", { idRole: "S_2/C_7", nodeIDRole: "S_2/C_7",
                                                                    nameRole: "S2 Camera 7", relayPathRole: "S_2" }))
        verify(fixture.decorate(models.camera, { "S_2/C_7": { supportTalkRole: true } }))
        UserManagementPlugin.permissionList = [0, 3]
    }
    function cleanupTestCase() {
        fixture.unload()
        UserManagementPlugin.permissionList = []
    }
    function init() {
        ScreenInfoPlugin.screenInfo = Screens.two
        win = mainComponent.createObject(null)
        ScreenWindowControl.appWindow = win
        benchControl.waitForFrame(win.contentItem)
    }
    function cleanup() {
        var l = ScreenWindowControl.screenWindows
        for (var i = 0; i < l.length; ++i)
            if (l[i])
                l[i].destroy()
        ScreenWindowControl.screenWindows = []
        ScreenWindowControl.appWindow = null
        if (win)
            win.destroy()
        win = null
    }

    function fiveTabs() {
        var v = win.tabs
        var types = [MainTabType.live, MainTabType.playback, MainTabType.emap, MainTabType.alarm, MainTabType.dashboard]
        var icons = ["qrc:/Kesl2/img/icon_drag_live.svg", "qrc:/Kesl2/img/icon_drag_playback.svg",
                     "qrc:/Kesl2/img/icon_drag_emap.svg", "qrc:/Kesl2/img/icon_drag_alarm.svg",
                     "qrc:/Kesl2/img/icon_drag_dashboard.svg"]
        for (var i = 0; i < types.length; ++i)
            v.appendTab("t" + i, types[i], icons[i], "Tab " + i)
        v.dropTabToScreen(1, "t4", 4)
        v.setCurrentMainTabIndexByUid("t1")
        v.startShiningEffect("t3")
        benchControl.waitForFrame(win.contentItem)
        return v
    }

    function test_tab_bar() {
        var v = fiveTabs()
        // The picture once the current tab's face shows: the faces are painted on canvases, which
        // paint when asked at a later frame than the change they show (a slow machine took the
        // picture before the current tab's canvas had painted).
        var img
        tryVerify(function () {
            img = grabImage(win.contentItem)
            return near(at(img, v.getTabItem(1), 6, 30), hex("#2b3033"))
        }, 10000, "the current tab's face never drawn")
        img.save(benchControl.screenshotPath("tab_bar"))
        compare(v.tabViewer.tabWidth, 96)
        // the current tab's face, away from its icon
        close(at(img, v.getTabItem(1), 6, 30), hex("#2b3033"), "current tab")
        // other tabs show the bar through
        close(at(img, v.getTabItem(0), 6, 30), hex("#34393d"), "other tab")
        // the monitor mark of the tab on screen 2
        var mark = v.getTabItem(4).screenMark
        verify(mark.visible)
        close(at(img, mark, 1, 1), hex("#4fb0e6"), "monitor mark")
        compare(findChild(mark, "tabScreenMarkText").text, "2")
        verify(v.getTabItem(3).shining)
        // the new-tab button right after the last tab
        compare(v.newTabButton.x, v.tabViewer.x + 5 * 96)
    }

    function test_map_during_a_drag() {
        var v = fiveTabs()
        var t = v.getTabItem(0)
        mousePress(t, 10, 18)
        mouseMove(t, 10, 40, -1, Qt.LeftButton)
        mouseMove(t, 10, 70, -1, Qt.LeftButton)
        var panel = v.sendToScreenPanel
        verify(panel.visible)
        var box0 = panel.viewer.getDelegateItem(0), box1 = panel.viewer.getDelegateItem(1)
        var c = box1.mapToItem(t, box1.width / 2, box1.height / 2)
        mouseMove(t, c.x, c.y, -1, Qt.LeftButton)
        tryCompare(box1, "containsDrag", true)
        // the number shows on the real screen 2
        tryCompare(panel.identityIndicator, "visible", true)
        compare(panel.identityIndicator.screenIdx, 1)
        compare(panel.identityIndicator.x, 1920)
        benchControl.waitForFrame(win.contentItem)
        var img = grabImage(win.contentItem)
        img.save(benchControl.screenshotPath("send_to_screen_map"))
        close(at(img, panel, 5, 5), hex("#2b3033"), "map panel")
        // both boxes inside the panel, apart from each other
        var b0 = box0.mapToItem(panel, 0, 0), b1 = box1.mapToItem(panel, 0, 0)
        verify(b0.x >= 0 && b0.y >= 0 && b0.x + box0.width <= panel.width && b0.y + box0.height <= panel.height)
        verify(b1.x >= 0 && b1.y >= 0 && b1.x + box1.width <= panel.width && b1.y + box1.height <= panel.height)
        verify(b0.x + box0.width <= b1.x + 0.01)
        close(at(img, box0, 5, box0.height - 5), hex("#3a3f44"), "screen 1 box")
        close(at(img, box1, 5, box1.height - 5), hex("#3a3f44"), "screen 2 box")
        // the hovered box's 2-pixel border
        close(at(img, box1, 2, box1.height / 2), hex("#4fb0e6"), "hover border")
        close(at(img, box0, 2, box0.height / 2), hex("#3a3f44"), "no border")
        // the painted boxes keep the panel's colour between them
        close(at(img, box1, 0, box1.height - 5), hex("#2b3033"), "gap")
        var number = grabImage(panel.identityIndicator.contentItem)
        number.save(benchControl.screenshotPath("screen_number_on_screen_2"))
        var text = findChild(panel.identityIndicator.contentItem, "screenNumberText")
        compare(text.text, "2")
        mouseRelease(t, c.x, c.y)
        compare(v.getTabInfo("t0").screenIdx, 1)
        compare(v.getTabInfo("t4").screenIdx, -1)
        verify(!panel.visible)
    }

    function test_screen_two_window_with_cover_and_number() {
        var made = ScreenWindowControl.createTabScreenWindow(1)
        compare(made.length, 2)
        var w = ScreenWindowControl.screenWindows[1]
        compare(Qt.rect(w.x, w.y, w.width, w.height), Qt.rect(1920, 0, 1920, 1080))
        w.show()
        w.showBlockingEffect()
        benchControl.waitForFrame(w.contentItem)
        var img = grabImage(w.contentItem)
        img.save(benchControl.screenshotPath("screen_2_window_cover"))
        close(channels(img.pixel(10, 6)), hex("#2b3033"), "cover top")
        close(channels(img.pixel(10, 1070)), hex("#121314"), "cover bottom")
        // the number of screen 2 on its window
        var panel = win.tabs.sendToScreenPanel
        panel.showScreenIdentity(1)
        var ind = panel.identityIndicator
        tryCompare(ind, "visible", true)
        benchControl.waitForFrame(ind.contentItem)
        var n = grabImage(ind.contentItem)
        n.save(benchControl.screenshotPath("screen_2_number"))
        var text = findChild(ind.contentItem, "screenNumberText")
        var whites = 0
        for (var x = Math.round(text.x); x < text.x + text.width; x += 2) {
            var px = channels(n.pixel(x, Math.round(text.y + text.height / 2)))
            if (px[0] > 230 && px[1] > 230 && px[2] > 230)
                ++whites
        }
        verify(whites > 0, "the digit is drawn")
        panel.hideScreenIdentity()
        verify(!ind.visible)
    }

    function test_tab_menu_with_screen_list() {
        var v = fiveTabs()
        mouseClick(v.getTabItem(1), 20, 20, Qt.RightButton)
        var m = v.tabMenu
        verify(m && m.menu.visible)
        benchControl.waitForFrame(m.menu)
        var item = m.menu.getListItem(3)
        mouseMove(item, 40, item.height / 2)
        tryCompare(m.screenSubMenu, "visible", true)
        benchControl.waitForFrame(m.screenSubMenu)
        var img = grabImage(win.contentItem)
        img.save(benchControl.screenshotPath("tab_menu_send_to_screen"))
        close(at(img, m.menu, 5, 5), hex("#f6f6f6"), "menu")
        close(at(img, m.screenSubMenu, 5, 5), hex("#f6f6f6"), "screen list")
        compare(m.screenSubMenu.menuModel.length, 2)
        compare(m.screenSubMenu.menuModel[1].text, "Screen 2")
        verify(m.screenSubMenu.x >= m.menu.x + m.menu.width - 1)
        m.close()
    }

    function test_audio_panel_data() {
        return [ { tag: "undetected", mic: false }, { tag: "talking", mic: true } ]
    }
    function test_audio_panel(data) {
        benchControl.resetFake("TalkControlPlugin")
        TalkControlPlugin.audioInDevAvailable = data.mic
        var w = createTemporaryObject(audioComponent, tc)
        w.open("S_2/C_7", 0, null)
        w.switchToCamera("S_2/C_7", true)
        var p = w.micControlPanel
        if (data.mic) {
            mouseClick(p.talkButton)
            TalkControlPlugin.emitNow("startTalkResponse", true)
        }
        compare(p.state, data.tag)
        benchControl.waitForFrame(w.contentItem)
        var img = grabImage(w.contentItem)
        img.save(benchControl.screenshotPath("audio_panel_" + data.tag))
        compare(img.width, 298)
        compare(img.height, 182)
        close(channels(img.pixel(3, 178)), hex("#1b1c1f"), "panel")
        close(channels(img.pixel(294, 100)), hex("#1b1c1f"), "panel right")
        var b = p.talkButton
        close(at(img, b, 6, b.height / 2), data.mic ? hex("#1f6a99") : [0x1b + Math.round((0x2b - 0x1b) * 0.4), 0x1c + Math.round((0x30 - 0x1c) * 0.4), 0x1f + Math.round((0x33 - 0x1f) * 0.4)],
              "talk button")
        compare(findChild(p, "micStateText").text, data.mic ? "Talking" : "Microphone is undetected")
        w.close()
    }
}
