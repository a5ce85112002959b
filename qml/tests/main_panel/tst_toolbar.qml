import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import "qrc:/Kesl2/Toolbar"
import "qrc:/Kesl2/Toolbar/Features"
import "qrc:/Kesl2/MainTab"
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/Matrix"
import "qrc:/Kesl2/Setting"
import "qrc:/Kesl2/MainTab/TabContent/LauncherView"
import "../common"
import "../tabs_screens/Screens.js" as Screens
import "MainPanelFixture.js" as Fx

// The toolbar: unique tabs, start-up tabs, keyscan launch, alarm notifications, closing tabs with
// work, launcher applications, button visibility and the views' signals.
TestCase {
    id: tc
    name: "Toolbar"
    width: 1400
    height: 800
    visible: true
    when: windowShown

    readonly property var tt: Fx.T
    readonly property var pp: Fx.P

    Component {
        id: toolbarComponent
        Item {
            property alias toolbar: bar
            width: tc.width
            height: tc.height
            Item { id: area; y: 40; width: parent.width; height: parent.height - 40 }
            Toolbar {
                id: bar
                width: parent.width
                contentArea: area
                bigViewPause: 300
                // the main panel's part: the shown view fills the area
                onContentShowedInMain: {
                    content.parent = area
                    content.screenIndex = -1
                    content.visible = true
                }
                onContentShowed: content.screenIndex = screenIdx
            }
        }
    }
    Component { id: spyComponent; SignalSpy {} }
    // the site's models, for the cameras of a map
    FixtureMainPanel { id: mainPanel }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function makeToolbar(screens) {
        ScreenInfoPlugin.screenInfo = screens === undefined ? Screens.one : screens
        var holder = createTemporaryObject(toolbarComponent, tc)
        var tb = holder.toolbar
        tb.tabView.mainWinScreenIdx = 0
        tb.tabView.removeDuration = 0
        tb.warningMessageBox.slideDuration = 0
        tryVerify(function () { return tb.featuresMined }, 5000)
        return tb
    }
    function viewAt(tb, i) { return tb.tabViewRecords[i].panelObj }
    function typesOf(tb) {
        var l = []
        for (var i = 0; i < tb.tabView.tabCount; ++i)
            l.push(tb.tabView.getTabInfo(tb.tabView.getTabUid(i)).type)
        return l
    }
    function currentType(tb) { return tb.tabTypeOf(tb.tabView.curMainTabId) }
    function logged(text) {
        return framework.logs.some(function (l) { return String(l.text).indexOf(text) >= 0 })
    }
    // The smart search tab's motion search reports a search running for the tab's key, and its end
    // once cancelled, as the plug-in does.
    function startSmartSearch(view) {
        var search = { status: 1 }
        MotionPostSearchPlugin.returns = {
            searchStatus: function () { return search.status },
            resultsCount: 0,
            cancelSearching: function (key) {
                search.status = 3
                MotionPostSearchPlugin.emitNow("searchStatusChanged", key)
            }
        }
        MotionPostSearchPlugin.emitNow("searchStatusChanged", view.smartSearchKey)
        verify(view.isSearching())
    }
    function smartSearchCancels(view) {
        return MotionPostSearchPlugin.callsOf("cancelSearching").filter(function (c) {
            return c.args[0] === view.smartSearchKey }).length
    }

    function usePrefs(changes, name) {
        benchControl.usePreferences(Fx.preferencesWith(benchControl,
            Qt.resolvedUrl("../../../platform/qml/modules/KExtension/Preferences/preferences.json"), changes, name))
    }

    function init() {
        benchControl.usePreferences("")
        benchControl.resetFake("ClientSettingsPlugin")
        benchControl.resetFake("ScreenInfoPlugin")
        benchControl.resetFake("ViewManagerPlugin")
        benchControl.resetFake("ExportMediaPlugin")
        benchControl.resetFake("ServerInfoPlugin")
        benchControl.resetFake("MotionPostSearchPlugin")
        UserManagementPlugin.permissionList = Fx.all
        framework.clearRecords()
        FullScreenViewModel.setFullScreen(false)
    }
    function cleanup() {
        FullScreenViewModel.setFullScreen(false)
        benchControl.usePreferences("")
    }

    // ---- unique tabs -----------------------------------------------------------------------------

    function test_append_unique_tab_returns_the_open_one() {
        var tb = makeToolbar()
        var a = tb.appendTabView(tt.dashboard)
        tb.appendTabView(tt.live)
        compare(currentType(tb), tt.live)
        var b = tb.appendTabView(tt.dashboard)
        compare(b, a)
        compare(tb.tabView.curMainTabId, a)
        compare(tb.tabView.tabCount, 2)
        verify(logged("Append tab is unique, type:" + tt.dashboard + ", exist uid:" + a))
        verify(logged("Append tab add in unique list, type:" + tt.dashboard + ", uid:" + a))
    }

    function test_launcher_and_live_tabs_are_always_new_data() {
        return [{ tag: "launcher", type: tt.launcher }, { tag: "live", type: tt.live }]
    }
    function test_launcher_and_live_tabs_are_always_new(row) {
        var tb = makeToolbar()
        var a = tb.appendTabView(row.type)
        var b = tb.appendTabView(row.type)
        verify(a !== b)
        compare(tb.tabView.tabCount, 2)
        compare(tb.tabViewRecords.length, 2)
    }

    // A view is made from the tab kind's document with the user's mode and the tab's uid.
    function test_view_is_made_per_tab() {
        UserManagementPlugin.permissionList = [pp.playback]
        var tb = makeToolbar()
        var uid = tb.appendTabView(tt.playback)
        var v = tb.getTabView(uid)
        compare(v.uid, uid)
        compare(v.tabType, tt.playback)
        verify(v.isPlaybackOnly)
        verify(!v.isLiveOnly)
        compare(v.objectName, "livePlaybackView" + uid)
        compare(tb.currentView, v)
    }

    // ---- start-up ----------------------------------------------------------------------------

    function test_default_tab_data() {
        return [
            { tag: "no setting, launcher on", setting: null, prefs: {}, perms: Fx.all, types: [tt.launcher] },
            { tag: "setting not enabled", setting: { enabled: false, rules: [{ idRole: "V", typeRole: "3", operationRole: "0" }] },
              prefs: {}, perms: Fx.all, types: [tt.launcher] },
            { tag: "playback-only user", setting: null, prefs: { "feature.tab.launcherEnabled": false },
              perms: [pp.playback], types: [tt.playback] },
            { tag: "live user", setting: null, prefs: { "feature.tab.launcherEnabled": false },
              perms: [pp.live, pp.playback], types: [tt.live] },
            { tag: "nothing the user may open", setting: { enabled: true, rules: [{ idRole: "M", typeRole: "3", operationRole: "0" },
                                                                                   { idRole: "", typeRole: "4", operationRole: "0" }] },
              prefs: { "feature.tab.launcherEnabled": false }, perms: [pp.playback], types: [tt.playback] },
        ]
    }
    function test_default_tab(row) {
        usePrefs(row.prefs, "default_tab")
        UserManagementPlugin.permissionList = row.perms
        var tb = makeToolbar()
        tb.startupWith(row.setting)
        compare(typesOf(tb), row.types)
    }

    function rule(type, id, op) { return { idRole: id, typeRole: String(type), operationRole: String(op === undefined ? 0 : op) } }

    function test_start_up_list_data() {
        return [
            { tag: "three live views on two screens", screens: Screens.two, perms: Fx.all,
              rules: [rule(tt.live, "V_1"), rule(tt.live, "V_2"), rule(tt.live, "V_3")],
              types: [tt.live, tt.live], screensOf: [-1, 1] },
            { tag: "first of each unique kind", screens: Screens.three, perms: Fx.all,
              rules: [rule(tt.dashboard, ""), rule(tt.dashboard, ""), rule(tt.emap, "M_1")],
              types: [tt.dashboard, tt.emap], screensOf: [-1, 1] },
            { tag: "entries the user may not open are dropped", screens: Screens.three, perms: [pp.live, pp.playback],
              rules: [rule(tt.alarm, ""), rule(tt.emap, "M_1"), rule(tt.live, "V_1")],
              types: [tt.live], screensOf: [-1] },
            { tag: "alarm needs the alarm operation", screens: Screens.two, perms: [pp.live, pp.eMapOperation],
              rules: [rule(tt.alarm, ""), rule(tt.emap, "M_1")], types: [tt.emap], screensOf: [-1] },
            { tag: "main window on screen 1", screens: Screens.two, perms: Fx.all, mainScreen: 1,
              rules: [rule(tt.live, "V_1"), rule(tt.dashboard, "")], types: [tt.live, tt.dashboard], screensOf: [0, -1] },
        ]
    }
    function test_start_up_list(row) {
        UserManagementPlugin.permissionList = row.perms
        var tb = makeToolbar(row.screens)
        if (row.mainScreen !== undefined)
            tb.tabView.mainWinScreenIdx = row.mainScreen
        var shown = spy(tb, "contentShowed")
        tb.startupWith({ enabled: true, rules: row.rules })
        compare(typesOf(tb), row.types)
        for (var i = 0; i < row.screensOf.length; ++i)
            compare(tb.tabView.getTabInfo(tb.tabView.getTabUid(i)).screenIdx, row.screensOf[i], "tab " + i)
        compare(shown.count, row.screensOf.filter(function (s) { return s >= 0 }).length)
    }

    // Views and tours apply in order; a view of 16 or more cells holds the next entry for the pause.
    function test_start_up_applies_views_and_tours_in_order() {
        var views = modelFixture.build({ kind: "topology", items: [
            { idRole: "V_big", dataRole: { idRole: "V_big", layout: { cellnumber: 16 } } },
            { idRole: "V_small", dataRole: { idRole: "V_small", layout: { cellnumber: 4 } } }] })
        var tours = modelFixture.build({ kind: "tour", items: [
            { idRole: "T_1", nameRole: "Tour", viewListRole: [{ viewID: "V_small", viewDuration: 5 }] }] })
        ViewManagerPlugin.returns = { getViewModel: views, getTourModel: tours }
        var tb = makeToolbar(Screens.three)
        var started = Date.now()
        tb.startupWith({ enabled: true, rules: [rule(tt.live, "V_big", OperationType.playView),
                                                rule(tt.live, "T_1", OperationType.playTour),
                                                rule(tt.emap, "M_7")] })
        compare(typesOf(tb), [tt.live, tt.live, tt.emap])
        var first = viewAt(tb, 0), second = viewAt(tb, 1), third = viewAt(tb, 2)
        compare(first.appliedViewId, "V_big")
        verify(!first.scaleBar.opened)
        compare(second.appliedViewId, "")
        verify(!second.touring)
        var applied = Timing.watch(second, "appliedViewId"), touring = Timing.watch(second, "touring")
        tryCompare(second, "touring", true, 10000)
        // held for the pause (300 ms here) after the big view: nothing of it in the first 100 ms
        var at = Timing.after(touring, started)
        verify(at >= 100, "touring after " + at + " ms")
        verify(Timing.after(applied, started) < 0 || Timing.after(applied, started) >= 100)
        compare(second.rotationControl.tourId, "T_1")
        // a tour is not a view: the map follows at once
        tryVerify(function () { return third.panel !== null && third.panel.currentMapId === "M_7" }, 200)
    }

    function test_start_up_only_while_no_tab_is_open() {
        var tb = makeToolbar()
        tb.appendTabView(tt.dashboard)
        tb.startupWith(null)
        tb.startupWithLive()
        compare(typesOf(tb), [tt.dashboard])
    }

    // A start asked before the profiles are mined runs once they are.
    function test_start_up_waits_for_the_profiles() {
        var tb = makeToolbar()
        tb.reloadToolbar()
        verify(!tb.featuresMined)
        tb.startupWithLive()
        compare(tb.tabView.tabCount, 0)
        tryCompare(tb, "featuresMined", true)
        compare(typesOf(tb), [tt.live])
    }

    // ---- keyscan launch ----------------------------------------------------------------------

    function test_keyscan_launch_data() {
        return [
            { tag: "live", mode: "live", type: tt.live },
            { tag: "playback", mode: "playback", type: tt.playback },
        ]
    }
    function test_keyscan_launch(row) {
        framework.set("operationMode", row.mode)
        framework.set("cameraId", "C_4")
        framework.set("startTimestamp", 1700000000)
        var tb = makeToolbar()
        tb.loginByKeyscan()
        compare(typesOf(tb), [row.type])
        var v = viewAt(tb, 0)
        // the camera alone in the tab, without its bars
        compare(v.videoPanel.layout.cellRect, [[0, 0, 1, 1]])
        verify(!v.toolbarVisible)
        verify(!v.controlPanelVisible)
        if (row.mode === "live") {
            // the record the cell was restored from, as the cell reports it back
            var cell = v.videoPanel.getCellsInfo()[0]
            compare(cell.nodeID, "C_4")
            compare(cell.streamID, 1000)
            compare(cell.playingStreamIndex, 1)
            compare(cell.zoomSpeed, 4)
            compare(cell.dzInfo.launched, false)
            compare(cell.dzInfo.percentage, 100)
            compare(cell.cameraInfoVisible, true)
            compare(cell.displayOptions, [["status", "camName", "serverTime"], []])
            compare(cell.showPOSTransactions, false)
            compare(cell.showExternalData, false)
            compare(cell.emapID, "")
        } else {
            var c = v.videoPanel.getAllViewCells()[0]
            compare(c.nodeID, "C_4")
            compare(c.startTimestamp, 1700000000 * 1000)
        }
        framework.set("operationMode", "")
        framework.set("cameraId", "")
        framework.set("startTimestamp", 0)
    }

    // ---- alarm notifications -------------------------------------------------------------------

    function test_alarm_pop_up_data() {
        return [
            { tag: "always switch off: background, shines", always: false, first: tt.live, switched: false },
            { tag: "always switch on", always: true, first: tt.live, switched: true },
            { tag: "settings tab never switches", always: true, first: tt.setting, switched: false },
        ]
    }
    function test_alarm_pop_up(row) {
        ClientSettingsPlugin.alwaysSwitchToAlarmTab = row.always
        useTour()
        var tb = makeToolbar()
        var first = tb.appendTabView(row.first)
        if (row.first === tt.live)
            verify(tb.getTabView(first).startTouringById("T_1"))
        AlarmManagerPlugin.emitNow("clientNotification", ClientNotificationType.popupWindow, ["C_1", "C_2"])
        compare(typesOf(tb), [row.first, tt.alarm])
        var alarmUid = tb.tabView.getTabUid(1)
        compare(tb.tabView.curMainTabId, row.switched ? alarmUid : first)
        compare(tb.tabView.model.get(1).notification, true)
        compare(tb.getTabView(alarmUid).playingCameras, ["C_1", "C_2"])
        if (row.first === tt.live)
            compare(viewAt(tb, 0).touring, !row.always)
        // a second alarm reuses the tab
        AlarmManagerPlugin.emitNow("clientNotification", ClientNotificationType.popupWindow, ["C_3"])
        compare(tb.tabView.tabCount, 2)
        compare(tb.getTabView(alarmUid).playingCameras, ["C_3"])
    }

    function test_alarm_needs_permissions_data() {
        return [
            { tag: "no alarm operation", perms: [pp.live, pp.eMapOperation], type: ClientNotificationType.popupWindow },
            { tag: "pop-up without live", perms: [pp.alarmOperation, pp.playback], type: ClientNotificationType.popupWindow },
            { tag: "map without e-map", perms: [pp.alarmOperation, pp.live], type: ClientNotificationType.gotoEMap },
            { tag: "map, no alarm operation", perms: [pp.live, pp.eMapOperation], type: ClientNotificationType.gotoEMap },
        ]
    }
    function test_alarm_needs_permissions(row) {
        UserManagementPlugin.permissionList = row.perms
        var tb = makeToolbar()
        AlarmManagerPlugin.emitNow("clientNotification", row.type, [{ mapId: "M_1", playCamList: ["C_1"] }])
        compare(tb.tabView.tabCount, 0)
    }

    // A saved view and a tour of it for the live tabs made next.
    function useTour() {
        ViewManagerPlugin.returns = {
            getViewModel: modelFixture.build({ kind: "view", items: [
                { idRole: "V_1", nameRole: "View", dataRole: { layoutType: { cellnumber: 1, cellRect: [[0, 0, 1, 1]] },
                                                               cellsInfo: [] } }] }),
            getTourModel: modelFixture.build({ kind: "tour", items: [
                { idRole: "T_1", nameRole: "Tour", viewListRole: [{ viewID: "V_1", viewDuration: 5 }] }] }) }
    }

    // The e-map tab opens on the last entry's map and plays its cameras, each once, in a window of
    // its own once the map's items are there.
    function test_go_to_map_plays_the_last_maps_cameras() {
        useTour()
        mainPanel.load("topology")
        benchControl.resetFake("EMapPlugin")
        benchControl.loadEMaps("emaps")
        var tb = makeToolbar()
        var live = tb.appendTabView(tt.live)
        verify(tb.getTabView(live).startTouringById("T_1"))
        AlarmManagerPlugin.emitNow("clientNotification", ClientNotificationType.gotoEMap, [
            { mapId: "/Overview", playCamList: ["C_1", "C_2"] }, { mapId: "M_2", playCamList: ["C_9"] },
            { mapId: "/Overview", playCamList: ["C_2", "C_3"] }])
        compare(typesOf(tb), [tt.live, tt.emap])
        var map = tb.getTabView(tb.tabView.getTabUid(1))
        compare(map.panel.currentMapId, "/Overview")
        compare(currentType(tb), tt.emap)
        verify(!tb.getTabView(live).touring)
        function played() {
            return map.panel.videoPanel.getActiveCells().map(function (w) { return w.viewCell.nodeID })
        }
        tryCompare(map.panel, "itemsReady", true, 5000)
        compare(played(), ["C_1", "C_2", "C_3"])
        // an empty list does nothing
        AlarmManagerPlugin.emitNow("clientNotification", ClientNotificationType.gotoEMap, [])
        compare(played(), ["C_1", "C_2", "C_3"])
        compare(typesOf(tb), [tt.live, tt.emap])
        benchControl.resetFake("EMapPlugin")
        mainPanel.unload()
    }

    // ---- closing ---------------------------------------------------------------------------------

    function test_closing_an_exporting_live_tab_data() {
        return [
            { tag: "last live tab asks", tabs: [tt.live], asks: true },
            { tag: "one of two live tabs does not", tabs: [tt.live, tt.live], asks: false },
            { tag: "another kind of tab is current", tabs: [tt.live, tt.dashboard], asks: false },
        ]
    }
    function test_closing_an_exporting_live_tab(row) {
        var tb = makeToolbar()
        Fx.exportRunning(ExportMediaPlugin, tc)
        var uids = row.tabs.map(function (t) { return tb.appendTabView(t) })
        var v = tb.getTabView(uids[0])
        compare(v.isExportFinished, false)
        var done = 0
        tb.handleonCloseButtonClicked(uids[0], function () { ++done })
        var box = tb.warningMessageBox
        compare(box.visible, row.asks)
        if (row.asks) {
            compare(box.messageTxtInfo.text, "Exporting videos.\nDo you want to close this tab?")
            compare(box.actionBtnInfo.text, "Close")
            compare(box.cancelBtnInfo.text, "Cancel")
            compare(done, 0)
            mouseClick(findChild(box.contentItem, "btnAction"))
            tryCompare(box, "visible", false)
            compare(ExportMediaPlugin.callsOf("clearAllTasks").length, 1)
        }
        compare(done, 1)
        tryCompare(tb.tabView, "tabCount", row.tabs.length - 1)
    }

    function test_cancelled_close_keeps_the_tab_and_stops_remove_all() {
        var tb = makeToolbar()
        Fx.exportRunning(ExportMediaPlugin, tc)
        var live = tb.appendTabView(tt.live)
        tb.appendTabView(tt.dashboard)
        compare(tb.getTabView(live).isExportFinished, false)
        tb.tabView.setCurrentMainTabIndexByUid(live)
        var done = 0
        tb.removeAllTabs(function () { ++done })
        var box = tb.warningMessageBox
        verify(box.visible)
        mouseClick(findChild(box.contentItem, "btnCancel"))
        tryCompare(box, "visible", false)
        wait(20)
        compare(done, 0)
        compare(tb.tabView.tabCount, 2)
        // without work every tab goes, then the continuation runs once
        Fx.exportFinished(ExportMediaPlugin)
        compare(tb.getTabView(live).isExportFinished, true)
        tb.removeAllTabs(function () { ++done })
        compare(done, 1)
        compare(tb.tabViewRecords.length, 0)
        tryCompare(tb.tabView, "tabCount", 0)
    }

    function test_closing_a_searching_smart_search_asks() {
        var tb = makeToolbar()
        var uid = tb.appendTabView(tt.smartSearch)
        var view = tb.getTabView(uid)
        startSmartSearch(view)
        MotionPostSearchPlugin.clearCalls()
        tb.closeTab(uid)
        var box = tb.warningMessageBox
        verify(box.visible)
        compare(box.messageTxtInfo.text, "Smart search II is still in progress.\nDo you want to close this tab?")
        mouseClick(findChild(box.contentItem, "btnAction"))
        tryCompare(tb.tabView, "tabCount", 0)
        // the closed tab stopped its search and gave it back
        var key = view.smartSearchKey
        tryVerify(function () {
            return MotionPostSearchPlugin.callsOf("releaseData").some(function (c) { return c.args[0] === key })
        })
        verify(MotionPostSearchPlugin.callsOf("cancelSearching").length >= 1)
    }

    function test_closing_alarm_search_clears_alarm_exports() {
        var tb = makeToolbar()
        var uid = tb.appendTabView(tt.alarmSearch)
        tb.closeTab(uid)
        compare(ExportMediaPlugin.callsOf("clearAllAlarmTasks").length, 1)
        tryCompare(tb.tabView, "tabCount", 0)
        compare(tb.uniqueTabs.length, 0)
    }

    // A settings view decides through its dirty check.
    function test_closing_settings_asks_its_page() {
        var tb = makeToolbar()
        var uid = tb.appendTabView(tt.setting)
        var view = tb.getTabView(uid)
        var done = 0
        // the settings view answers through its page; the page holds the continuation like a dirty page
        var page = null
        view.openConfigViewDirectly(SettingType.category.device, "SiteManagement")
        tryVerify(function () { return view.frame.page !== null })
        page = view.frame.page
        page.hasDirty = true
        page.dirtyAnswer = "hold"
        compare(tb.getWorkingTabViewString(), ["Settings"])
        tb.handleonCloseButtonClicked(uid, function () { ++done })
        compare(page.dirtyChecks, 1)
        compare(tb.tabView.tabCount, 1)
        page.continueHeld()
        compare(done, 1)
        tryCompare(tb.tabView, "tabCount", 0)
    }

    function test_unknown_uid_is_logged() {
        var tb = makeToolbar()
        tb.closeTab("nope")
        verify(logged("Can't find tab by uid:nope"))
    }

    function test_working_tab_names_in_order() {
        var tb = makeToolbar()
        compare(tb.getWorkingTabViewString(), [])
        Fx.exportRunning(ExportMediaPlugin, tc)
        var s = tb.appendTabView(tt.smartSearch)
        var l = tb.appendTabView(tt.live)
        startSmartSearch(tb.getTabView(s))
        compare(tb.getTabView(l).isExportFinished, false)
        compare(tb.getWorkingTabViewString(), ["Exporting videos", "Smart search II"])
        // a settings page with unsaved changes comes last
        var settings = tb.getTabView(tb.appendTabView(tt.setting))
        settings.openConfigViewDirectly(SettingType.category.device, "SiteManagement")
        tryVerify(function () { return settings.frame.page !== null })
        settings.frame.page.hasDirty = true
        compare(tb.getWorkingTabViewString(), ["Exporting videos", "Smart search II", "Settings"])
        tb.clearAllTabViewsTask()
        compare(tb.getWorkingTabViewString(), [])
        compare(smartSearchCancels(tb.getTabView(s)), 1)
    }

    // A kind without a document, or a missing document: no view, and the log says why.
    function test_view_creation_failures_are_logged_data() {
        return [
            { tag: "unknown kind", type: 99, source: undefined, line: "Tab append tab view source is empty!!!" },
            { tag: "missing document", type: 0, source: "qrc:/Kesl2/MainTab/TabContent/Nowhere/Nowhere.qml",
              line: "Create tab view source component failed" },
        ]
    }
    function test_view_creation_failures_are_logged(row) {
        var tb = makeToolbar()
        compare(tb.createTabView("u1", row.type, row.source), null)
        verify(logged(row.line))
        compare(tb.tabViewRecords.length, 0)
    }

    function test_ctrl_w_closes_the_current_tab() {
        var tb = makeToolbar()
        tb.appendTabView(tt.dashboard)
        var cur = tb.appendTabView(tt.logSearch)
        tb.getTabView(cur).forceActiveFocus()
        keyClick(Qt.Key_W, Qt.ControlModifier)
        tryCompare(tb.tabView, "tabCount", 1)
        compare(typesOf(tb), [tt.dashboard])
    }

    // ---- alarm-card playback and launcher applications ---------------------------------------------

    function test_alarm_card_playback_data() {
        return [
            { tag: "first live or playback tab", tabs: [tt.dashboard, tt.playback, tt.live], target: 1 },
            { tag: "opens a playback tab", tabs: [tt.dashboard], target: 1 },
        ]
    }
    function test_alarm_card_playback(row) {
        var tb = makeToolbar()
        row.tabs.forEach(function (t) { tb.appendTabView(t) })
        tb.tabView.setCurrentMainTabIndexByUid(tb.tabView.getTabUid(0))
        tb.handleAlarmNotifyPlayback("C_2", 12345)
        var uid = tb.tabView.getTabUid(row.target)
        compare(tb.tabView.curMainTabId, uid)
        // the camera plays back from 5 s before the alarm
        var cells = tb.getTabView(uid).videoPanel.getAllViewCells().filter(function (c) { return c.nodeID === "C_2" })
        compare(cells.length, 1)
        compare(cells[0].startTimestamp, 12345 - 5000)
    }

    function kind(tb, type) { return tb.tabKind(type) }

    function test_launcher_turns_into_the_application_data() {
        return [
            { tag: "playback", appType: LauncherType.operation.playback, type: tt.playback, call: "setDefaultPlaybackMode" },
            { tag: "tour", appType: LauncherType.settings.tourConfig, type: tt.live, call: "openRotationPanel" },
            { tag: "live", appType: LauncherType.operation.live, type: tt.live, call: "" },
            { tag: "alarm search as event search", appType: LauncherType.search.event, type: tt.alarmSearch,
              call: "", criteriaOpened: true },
            { tag: "smart search: the tree's first camera", appType: LauncherType.search.smart, type: tt.smartSearch,
              call: "" },
        ]
    }
    function test_launcher_turns_into_the_application(row) {
        verify(benchControl.loadTopology("topology").logicalTree)
        var tb = makeToolbar()
        var uid = tb.appendTabView(tt.launcher)
        var launcher = tb.getTabView(uid)
        var k = kind(tb, row.type)
        launcher.openApps(uid, row.appType, row.type, 0, "", k.source, k.iconSource, k.tipName, k.unique, -1)
        compare(typesOf(tb), [row.type])
        compare(tb.tabView.getTabUid(0), uid)
        var v = tb.getTabView(uid)
        verify(v !== launcher)
        compare(v.uid, uid)
        // a live or playback tab carries out the launcher's operation; the search tabs are checked below
        if (v.tabModel)
            compare(Fx.liveTabEffects(v), row.call === "" ? [] : [row.call])
        else
            compare(row.call, "")
        // the alarm list tab opens its search criteria
        if (row.criteriaOpened)
            verify(v.criteriaPanel.isOpened)
        if (row.type === tt.smartSearch)
            compare(v.nodeID, "C_1")
        compare(tb.tabView.model.get(0).iconSource, String(k.iconSource))
        compare(tb.uniqueTabs.some(function (u) { return u.uid === uid }), k.unique)
    }

    function test_launcher_opens_settings_with_add_site() {
        var tb = makeToolbar()
        var uid = tb.appendTabView(tt.launcher)
        var k = kind(tb, tt.setting)
        tb.getTabView(uid).openApps(uid, LauncherType.settings.deviceConfig, tt.setting, SettingType.category.device,
                                    "SiteManagement", k.source, k.iconSource, "Settings", true, -1)
        var v = tb.getTabView(uid)
        tryVerify(function () { return v.frame.page !== null })
        tryCompare(v.frame.page, "addSiteClicks", 1)
        compare(tb.isSettingsTabExist(), true)
        verify(logged("Switching tab add in unique list, type:" + tt.setting))
    }

    function test_launcher_with_an_open_settings_tab() {
        var tb = makeToolbar()
        var settings = tb.appendTabView(tt.setting)
        var uid = tb.appendTabView(tt.launcher)
        var k = kind(tb, tt.setting)
        tb.getTabView(uid).openApps(uid, LauncherType.settings.deviceConfig, tt.setting, SettingType.category.device,
                                    "SiteManagement", k.source, k.iconSource, "Settings", true, -1)
        tryCompare(tb.tabView, "tabCount", 1)
        compare(tb.tabView.curMainTabId, settings)
        verify(logged("Switching tab is unique, type:" + tt.setting + ", exist uid:" + settings))
        var v = tb.getTabView(settings)
        tryVerify(function () { return v.frame.page !== null })
        compare(String(findChild(v, "configPageLoader").source),
                "qrc:/QMLPlugins/Senvarro/QML/SiteManagement/SiteManagement.qml")
        // the add-site button is pressed only when the launcher tab itself turns into the settings
        compare(v.frame.page.addSiteClicks, 0)
    }

    // The launcher's "Alarm search" over an open alarm list tab: the tab comes to the front with its
    // criteria open, as a new one would.
    function test_launcher_alarm_search_with_an_open_alarm_list() {
        var tb = makeToolbar()
        var alarms = tb.appendTabView(tt.alarmSearch)
        var v = tb.getTabView(alarms)
        verify(!v.criteriaPanel.isOpened)
        var uid = tb.appendTabView(tt.launcher)
        var k = kind(tb, tt.alarmSearch)
        tb.getTabView(uid).openApps(uid, LauncherType.search.event, tt.alarmSearch, 0, "", k.source, k.iconSource,
                                    k.tipName, true, -1)
        tryCompare(tb.tabView, "tabCount", 1)
        compare(tb.tabView.curMainTabId, alarms)
        tryVerify(function () { return v.criteriaPanel.isOpened }, 5000)
    }

    // ---- buttons, bar and signals ------------------------------------------------------------

    function test_button_visibility_data() {
        return [
            { tag: "all", perms: Fx.all, takenOver: false,
              shown: { setting: true, logSearch: true, alarmSearch: true, dataIntegrator: true, emap: true } },
            { tag: "none", perms: [pp.live], takenOver: false,
              shown: { setting: true, logSearch: false, alarmSearch: false, dataIntegrator: false, emap: false } },
            { tag: "taken over", perms: Fx.all, takenOver: true,
              shown: { setting: false, logSearch: true, alarmSearch: true, dataIntegrator: true, emap: true } },
        ]
    }
    function test_button_visibility(row) {
        UserManagementPlugin.permissionList = row.perms
        if (row.takenOver)
            benchControl.setContextProperty("kesl2MainPanel", takenOverPanel)
        var tb = makeToolbar()
        for (var name in row.shown)
            compare(tb.isButtonShown(ToolbarBtnType[name]), row.shown[name], name)
        benchControl.removeContextProperty("kesl2MainPanel")
    }
    // What the taken-over query reads: the failover model's record of the local station.
    property var takenOverPanel: QtObject {
        property var mdFailoverTopologyModel: modelFixture.build({ kind: "topology", items: [
            { idRole: "", dataRole: { idRole: "", takenOverRole: true } }] })
    }

    function test_maximize_hides_the_bar_in_the_main_window_only() {
        var tb = makeToolbar(Screens.two)
        var a = tb.appendTabView(tt.live)
        var b = tb.appendTabView(tt.live)
        var va = tb.getTabView(a), vb = tb.getTabView(b)
        va.screenIndex = -1
        va.maximize()
        compare(tb.enabled, false)
        compare(tb.y, -40)
        va.restore()
        compare(tb.enabled, true)
        compare(tb.y, 0)
        tb.tabView.dropTabToScreen(1, b, 1)
        compare(vb.screenIndex, 1)
        vb.maximize()
        compare(tb.enabled, true)
        compare(tb.y, 0)
    }

    function test_joystick_buttons_drive_full_screen() {
        var tb = makeToolbar()
        JoystickPlugin.emitNow("fullScreenButtonClicked")
        verify(FullScreenViewModel.isFullScreen)
        verify(!tb.visible)
        JoystickPlugin.emitNow("digitalButtonEscClicked")
        verify(!FullScreenViewModel.isFullScreen)
        verify(tb.visible)
    }

    function test_view_signals_are_forwarded_with_the_screen() {
        var tb = makeToolbar(Screens.two)
        var uid = tb.appendTabView(tt.live)
        var v = tb.getTabView(uid)
        tb.appendTabView(tt.dashboard)
        tb.tabView.dropTabToScreen(1, uid, 0)
        var audio = spy(tb, "openAudioControlPanel")
        var talk = spy(tb, "talkToCamera")
        var focus = spy(tb, "focusCellPlayTypeChanged")
        v.openAudioControlPanel("C_1")
        v.talkToCamera("C_2", true)
        v.focusCellPlayTypeChanged("C_3", 1)
        compare(Array.prototype.slice.call(audio.signalArguments[0]), ["C_1", 1])
        compare(Array.prototype.slice.call(talk.signalArguments[0]), ["C_2", true, 1])
        compare(Array.prototype.slice.call(focus.signalArguments[0]), ["C_3", 1, 1])
        verify(logged("Open audio panel for camera node id:C_1"))
        verify(logged("Talk to camera node id:C_2"))
        verify(logged("Focus cell node id:C_3"))
    }

    function test_smart_search_from_a_cell_opens_the_smart_search_tab() {
        verify(benchControl.loadTopology("topology").logicalTree)
        var tb = makeToolbar()
        var v = tb.getTabView(tb.appendTabView(tt.live))
        v.smartSearchPanelOpened("C_5")
        compare(currentType(tb), tt.smartSearch)
        compare(tb.currentView.nodeID, "C_5")
    }

    function test_profile_actions_reach_the_bar() {
        var tb = makeToolbar()
        var out = spy(tb, "logout")
        tb.openTabView(tt.dashboard)
        compare(currentType(tb), tt.dashboard)
        tb.toggleFullScreen()
        verify(FullScreenViewModel.isFullScreen)
        tb.toggleFullScreen()
        benchControl.clearOpenedUrls()
        tb.openUserManual()
        compare(benchControl.openedUrls().length, 1)
        verify(benchControl.openedUrls()[0].indexOf("UserManual/User_Guide.pdf") > 0)
        // the sign-out entry of the settings group
        var logoutButton = tb.featureMiner.toolbarBtns.filter(function (b) { return b.btnType === ToolbarBtnType.logout })[0]
        logoutButton.action(tb)
        compare(out.count, 1)
    }

    // The event search button opens the event search tab; pressed again, it selects that tab.
    function test_event_search_button_opens_one_tab() {
        var tb = makeToolbar()
        var button = tb.featureMiner.toolbarBtns.filter(function (b) { return b.btnType === ToolbarBtnType.eventSearch })[0]
        verify(button, "the event search button")
        button.action(tb)
        compare(currentType(tb), tt.eventSearch)
        var uid = tb.tabView.curMainTabId
        var view = tb.getTabView(uid)
        compare(view.objectName, "eventSearchView" + uid)
        verify(view.viewModel !== undefined, "the event search view, not a stand-in")
        tb.openTabView(tt.dashboard)
        compare(currentType(tb), tt.dashboard)
        button.action(tb)
        compare(tb.tabView.curMainTabId, uid)
        compare(tb.tabViewRecords.filter(function (r) { return tb.tabTypeOf(r.uid) === tt.eventSearch }).length, 1)
    }

    // The bar's close button asks the main window, which decides about open work.
    function test_close_button_asks_the_main_window() {
        var tb = makeToolbar()
        var asked = 0
        tb.mainWindow = { closeWithConfirm: function () { ++asked } }
        tb.windowController.close()
        compare(asked, 1)
    }

    function test_standalone_has_no_tab_bar_nor_feature_buttons() {
        framework.set("isStandalone", true)
        var tb = makeToolbar()
        verify(!tb.tabView.visible)
        verify(!tb.functionButtons.visible)
        compare(tb.functionButtons.placedButtons.length, 0)
        framework.set("isStandalone", false)
    }
}
