import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/ScreenWindow"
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

    function initTestCase() {
        verify(benchControl.registerResource(applicationDirPath + "/../bin/Senvarro.rcc"))
    }
    function init() {
        ScreenInfoPlugin.screenInfo = VW.three
        AutoStartupPlugin.returns = {}
        AutoStartupPlugin.clearCalls()
        AutoStartupPlugin.isSet = false
        fakePanel.autoLogouts = 0
        win = createTemporaryObject(windowComponent, null)
        win.show()
        waitForRendering(win.contentItem)
    }
    function cleanup() {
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
        tryCompare(bar, "y", 0, 1000)
        verify(bar.activeFocus)
        // leaving the toolbar with no menu open slides it out
        mouseMove(win.contentItem, 100, 20)
        mouseMove(win.contentItem, 100, 200)
        tryCompare(bar, "y", -40, 1000)
    }

    function test_toolbar_slides_out_on_focus_loss_unless_a_menu_is_open() {
        var bar = win.toolbar
        win.requestActivate()
        tryVerify(function () { return win.active })
        win.slideIn()
        tryCompare(bar, "y", 0, 1000)
        bar.menuOpened = true
        bar.pointerLeft()
        wait(250)
        compare(bar.y, 0)
        bar.menuOpened = false
        win.contentArea.forceActiveFocus()
        tryCompare(bar, "y", -40, 1000)
    }

    function test_features_reload_each_time_the_window_shows() {
        var bar = win.toolbar
        var n = bar.logic.reloadCount
        verify(n >= 1)
        compare(bar.logic.features.map(function (f) { return f.key }), ["setting", "help", "logout"])
        verify(!findChild(bar, "matrixWindowButton_maximize"))
        verify(findChild(bar, "matrixWindowButton_close"))
        win.close()
        win.show()
        compare(bar.logic.reloadCount, n + 1)
    }

    function test_toolbar_features_act() {
        var bar = win.toolbar
        bar.triggerFeature("logout")
        compare(fakePanel.autoLogouts, 1)
        var main = createTemporaryObject(mainWindowComponent, null)
        var saved = ApplicationInfo.appWindow
        ApplicationInfo.appWindow = main
        bar.closeWindow()
        ApplicationInfo.appWindow = saved
        compare(main.confirms, 1)
        bar.triggerFeature("setting")
        verify(win.settingWindow)
    }

    function openSettings() {
        var s = win.openSettingWindow()
        verify(s)
        tryVerify(function () { return s.preference.panels.length === 5 })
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
        var p = openSettings().preference
        p.panelNamed("imageResamplingPanel").hasDirty = true
        row.fail.forEach(function (n) { p.panelNamed(n).tst_applyResult = false })
        verify(p.apply())
        verify(p.busy)
        tryCompare(p, "busy", false)
        compare(p.tipText, row.tip)
        compare(findChild(p, "preferenceTip").visible, row.tip !== "")
        var ok = row.fail.length === 0
        compare(p.languagePanel.tst_messageCount, ok ? 1 : 0)
        compare(findChild(p, "preferenceSuccessEffect").running, ok)
        compare(p.exportPanel.tst_checkCount, 1)
        // Cancel reloads every panel and clears the tip
        p.panelNamed("imageResamplingPanel").hasDirty = true
        p.reload()
        compare(p.tipText, "")
        verify(p.panels.every(function (x) { return x.objectName === "matrixStartupSetupPanel" || x.tst_reloadCount >= 1 }))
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
