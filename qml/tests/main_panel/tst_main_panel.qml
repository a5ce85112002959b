import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/ScreenWindow"
import "qrc:/QMLPlugins/Senvarro/QML"
import "../tabs_screens/Screens.js" as Screens
import "MainPanelFixture.js" as Fx

// The main panel: signing in and out, closing with work, the set-up wizard and database-path
// boxes, placing content, full-screen view and the GPS of local databases.
TestCase {
    id: tc
    name: "MainPanel"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    readonly property var tt: Fx.T
    readonly property var pp: Fx.P

    property var panel: null
    property var win: null

    Component {
        id: windowComponent
        Window { width: 1000; height: 700; visible: true }
    }
    Component { id: spyComponent; SignalSpy {} }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function makePanel(screens) {
        ScreenInfoPlugin.screenInfo = screens === undefined ? Screens.one : screens
        win = createTemporaryObject(windowComponent, tc)
        var c = Qt.createComponent("qrc:///Kesl2/MainPanel.qml")
        compare(c.status, Component.Ready, c.errorString())
        panel = c.createObject(win.contentItem, { width: 1000, height: 700, mainWindow: win })
        verify(panel !== null)
        panel.toolbar.tabView.removeDuration = 0
        panel.toolbar.tabView.mainWinScreenIdx = 0
        panel.warningMessageBox.slideDuration = 0
        panel.warningMessageBox.hostWindow = win
        return panel
    }
    function signIn() {
        panel.logout = false
        tryVerify(function () { return panel.toolbar.featuresMined }, 5000)
        verify(panel.componentReady)
        verify(panel.visible)
    }
    function typesOf() {
        var tv = panel.toolbar.tabView
        var l = []
        for (var i = 0; i < tv.tabCount; ++i)
            l.push(tv.getTabInfo(tv.getTabUid(i)).type)
        return l
    }
    function firstView() { return panel.toolbar.tabViewRecords[0].panelObj }
    function stops() { return framework.calls.filter(function (c) { return c.name === "stopMessenger" }).length }
    function logged(text) {
        return framework.logs.some(function (l) { return String(l.text).indexOf(text) >= 0 })
    }

    function init() {
        benchControl.usePreferences("")
        benchControl.resetFake("TopologyMgtPlugin")
        benchControl.resetFake("ServerInfoPlugin")
        benchControl.resetFake("ClientSettingsPlugin")
        benchControl.resetFake("MotionPostSearchPlugin")
        benchControl.resetFake("StandalonePlayerPlugin")
        benchControl.resetFake("GPSManagerPlugin")
        benchControl.resetFake("ExportMediaPlugin")
        benchControl.resetFake("ViewManagerPlugin")
        benchControl.resetFake("ScreenInfoPlugin")
        UserManagementPlugin.permissionList = Fx.all
        framework.clearRecords()
        framework.set("host", "192.0.2.1")
        FullScreenViewModel.setFullScreen(false)
    }
    function cleanup() {
        StartupSetting.table = {}
        FullScreenViewModel.setFullScreen(false)
        if (panel) {
            panel.warningMessageBox.visible = false
            panel.destroy()
        }
        panel = null
        var wins = ScreenWindowControl.screenWindows
        for (var i = 0; i < wins.length; ++i)
            if (wins[i])
                wins[i].destroy()
        ScreenWindowControl.screenWindows = []
        framework.set("isStandalone", false)
        framework.set("loginByKeyscan", false)
        framework.set("host", "")
    }

    // ---- shared models ---------------------------------------------------------------------------

    function test_models_are_fetched_once() {
        var models = benchControl.loadTopology("topology")
        makePanel()
        compare(panel.mdCamInfoModel, models.camera)
        compare(panel.mdStdTopologyModel, models.standardTopology)
        compare(panel.mdLogicalTree, models.logicalTree)
        compare(panel.mdPosInfo, null)
        compare(TopologyMgtPlugin.callsOf("getCameraModel").length, 1)
        compare(TopologyMgtPlugin.callsOf("getFailoverTopologyModel")[0].args[0], panel)
        signIn()
        panel.logout = true
        panel.logout = false
        compare(TopologyMgtPlugin.callsOf("getCameraModel").length, 1)
        compare(panel.objectName, "kesl2MainPanel")
    }

    // ---- signing in --------------------------------------------------------------------------------

    function test_sign_in_keyscan() {
        framework.set("loginByKeyscan", true)
        framework.set("operationMode", "live")
        framework.set("cameraId", "C_1")
        makePanel()
        signIn()
        compare(typesOf(), [tt.live])
        // the camera alone, live, without the tab's bars
        var v = firstView()
        compare(v.videoPanel.layout.cellRect, [[0, 0, 1, 1]])
        compare(v.videoPanel.getAllViewCells()[0].nodeID, "C_1")
        verify(v.videoPanel.getAllViewCells()[0].isLive)
        verify(!v.toolbarVisible)
        verify(!v.controlPanelVisible)
        framework.set("operationMode", "")
        framework.set("cameraId", "")
    }

    function test_sign_in_standalone() {
        framework.set("isStandalone", true)
        framework.set("standaloneIniPath", "/tmp/standalone.ini")
        makePanel()
        signIn()
        compare(typesOf(), [tt.live])
        compare(TopologyMgtPlugin.callsOf("addLogicalTreeDefaultRootNode").length, 1)
        compare(StandalonePlayerPlugin.callsOf("setStandaloneIniPath")[0].args, ["/tmp/standalone.ini"])
        verify(firstView().isPlaybackOnly)
        framework.set("standaloneIniPath", "")
    }

    function freshTopology(children) {
        return modelFixture.build({ kind: "topology", items: [
            { idRole: "R", dataRole: { idRole: "R", nodeTypeRole: 1 }, children: { kind: "topology", items: children } }] })
    }

    function test_first_time_set_up_data() {
        var folder = [{ idRole: "F", dataRole: { idRole: "F", nodeTypeRole: 3 } }]
        var cam = [{ idRole: "C", dataRole: { idRole: "C", nodeTypeRole: 0 } }]
        var st = [{ idRole: "S", dataRole: { idRole: "S", nodeTypeRole: 1 } }]
        return [
            { tag: "fresh, no database path", children: folder, dbPath: "", wizard: true, dbDialog: true },
            { tag: "fresh with a database path", children: [], dbPath: "/data", wizard: true, dbDialog: false },
            { tag: "a camera under the root", children: cam, dbPath: "", wizard: false, dbDialog: false },
            { tag: "a station under the root", children: st, dbPath: "", wizard: false, dbDialog: false },
            { tag: "redundant server", children: [], dbPath: "", version: 6, wizard: false, dbDialog: false },
            { tag: "no recording-options permission", children: [], dbPath: "",
              perms: [pp.live, pp.deviceSettings], wizard: false, dbDialog: false },
            { tag: "auto set-up off", children: [], dbPath: "", prefs: { "feature.autoSetup.enabled": false },
              wizard: false, dbDialog: false },
        ]
    }
    function test_first_time_set_up(row) {
        if (row.prefs)
            benchControl.usePreferences(Fx.preferencesWith(benchControl,
                Qt.resolvedUrl("../../../platform/qml/modules/KExtension/Preferences/preferences.json"), row.prefs, "setup"))
        if (row.perms)
            UserManagementPlugin.permissionList = row.perms
        TopologyMgtPlugin.returns = { getStandardTopologyModel: freshTopology(row.children) }
        ServerInfoPlugin.databasePath = row.dbPath
        ServerInfoPlugin.serverVersion = row.version === undefined ? 2 : row.version
        makePanel()
        signIn()
        compare(panel.autoSetup.visible, row.wizard)
        compare(panel.databasePathSetting.visible, row.dbDialog)
        // the default tab opens either way
        compare(typesOf().length, 1)
    }

    function test_sign_in_opens_the_servers_start_up_tabs() {
        framework.set("host", "10.1.2.3")
        // The settings bundle's start-up tabs of this server (its stand-in knows no server by itself).
        StartupSetting.table = {
            "10.1.2.3": { enabled: true, rules: [{ idRole: "V_1", typeRole: "0", operationRole: "0" },
                                                 { idRole: "M_1", typeRole: "3", operationRole: "0" }] },
            "10.1.2.4": { enabled: false, rules: [{ idRole: "M_1", typeRole: "3", operationRole: "0" }] }
        }
        ViewManagerPlugin.returns = { getViewModel: modelFixture.build({ kind: "view", items: [
            { idRole: "V_1", nameRole: "Entrance",
              dataRole: { layoutType: { cellnumber: 2, cellRect: [[0, 0, 0.5, 1], [0.5, 0, 0.5, 1]] }, cellsInfo: [] } }] }) }
        makePanel()
        signIn()
        compare(typesOf(), [tt.live])
        compare(firstView().appliedViewId, "V_1")
        compare(firstView().videoPanel.layout.cellRect, [[0, 0, 0.5, 1], [0.5, 0, 0.5, 1]])
    }

    function test_sign_in_and_out_block_the_screen_windows() {
        makePanel(Screens.two)
        ScreenWindowControl.createTabScreenWindow(1)
        var w = ScreenWindowControl.screenWindows[1]
        w.show()
        w.showBlockingEffect()
        signIn()
        verify(!w.blockingShown)
        panel.logout = true
        verify(w.blockingShown)
        verify(!panel.componentReady)
        verify(!panel.visible)
        tryCompare(panel.toolbar.tabView, "tabCount", 0)
    }

    // ---- signing out and closing ---------------------------------------------------------------

    function test_manual_sign_out_with_an_export_running_data() {
        return [
            { tag: "abort and log out", button: "btnAction", signsOut: true },
            { tag: "box closed: stays signed in", button: "btnClose", signsOut: false },
        ]
    }
    function test_manual_sign_out_with_an_export_running(row) {
        makePanel()
        signIn()
        Fx.exportRunning(ExportMediaPlugin, tc)
        var live = panel.toolbar.appendTabView(tt.live)
        compare(panel.toolbar.getTabView(live).isExportFinished, false)
        var manually = spy(panel, "logoutManually")
        panel.toolbar.logout()
        compare(manually.count, 1)
        var box = panel.warningMessageBox
        verify(box.visible)
        compare(box.messageTxtInfo.text, "Do you want to log out?\nThe following tasks will be aborted:\n - Exporting videos")
        compare(box.actionBtnInfo.text, "Abort and log out")
        mouseClick(findChild(box.contentItem, row.button))
        tryCompare(box, "visible", false)
        if (row.signsOut) {
            tryCompare(panel.toolbar.tabView, "tabCount", 0)
            compare(stops(), 1)
        } else {
            wait(20)
            compare(stops(), 0)
            verify(panel.toolbar.tabView.tabCount > 0)
        }
    }

    function test_sign_out_without_work_data() {
        return [{ tag: "by hand", auto: false, manual: 1 }, { tag: "forced", auto: true, manual: 0 }]
    }
    function test_sign_out_without_work(row) {
        makePanel()
        signIn()
        var manually = spy(panel, "logoutManually")
        panel.autoLogout(row.auto)
        compare(manually.count, row.manual)
        verify(!panel.warningMessageBox.visible)
        compare(panel.toolbar.tabViewRecords.length, 0)
        compare(stops(), 1)
    }

    function test_forced_sign_out_never_asks() {
        makePanel()
        signIn()
        Fx.exportRunning(ExportMediaPlugin, tc)
        var v = panel.toolbar.getTabView(panel.toolbar.appendTabView(tt.live))
        compare(v.isExportFinished, false)
        panel.autoLogout(true)
        verify(!panel.warningMessageBox.visible)
        compare(stops(), 1)
        compare(panel.toolbar.tabViewRecords.length, 0)
    }

    // The window's close button with work in progress: the closing warning lists the tasks.
    function test_closing_with_work() {
        makePanel()
        signIn()
        Fx.exportRunning(ExportMediaPlugin, tc)
        var l = panel.toolbar.getTabView(panel.toolbar.appendTabView(tt.live))
        var s = panel.toolbar.getTabView(panel.toolbar.appendTabView(tt.smartSearch))
        compare(l.isExportFinished, false)
        // the motion search runs for the smart search tab, and ends when cancelled
        var search = { status: 1 }
        MotionPostSearchPlugin.returns = {
            searchStatus: function () { return search.status },
            resultsCount: 0,
            cancelSearching: function (key) {
                search.status = 3
                MotionPostSearchPlugin.emitNow("searchStatusChanged", key)
            }
        }
        MotionPostSearchPlugin.emitNow("searchStatusChanged", s.smartSearchKey)
        compare(panel.getWorkingTabViewString(), ["Exporting videos", "Smart search II"])
        panel.showWinClosingWarningMsgBox(panel.getWorkingTabViewString())
        var box = panel.warningMessageBox
        verify(box.visible)
        compare(box.messageTxtInfo.text, "Do you want to close the system?\nThe following tasks will be aborted:"
                + "\n - Exporting videos\n - Smart search II")
        compare(box.actionBtnInfo.text, "Close")
        mouseClick(findChild(box.contentItem, "btnAction"))
        tryCompare(win, "visible", false)
        compare(panel.getWorkingTabViewString(), [])
    }

    function test_set_up_wizard_boxes_data() {
        return [
            { tag: "cancelled while incomplete: centred", signal: "cancelWhenIncompleted", corner: false },
            { tag: "closed: top right", signal: "autoSetupClosed", corner: true },
        ]
    }
    function test_set_up_wizard_boxes(row) {
        makePanel()
        signIn()
        panel.autoSetup.open()
        panel.autoSetup[row.signal]()
        var box = panel.warningMessageBox
        verify(box.visible)
        compare(box.messageTxtInfo.text, "Auto setup is still in progress.\nDo you want to close auto setup?")
        compare(box.actionBtnInfo.text, "Close")
        if (row.corner) {
            compare(box.x, win.x + win.width - box.width - 50)
            tryCompare(box, "y", win.y + 50)
        } else {
            compare(box.x, Math.round(win.x + (win.width - box.width) / 2))
            tryCompare(box, "y", Math.round(win.y + (win.height - box.height) / 2))
        }
        mouseClick(findChild(box.contentItem, "btnAction"))
        tryCompare(box, "visible", false)
        verify(!panel.autoSetup.visible)
    }

    // A fresh server: the database-path page over the wizard, then the wizard itself, whose close
    // button asks first.
    function test_fresh_server_database_path_then_wizard() {
        benchControl.resetFake("DeviceSearchPlugin")
        benchControl.resetFake("RecordingManagementPlugin")
        RecordingManagementPlugin.returns = { getVolumeModel: modelFixture.build({ kind: "volume", items: [
            { rootPathRole: "D:/", sizeRole: 1000, availableSizeRole: 500, isSystemRole: false, isNASRole: false,
              isRecoverRole: false }] }) }
        TopologyMgtPlugin.returns = { getStandardTopologyModel: freshTopology([]) }
        ServerInfoPlugin.databasePath = ""
        makePanel()
        signIn()
        var db = panel.databasePathSetting, wizard = panel.autoSetup
        verify(db.isOpened && db.visible)
        verify(wizard.isOpened && wizard.visible)
        verify(db.z > wizard.z)
        compare(DeviceSearchPlugin.callsOf("searchDevices").length, 1)
        mouseClick(findChild(db.item, "databaseVolume0"))
        mouseClick(findChild(db.item, "btnDatabaseNext"))
        compare(ServerInfoPlugin.callsOf("updateDatabasePath")[0].args, ["D:/Database"])
        ServerInfoPlugin.emitNow("updateDatabasePathResponsed", true, 0)
        verify(!db.isOpened && !db.visible)
        verify(wizard.visible)
        var close = findChild(wizard.item.headline, "headlineWindowController")
        close.clickCloseButton()
        var box = panel.warningMessageBox
        verify(box.visible)
        compare(box.messageTxtInfo.text, "Auto setup is still in progress.\nDo you want to close auto setup?")
        mouseClick(findChild(box.contentItem, "btnAction"))
        tryCompare(box, "visible", false)
        verify(!wizard.isOpened)
        verify(panel.visible)
        compare(typesOf().length, 1)
    }

    function test_cancelling_the_database_path_closes_the_application() {
        makePanel()
        signIn()
        panel.databasePathSetting.open()
        panel.databasePathSetting.cancel()
        var box = panel.warningMessageBox
        verify(box.visible)
        compare(box.messageTxtInfo.text, "Close application?\nSetup a database path is required at the first time before starting")
        mouseClick(findChild(box.contentItem, "btnAction"))
        tryCompare(win, "visible", false)
    }

    function test_wizard_preload_asks_the_current_view() {
        var models = benchControl.loadTopology("topology")
        makePanel()
        signIn()
        var live = panel.toolbar.getTabView(panel.toolbar.appendTabView(tt.live))
        compare(live.videoPanel.isLayoutCellAllEmpty(), true)
        panel.autoSetup.preloadCamera()
        // the first cameras of the device tree fill the view
        compare(live.videoPanel.isLayoutCellAllEmpty(), false)
    }

    // ---- content placement -----------------------------------------------------------------------

    function test_content_sits_under_the_bar() {
        makePanel()
        signIn()
        var v = firstView()
        compare(v.parent, panel.contentArea)
        compare(panel.contentArea.y, 40)
        compare(v.height, 700 - 40)
        compare(v.screenIndex, -1)
        compare(v.hostWindow, win)
        compare(panel.currentContent, v)
        var second = panel.toolbar.getTabView(panel.toolbar.appendTabView(tt.dashboard))
        verify(!v.visible)
        compare(v.z, 0)
        verify(second.visible)
        compare(second.z, 1)
    }

    // The toolbar's Dashboard entry opens the dashboard over monitor fakes that hand out no models.
    function test_dashboard_entry_opens_the_dashboard() {
        makePanel()
        signIn()
        benchControl.clearConsole()
        var apps = panel.toolbar.functionButtons.placedButtons[0]
        // The row places its buttons after the features are mined: click once the button stands where it shows.
        tryVerify(function () { return apps.visible && apps.width > 0 && apps.height > 0 }, 5000)
        waitForItemPolished(panel.toolbar)
        benchControl.waitForFrame(panel)
        mouseClick(apps, 20, 20)
        var list = apps.selectionList
        tryVerify(function () { return list.opened }, 5000, "apps list opened; button at " + apps.mapToItem(null, 0, 0) + " " + apps.width + "x" + apps.height)
        waitForItemPolished(list.contentItem)
        var entry = null
        for (var i = 0; i < list.contentItem.children.length; ++i) {
            var item = list.contentItem.children[i].item
            if (item && item.objectName === "groupItem_Dashboard")
                entry = item
        }
        verify(entry)
        mouseClick(entry, 60, 15)
        tryVerify(function () { return panel.currentContent && panel.currentContent.tabType === tt.dashboard })
        var v = panel.currentContent
        compare(v.objectName.indexOf("dashboardView"), 0)
        compare(v.viewModel.selectedID, "")
        verify(findChild(v, "stationTreeView"))
        verify(findChild(panel.toolbar, "clientSystemMonitor").visible)
        wait(50)
        compare(benchControl.consoleMessages().filter(function (l) { return /qrc:|[Ww]arning|TypeError/.test(l) }), [])
    }

    function test_screen_two_then_main_leaves_screen_two_empty() {
        makePanel(Screens.two)
        signIn()
        var tb = panel.toolbar
        var other = tb.appendTabView(tt.dashboard)
        var uid = tb.tabViewRecords[0].uid
        var v = tb.getTabView(uid)
        tb.tabView.dropTabToScreen(1, uid, 0)
        var w = ScreenWindowControl.screenWindows[1]
        verify(w && w.visible)
        compare(v.parent, w.contentArea)
        compare(v.screenIndex, 1)
        compare(v.hostWindow, w)
        verify(panel.currentContent !== v)
        tb.tabView.dropTabToScreen(0, uid, 0)
        compare(v.parent, panel.contentArea)
        compare(panel.currentContent, v)
        // the window had nothing left to show
        tryCompare(w, "visible", false)
        compare(w.contentArea.children.length, 0)
    }

    function test_audio_panel_follows_the_toolbar() {
        makePanel()
        signIn()
        var tb = panel.toolbar
        tb.openAudioControlPanel("C_1", -1)
        var a = panel.audioPanelLoader.item
        verify(a !== null)
        compare(a.objectName, "audioCtrlPanelWin")
        verify(a.visible)
        panel.logout = true
        compare(panel.audioPanelLoader.item, null)
    }

    // ---- full-screen view and keys ---------------------------------------------------------------

    function test_full_screen_keys() {
        makePanel()
        signIn()
        win.requestActivate()
        tryCompare(win, "active", true)
        var was = win.visibility
        keyClick(Qt.Key_Escape, Qt.NoModifier, -1)
        verify(!panel.isFullScreenView)
        keyClick(Qt.Key_F, Qt.ControlModifier | Qt.ShiftModifier)
        verify(panel.isFullScreenView)
        tryCompare(win, "visibility", Window.FullScreen)
        verify(!panel.toolbar.visible)
        compare(panel.contentArea.y, 0)
        keyClick(Qt.Key_Escape)
        verify(!panel.isFullScreenView)
        tryVerify(function () { return win.visibility !== Window.FullScreen })
        verify(panel.toolbar.visible)
        compare(panel.contentArea.y, 40)
        keyClick(Qt.Key_F, Qt.ControlModifier | Qt.ShiftModifier)
        verify(panel.isFullScreenView)
        keyClick(Qt.Key_F, Qt.ControlModifier | Qt.ShiftModifier)
        verify(!panel.isFullScreenView)
    }

    function test_window_leaving_full_screen_leaves_the_view() {
        makePanel()
        signIn()
        FullScreenViewModel.setFullScreen(true)
        tryCompare(win, "visibility", Window.FullScreen)
        win.showNormal()
        tryCompare(panel, "isFullScreenView", false)
    }

    function test_f1_opens_the_manual() {
        makePanel()
        signIn()
        win.requestActivate()
        tryCompare(win, "active", true)
        benchControl.clearOpenedUrls()
        keyClick(Qt.Key_F1)
        compare(benchControl.openedUrls().length, 1)
        verify(benchControl.openedUrls()[0].indexOf("User_Guide.pdf") > 0)
    }

    // ---- local databases --------------------------------------------------------------------------

    function test_gps_of_local_databases() {
        ClientSettingsPlugin.localDBList = ["/db/a", "/db/b"]
        StandalonePlayerPlugin.returns = { getGPSInfo: function (path, type) {
            return path === "/db/a" ? { gpsID: "G_A" } : path === "/db/c" ? { gpsID: "G_C" } : null } }
        makePanel()
        signIn()
        var updates = GPSManagerPlugin.callsOf("updateGPSInfoFromLocalMount")
        compare(updates.length, 1)
        compare(updates[0].args[0], [{ gpsID: "G_A" }])
        ClientSettingsPlugin.emitNow("addLocalDBResp", true, "/db/c")
        compare(ClientSettingsPlugin.callsOf("addDisplayGPSes")[0].args, [["G_C"]])
        verify(logged("Add gps to display list by local db mounted:G_C"))
        ClientSettingsPlugin.emitNow("addLocalDBResp", true, "/db/b")
        compare(ClientSettingsPlugin.callsOf("addDisplayGPSes").length, 1)
        ClientSettingsPlugin.emitNow("removeLocalDBResp", true, "/db/a")
        compare(ClientSettingsPlugin.callsOf("removeDisplayGPSes")[0].args, [["G_A"]])
        verify(logged("Remove gps from display list by local db mounted:G_A"))
        ClientSettingsPlugin.emitNow("updateLocalDBResp", true, "/db/a", "/db/c")
        compare(ClientSettingsPlugin.callsOf("addDisplayGPSes")[1].args, [["G_C"]])
        compare(ClientSettingsPlugin.callsOf("removeDisplayGPSes")[1].args, [["G_A"]])
        verify(logged("Add gps (G_C) and remove gps (G_A) from display list by local db mounted"))
        // failed answers change nothing
        ClientSettingsPlugin.emitNow("addLocalDBResp", false, "/db/c")
        compare(ClientSettingsPlugin.callsOf("addDisplayGPSes").length, 2)
        // a changed list is read again
        ClientSettingsPlugin.localDBList = ["/db/c"]
        compare(GPSManagerPlugin.callsOf("updateGPSInfoFromLocalMount").length, 2)
    }

    // A guard's sign-out skips the unfinished-work question; the card sits under the toolbar.
    function test_guards_sign_out_without_asking() {
        makePanel()
        signIn()
        Fx.exportRunning(ExportMediaPlugin, tc)
        var v = panel.toolbar.getTabView(panel.toolbar.appendTabView(tt.live))
        compare(v.isExportFinished, false)
        verify(panel.systemWarningCheck !== null)
        panel.systemWarningCheck.systemLogout()
        verify(!panel.warningMessageBox.visible)
        compare(stops(), 1)
        panel.serverDatabasePathChecker.closeApplication()
        compare(stops(), 2)
        verify(panel.alarmNotifyLoader !== null)
    }
}
