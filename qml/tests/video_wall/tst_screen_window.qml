import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/ScreenWindow"
import "qrc:/Kesl2/MainTab"
import KExtension.Core 1.0
import "VideoWall.js" as VW

// A video-wall screen's window: the sliding toolbar and its features, and the settings window.
TestCase {
    id: tc
    name: "MatrixScreenWindow"
    width: 200
    height: 100
    visible: true
    when: windowShown

    property var win: null

    QtObject {
        id: fakePanel
        property int autoLogouts: 0
        property var matrixLogic: ({ screenCurrentContents: [] })
        function autoLogout() { ++autoLogouts }
        function switchLayout() {}
    }
    Component {
        id: windowComponent
        MatrixScreenWindow { x: 400; y: 0; width: 400; height: 300; screenIdx: 1; mainPanel: fakePanel }
    }
    Component {
        id: mainWindowComponent
        Window {
            property int confirms: 0
            function closeWithConfirm() { ++confirms }
        }
    }
    Item { id: elsewhere; focus: false; width: 10; height: 10 }
    KDirectory { id: kdir }

    function initTestCase() {
        verify(benchControl.registerResource(applicationDirPath + "/../bin/Senvarro.rcc"))
    }
    function init() {
        ScreenInfoPlugin.screenInfo = VW.three
        AutoStartupPlugin.returns = {}
        AutoStartupPlugin.clearCalls()
        AutoStartupPlugin.isSet = false
        fakePanel.autoLogouts = 0
        verify(benchControl.usePreferences(""))
        framework.set("username", "operator")
        win = createTemporaryObject(windowComponent, null)
        win.show()
        benchControl.waitForFrame(win.contentItem)
    }
    function cleanup() {
        benchControl.usePreferences("")
        if (win && win.settingWindow)
            win.settingWindow.close()
        win = null
    }

    function test_toolbar_slides_in_from_the_strip() {
        var bar = win.toolbar
        compare(bar.height, 40)
        compare(bar.y, -40)
        win.requestActivate()
        tryVerify(function () { return win.active })
        mouseMove(win.contentItem, 100, 2)
        tryCompare(bar, "y", 0, 5000)
        // y reaches 0 on the slide's last step, before the slide counts as ended: a leave
        // before then is (rightly) ignored
        tryVerify(function () { return win.toolbarShown }, 5000)
        verify(bar.activeFocus)
        // leaving the toolbar with no menu open slides it out. A leave while the bar slides in is ignored, and
        // on a loaded machine a hover replayed at the strip can start the (zero-length) slide in once more
        // just before the leave: the pointer leaves again whenever the bar stands shown.
        tryVerify(function () {
            if (win.toolbarShown) {
                mouseMove(win.contentItem, 100, 20)
                mouseMove(win.contentItem, 100, 200)
            }
            return bar.y < 0
        }, 5000)
        tryCompare(bar, "y", -40, 5000)
    }

    // A function button takes the hover from the bar around it; the pointer leaving the bar through
    // it still slides the bar out.
    function test_toolbar_slides_out_when_the_pointer_leaves_through_a_button() {
        var bar = shownBar()
        tryVerify(function () { return findChild(bar, "matrixFeature_help") }, 5000)
        var help = findChild(bar, "matrixFeature_help")
        tryVerify(function () { return win.toolbarShown }, 5000)
        var p = help.mapToItem(win.contentItem, help.width / 2, help.height / 2)
        mouseMove(win.contentItem, p.x, p.y)
        tryCompare(help, "color", "#3a3f44")
        mouseMove(win.contentItem, p.x, 200)
        tryCompare(bar, "y", -40, 5000)
    }

    function test_toolbar_slides_out_on_focus_loss_unless_a_menu_is_open() {
        var bar = win.toolbar
        win.requestActivate()
        tryVerify(function () { return win.active })
        win.slideIn()
        tryCompare(bar, "y", 0, 5000)
        bar.menuOpened = true
        bar.pointerLeft()
        wait(250)
        compare(bar.y, 0)
        bar.menuOpened = false
        win.contentArea.forceActiveFocus()
        tryCompare(bar, "y", -40, 5000)
    }

    function keys(bar) { return bar.logic.features.map(function (f) { return f.key }) }
    function minedAfter(bar, n) {
        tryVerify(function () { return bar.logic.minedCount > n }, 5000)
    }
    // The toolbar shown, so that its buttons take clicks.
    function shownBar() {
        var bar = win.toolbar
        win.requestActivate()
        tryVerify(function () { return win.active })
        win.slideIn()
        tryCompare(bar, "y", 0, 1000)
        return bar
    }
    function preferencesWith(tag, toolbar) {
        var base = JSON.parse(benchControl.readTextFile(benchControl.importDir() + "/KExtension/Preferences/preferences.json"))
        for (var k in toolbar)
            base.toolbar[k] = toolbar[k]
        var file = kdir.tempPath() + "/tst_screen_window_" + tag + ".json"
        verify(benchControl.writeTextFile(file, [JSON.stringify(base)]))
        verify(benchControl.usePreferences(file))
    }

    // Only the video-wall client's features, in the toolbar's order, as buttons of the row.
    function test_features_are_the_video_wall_clients() {
        var bar = win.toolbar
        tryVerify(function () { return bar.logic.minedCount >= 1 }, 5000)
        compare(keys(bar), ["setting", "help", "logout"])
        compare(bar.logic.features.map(function (f) { return f.text }), ["Settings", "Help", "Log out (operator)"])
        var row = findChild(bar, "matrixFunctionButtons")
        verify(row)
        tryVerify(function () {
            return ["setting", "help", "logout"].every(function (k) { return findChild(row, "matrixFeature_" + k) })
        })
        // features of the full client only stay out
        var fullOnly = ["about", "fullScreen", "Dashboard", "E-Map"]
        for (var i = 0; i < fullOnly.length; ++i)
            verify(!findChild(row, "matrixFeature_" + fullOnly[i]), fullOnly[i])
        var shown = 0
        for (var c = 0; c < row.children.length; ++c)
            if (String(row.children[c].objectName).indexOf("matrixFeature_") === 0)
                ++shown
        compare(shown, 3)
        verify(!findChild(bar, "matrixWindowButton_maximize"))
        verify(findChild(bar, "matrixWindowButton_close"))
    }

    function test_features_reload_each_time_the_window_shows() {
        var bar = win.toolbar
        tryVerify(function () { return bar.logic.minedCount >= 1 }, 5000)
        var n = bar.logic.reloadCount
        verify(n >= 1)
        // a feature the preferences no longer equip is gone once the window shows again
        preferencesWith("nohelp", { help: false })
        var m = bar.logic.minedCount
        win.close()
        win.show()
        compare(bar.logic.reloadCount, n + 1)
        minedAfter(bar, m)
        compare(keys(bar), ["setting", "logout"])
        tryVerify(function () { return !findChild(bar, "matrixFeature_help") })
        benchControl.usePreferences("")
        m = bar.logic.minedCount
        win.close()
        win.show()
        compare(bar.logic.reloadCount, n + 2)
        minedAfter(bar, m)
        compare(keys(bar), ["setting", "help", "logout"])
        // hidden, nothing is mined
        win.close()
        compare(bar.logic.reloadCount, n + 2)
    }

    function test_settings_button_opens_the_settings_window() {
        var bar = shownBar()
        tryVerify(function () { return findChild(bar, "matrixFeature_setting") }, 5000)
        var button = findChild(bar, "matrixFeature_setting")
        mouseClick(button)
        verify(win.settingWindow)
        var s = win.settingWindow
        // a second click keeps the one window
        bar.appendTabView(MainTabType.setting)
        compare(win.settingWindow, s)
        // other tab kinds open nothing on a screen window
        s.close()
        tryVerify(function () { return win.settingWindow === null })
        bar.appendTabView(MainTabType.live)
        compare(win.settingWindow, null)
        compare(bar.triggerFeature("about"), false)
    }

    function test_logout_button_signs_out() {
        var bar = shownBar()
        tryVerify(function () { return findChild(bar, "matrixFeature_logout") }, 5000)
        mouseClick(findChild(bar, "matrixFeature_logout"))
        compare(fakePanel.autoLogouts, 1)
        var main = createTemporaryObject(mainWindowComponent, null)
        var saved = ApplicationInfo.appWindow
        ApplicationInfo.appWindow = main
        bar.closeWindow()
        ApplicationInfo.appWindow = saved
        compare(main.confirms, 1)
    }

    // counting: the tests' counting panels in place of the bundle's (see VideoWall.js).
    function openSettings(counting) {
        var s = win.openSettingWindow()
        verify(s)
        tryVerify(function () { return s.preference.panels.length === 5 })
        if (counting) {
            VW.useCountingPanels(s.preference)
            tryVerify(function () {
                var l = s.preference.panels
                return l.length === 5 && l.filter(function (p) { return p.applyCount !== undefined }).length === 4
            })
        }
        return s
    }

    function test_settings_window_geometry_and_contents() {
        var s = openSettings()
        compare(Qt.rect(s.x, s.y, s.width, s.height), Qt.rect(420, 20, 360, 260))
        compare(s.modality, Qt.WindowModal)
        compare(s.preference.panels.map(function (p) { return p.title }),
                ["Language", "Export and snapshot", "On startup", "Streaming connection", "Image resampling"])
        compare(findChild(s.contentItem, "matrixSettingList").count, 1)
        var destroyed = createTemporaryObject(spyComponent, tc, { target: s, signalName: "closing" })
        s.close()
        compare(destroyed.count, 1)
        tryVerify(function () { return win.settingWindow === null })
    }
    Component { id: spyComponent; SignalSpy {} }

    function test_apply_enabled_data() {
        return [
            { tag: "clean", exportPath: "/tmp/export", dirty: false, enabled: false },
            { tag: "dirty", exportPath: "/tmp/export", dirty: true, enabled: true },
            { tag: "dirty without export location", exportPath: "", dirty: true, enabled: false }
        ]
    }
    function test_apply_enabled(row) {
        var p = openSettings().preference
        p.exportPanel.exportPath = row.exportPath
        p.panelNamed("streamingConnectionPanel").hasDirty = row.dirty
        compare(p.applyEnabled, row.enabled)
        compare(p.cancelEnabled, row.enabled)
    }

    function test_apply_data() {
        return [
            { tag: "all succeed", fail: [], tip: "" },
            { tag: "one fails", fail: ["streamingConnectionPanel"], tip: "Failed to apply Streaming connection" },
            { tag: "two fail", fail: ["languagePanel", "imageResamplingPanel"], tip: "Failed to apply Language,Image resampling" }
        ]
    }
    function test_apply(row) {
        var p = openSettings(true).preference
        p.panelNamed("imageResamplingPanel").hasDirty = true
        row.fail.forEach(function (n) { p.panelNamed(n).applyResult = false })
        verify(p.apply())
        verify(p.busy)
        tryCompare(p, "busy", false)
        compare(p.tipText, row.tip)
        compare(findChild(p, "preferenceTip").visible, row.tip !== "")
        var ok = row.fail.length === 0
        compare(p.languagePanel.messageCount, ok ? 1 : 0)
        compare(findChild(p, "preferenceSuccessEffect").running, ok)
        compare(p.exportPanel.checkCount, 1)
        // Cancel reloads every panel and clears the tip
        p.panelNamed("imageResamplingPanel").hasDirty = true
        p.reload()
        compare(p.tipText, "")
        verify(p.panels.every(function (x) { return x.objectName === "matrixStartupSetupPanel" || x.reloadCount >= 1 }))
    }

    // The bundle is not installed: its stand-in panels save nothing, and say so instead of reporting
    // a save. The unsaved changes stay marked; the language note is not shown.
    function test_bundle_standin_saves_nothing() {
        var p = openSettings().preference
        p.panelNamed("imageResamplingPanel").hasDirty = true
        benchControl.clearConsole()
        verify(p.apply())
        tryCompare(p, "busy", false)
        compare(p.tipText, "Failed to apply Language,Export and snapshot,Streaming connection,Image resampling")
        verify(p.panelNamed("imageResamplingPanel").hasDirty)
        verify(!findChild(p.languagePanel, "languageRestartNote").visible)
        compare(benchControl.consoleMessages().filter(function (m) {
            return m.indexOf("settings bundle stand-in: ") >= 0 && m.indexOf("not saved, the settings bundle is not installed") >= 0
        }).length, 4)
    }

    function test_startup_box_data() {
        return [
            { tag: "set, untick", isSet: true, toggle: true, calls: ["remove"] },
            { tag: "unset, tick", isSet: false, toggle: true, calls: ["add"] },
            { tag: "unchanged", isSet: true, toggle: false, calls: [] }
        ]
    }
    function test_startup_box(row) {
        AutoStartupPlugin.isSet = row.isSet
        var p = openSettings().preference
        var box = p.panelNamed("matrixStartupSetupPanel")
        compare(box.checked, row.isSet)
        if (row.toggle)
            box.checked = !box.checked
        p.panelNamed("languagePanel").hasDirty = true
        verify(p.apply())
        tryCompare(p, "busy", false)
        compare(AutoStartupPlugin.recordedCalls().map(function (c) { return c.name }), row.calls)
        verify(!box.hasDirty)
    }
}
