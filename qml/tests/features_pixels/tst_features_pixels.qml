import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/Toolbar"
import "qrc:/Kesl2/Toolbar/Features"
import "qrc:/Kesl2/Common/UserPermission"
import "qrc:/Kesl2/Setting"
import "qrc:/Kesl2/MainTab/TabContent/LauncherView"
import "qrc:/Kesl2/MainTab/TabContent/ConfigurationView"

// Screenshots of the toolbar's function buttons with a group list open, the about panel, the
// launcher and the settings tab, with sizes measured on the pictures.
TestCase {
    id: tc
    name: "FeaturesPixels"
    width: 1280
    height: 860
    visible: true
    when: windowShown

    Rectangle { anchors.fill: parent; color: "#1e2124" }
    Component { id: minerComponent; FeatureMiner {} }
    Component { id: buttonsComponent; FunctionButtons { x: 600; y: 10 } }
    Component { id: launcherComponent; LauncherView { width: 1280; height: 860 } }
    Component { id: configComponent; ConfigurationView { width: 1280; height: 860 } }
    Component { id: spyComponent; SignalSpy {} }
    SignalSpy { id: launcherMined; target: LauncherAppMiner; signalName: "finishMining" }

    readonly property var k: UserPermission.key

    function initTestCase() {
        // the harness registers the settings-pages bundle at set-up
        verify(benchControl.senvarroRegistered)
        benchControl.usePreferences("")
    }
    function shot(name) {
        var image = grabImage(tc.Window.contentItem)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function rgb(c) { return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)] }
    function near(c, e, step) {
        var a = rgb(c)
        return Math.abs(a[0] - e[0]) <= step && Math.abs(a[1] - e[1]) <= step && Math.abs(a[2] - e[2]) <= step
    }
    // The length of the run of colour `e` through (x, y) in the window's picture, along x or y.
    function run(image, x, y, e, vertical) {
        var n = 0
        var i
        for (i = 0; ; ++i) {
            var px = vertical ? x : x + i, py = vertical ? y + i : y
            if (px >= image.width || py >= image.height || !near(image.pixel(px, py), e, 3))
                break
            ++n
        }
        for (i = 1; ; ++i) {
            px = vertical ? x : x - i; py = vertical ? y - i : y
            if (px < 0 || py < 0 || !near(image.pixel(px, py), e, 3))
                break
            ++n
        }
        return n
    }
    function at(item, x, y) { var p = item.mapToItem(null, x, y); return [Math.round(p.x), Math.round(p.y)] }

    function test_toolbar_group_list_and_about() {
        var m = createTemporaryObject(minerComponent, tc)
        var s = createTemporaryObject(spyComponent, tc, { target: m, signalName: "done" })
        s.wait(5000)
        var row = createTemporaryObject(buttonsComponent, tc)
        row.addGroupButtons(m.toolbarGroup, m.toolbarBtns)
        waitForItemPolished(row)
        var settings = row.placedButtons[2]
        mouseClick(settings, 20, 20)
        var list = settings.selectionList
        tryVerify(function () { return list.opened })
        waitForItemPolished(list.contentItem)
        var first = findChild(list.contentItem, "groupItem_Settings")
        mouseMove(first, 100, 20)
        tryVerify(function () { return first.hovered })
        benchControl.waitForFrame(tc)
        var image = shot("toolbar_settings_group_list")
        // the hovered item's cover, measured down its left edge (left of the tip)
        var p = at(first, 4, 20)
        compare(run(image, p[0], p[1], [0x3a, 0x78, 0xb0], true), 40)
        // the list is 240 wide
        var bg = at(list.contentItem, 120, list.contentItem.height - 5)
        compare(run(image, bg[0], bg[1], [0x2a, 0x2d, 0x31], false), 238)
        list.close()

        var about = m.profiles.filter(function (x) { return x.toolbar && x.toolbar.type === ToolbarBtnType.about })[0]
        // what its button does: the panel is made on its first opening
        about.toolbar.action(null)
        tryVerify(function () { return about.panel && about.panel.opened })
        benchControl.waitForFrame(tc)
        image = shot("about_panel")
        var c = at(about.panel.contentItem, 2, 2)
        verify(near(image.pixel(c[0], c[1]), [0x2a, 0x2d, 0x31], 3), "about panel background")
        about.panel.close()
        tryVerify(function () { return !about.panel.visible })
    }

    function test_launcher() {
        UserManagementPlugin.permissionList = [k.live, k.playback, k.alarmOperation, k.logOperation, k.eMapOperation,
                                               k.deviceSettings, k.alarmSettings, k.eMapSettings, k.userSettings,
                                               k.smtpSettings]
        launcherMined.clear()
        LauncherAppMiner.reload()
        launcherMined.wait(5000)
        var view = createTemporaryObject(launcherComponent, tc)
        waitForItemPolished(view.blocks)
        var tile = findChild(view, "launcherApp_Playback")
        mouseMove(tile, 90, 140)
        tryVerify(function () { return tile.hovered })
        benchControl.waitForFrame(tc)
        var image = shot("launcher")
        // the hover cover: half of #3a78b0 over the view's #232629
        var cover = [0x2f, 0x4f, 0x6d]
        var p = at(tile, 90, 140)
        compare(run(image, p[0], p[1], cover, false), 180)
        p = at(tile, 4, 75)
        compare(run(image, p[0], p[1], cover, true), 150)
    }

    function test_settings_overview_and_frame() {
        UserManagementPlugin.permissionList = [k.deviceSettings, k.alarmSettings, k.userSettings, k.smtpSettings]
        var v = createTemporaryObject(configComponent, tc)
        var s = createTemporaryObject(spyComponent, tc, { target: v.miner, signalName: "finishMining" })
        if (!v.miner.mined)
            s.wait(5000)
        waitForItemPolished(v.overview)
        benchControl.waitForFrame(tc)
        var image = shot("settings_overview")
        var block = findChild(v, "configCategory_Device")
        verify(block.visible)
        v.openConfigViewDirectly(SettingType.category.device, "POS")
        verify(v.frame.opened)
        waitForItemPolished(findChild(v, "configPageList"))
        verify(benchControl.drawNow(tc), "a frame drawn")
        image = shot("settings_page_frame")
        var loader = findChild(v, "configPageLoader")
        var c = at(loader, loader.width / 2, 5)
        verify(near(image.pixel(c[0], c[1]), [0x2e, 0x32, 0x36], 3), "stub page")
        // the page of the settings bundle this build lacks says so plainly
        var message = findChild(loader, "bundlePageMessage")
        compare(message.text, "This settings page belongs to the settings bundle, which this build does not include.")
        verify(message.visible && message.width > 0 && message.paintedWidth <= message.width)
        var marked = findChild(v, "configListItem_POS")
        c = at(marked, 190, 19)
        verify(near(image.pixel(c[0], c[1]), [0x1c, 0x8c, 0xd4], 3), "open page marked in the list")
        compare(run(image, c[0], c[1], [0x1c, 0x8c, 0xd4], true), 38)
    }
}
