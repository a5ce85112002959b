import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/Common/UserPermission"
import "qrc:/Kesl2/Setting"
import "qrc:/Kesl2/MainTab/TabContent/ConfigurationView"

// The settings tab: opening pages of the bundle (directly too), unsaved-change checks, the frame's
// page list and the overview's blocks.
TestCase {
    id: tc
    name: "ConfigurationView"
    width: 1200
    height: 800
    visible: true
    when: windowShown

    Component {
        id: viewComponent
        ConfigurationView { width: 1200; height: 800 }
    }
    Component { id: spyComponent; SignalSpy {} }

    readonly property var k: UserPermission.key
    readonly property var allSettings: [k.deviceSettings, k.didoSettings, k.dataBrennixSettings, k.alarmSettings,
                                        k.eMapSettings, k.recordingOptionsSettings, k.backupSettings,
                                        k.failoverSettings, k.localDBSettings, k.smtpSettings, k.matrixSettings,
                                        k.userSettings]

    function initTestCase() {
        // the harness registers the settings-pages bundle at set-up
        verify(benchControl.senvarroRegistered)
    }
    function init() {
        benchControl.usePreferences("")
        UserManagementPlugin.permissionList = allSettings
        ServerInfoPlugin.serverVersion = 2
        ServerInfoPlugin.isTakenOver = false
        framework.clearRecords()
    }

    function makeView() {
        var v = createTemporaryObject(viewComponent, tc)
        var s = createTemporaryObject(spyComponent, tc, { target: v.miner, signalName: "finishMining" })
        if (!v.miner.mined)
            s.wait(5000)
        return v
    }
    // The bundle document the frame shows, relative to the bundle.
    function doc(v) {
        return String(findChild(v, "configPageLoader").source).replace("qrc:/QMLPlugins/Senvarro/QML/", "")
    }
    function mgtsOf(v, categoryType) {
        return v.miner.categories.filter(function (c) { return c.categoryTypeRole === categoryType })[0].mgtsRole
    }

    function test_open_directly() {
        var v = createTemporaryObject(viewComponent, tc)
        var ready = createTemporaryObject(spyComponent, tc, { target: v, signalName: "configContentReady" })
        // before the first mining: waits for it
        v.openConfigViewDirectly(SettingType.category.device, "SiteManagement")
        ready.wait(5000)
        var page = ready.signalArguments[0][0]
        verify(page)
        compare(doc(v), "SiteManagement/SiteManagement.qml")
        verify(v.frame.opened)
        compare(page.rootPanel, v)
        compare(findChild(v, "configTitle").text, "Device management")
    }

    function test_open_directly_without_right() {
        UserManagementPlugin.permissionList = allSettings.filter(function (p) { return p !== k.deviceSettings })
        var v = makeView()
        var ready = createTemporaryObject(spyComponent, tc, { target: v, signalName: "configContentReady" })
        v.openConfigViewDirectly(SettingType.category.device, "SiteManagement")
        compare(ready.count, 1)
        compare(ready.signalArguments[0][0], null)
        verify(!v.frame.opened)
    }

    function test_back_asks_dirty_page() {
        var v = makeView()
        v.openConfigViewDirectly(SettingType.category.device, "SiteManagement")
        var page = v.frame.page
        verify(!v.hasDirty)
        page.hasDirty = true
        verify(v.hasDirty)
        page.dirtyAnswer = "hold"
        mouseClick(findChild(v, "configBackButton"), 5, 5)
        compare(page.dirtyChecks, 1)
        verify(v.frame.opened)
        page.continueHeld()
        verify(!v.frame.opened)
        verify(!v.hasDirty)
    }

    function test_open_other_page_checks_first() {
        var v = makeView()
        var mgts = mgtsOf(v, SettingType.category.device)
        v.openPage(mgts, 0)
        var first = v.frame.page
        compare(doc(v), "CameraManagement/CameraManagement.qml")
        first.dirtyAnswer = "hold"
        waitForItemPolished(findChild(v, "configPageList"))
        var item = findChild(v, "configListItem_POS")
        mouseClick(item, 10, 10)
        compare(first.dirtyChecks, 1)
        compare(v.frame.page, first)
        first.continueHeld()
        compare(doc(v), "POS/POS.qml")
    }

    function test_close_signal_reloads_page() {
        var v = makeView()
        v.openConfigViewDirectly(SettingType.category.system, "Preferences")
        var page = v.frame.page
        page.hasDirty = true
        page.close()
        verify(v.frame.page !== page)
        verify(!v.frame.page.hasDirty)
        var again = v.frame.page
        again.hasDirty = true
        v.forceRefreshCurrentConfigPanel()
        verify(v.frame.page !== again)
        verify(!v.hasDirty)
    }

    function test_excessive_index() {
        var v = makeView()
        var mgts = mgtsOf(v, SettingType.category.device)
        v.frame.open(40, mgts, false)
        verify(!v.frame.opened)
        var logs = framework.logs.filter(function (l) { return l.module === "Configuration Panel" })
        compare(logs.length, 1)
        verify(logs[0].text.indexOf("open index:") === 0 && logs[0].text.indexOf(" is excessive setting list count:") > 0, logs[0].text)
    }

    function test_page_list_data() {
        return [ { tag: "device: six pages", category: SettingType.category.device, folder: "POS", list: true },
                 { tag: "matrix: one page", category: SettingType.category.matrix, folder: "MatrixManagement", list: false } ]
    }
    function test_page_list(data) {
        var v = makeView()
        v.openConfigViewDirectly(data.category, data.folder)
        compare(findChild(v, "configPageList").visible, data.list)
        compare(findChild(v, "configPageLoader").x, data.list ? 200 : 0)
    }

    function test_overview_blocks() {
        var v = makeView()
        var overview = v.overview
        compare(overview.width, 960)
        compare(v.blockWidth, Math.max(960 / 6, Screen.width * 0.05))
        var block = findChild(v, "configCategory_Device")
        compare(block.width, v.blockWidth)
        waitForItemPolished(block)
        var pos = findChild(block, "configPageButton_POS")
        compare(pos.height, 38)
        mouseClick(pos, 5, 5)
        verify(v.frame.opened)
        compare(doc(v), "POS/POS.qml")
    }
}
