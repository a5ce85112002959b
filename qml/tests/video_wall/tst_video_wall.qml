import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2"
import "qrc:/Kesl2/MainTab"
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/Matrix"
import "qrc:/Kesl2/Common/ScreenWindow"
import "../common"
import "VideoWall.js" as VW

// The video-wall client: commands from outside choosing each screen's view, the rules kept per
// server and restored at sign-in, alarms routed to the alarm and e-map screens, sign-out.
TestCase {
    id: tc
    name: "VideoWall"
    width: 400
    height: 300
    visible: true
    when: windowShown

    // What the client settings keep, per server host.
    property var store: ({})
    property var panel: null
    readonly property url standIn: Qt.resolvedUrl("StandInView.qml")
    // the site's models, for the cameras of a map
    FixtureMainPanel { id: mapModels }

    Component {
        id: panelComponent
        MatrixMainPanel { width: 400; height: 300 }
    }

    function copy(v) { return v === undefined || v === null ? null : JSON.parse(JSON.stringify(v)) }
    function rulesOf(host) { var s = store[host || "10.0.0.1"]; return s ? s.rules : undefined }

    function setPermissions(list) { UserManagementPlugin.permissionList = list }

    function init() {
        store = {}
        ScreenInfoPlugin.screenInfo = VW.three
        ScreenInfoPlugin.returns = {}
        ClientSettingsPlugin.returns = {
            getMatrixStartupSetting: function (h) { return tc.copy(tc.store[h]) },
            setMatrixStartupSetting: function (h, s) { var m = tc.store; m[h] = tc.copy(s); tc.store = m }
        }
        ClientSettingsPlugin.clearCalls()
        LayoutManagerPlugin.returns = {}
        framework.set("host", "10.0.0.1")
        framework.set("username", "alice")
        framework.clearRecords()
        setPermissions([VW.live, VW.alarmOperation, VW.eMapOperation])
        ApplicationInfo.appWindow = tc.Window.window
        benchControl.clearConsole()
    }
    function cleanup() {
        if (panel) {
            panel.logout = true
            panel.destroy()
            panel = null
        }
        var l = ScreenWindowControl.screenWindows
        for (var i = 0; i < l.length; ++i)
            if (l[i])
                l[i].destroy()
        ScreenWindowControl.screenWindows = []
        wait(0)
    }

    // A signed-in panel; views other than the alarm view are stand-ins.
    function signedIn() {
        panel = panelComponent.createObject(tc)
        var s = panel.matrixLogic.viewSources
        var m = {}
        for (var k in s)
            m[k] = s[k]
        m[MainTabType.live] = standIn
        m[MainTabType.dashboard] = standIn
        m[MainTabType.emap] = standIn
        m[MainTabType.alarmSearch] = standIn
        panel.matrixLogic.viewSources = m
        panel.logout = false
        return panel
    }
    function action() { return findChild(panel, "matrixClientAction") || panel.matrixClientAction }
    function exec(cmd, p) { return panel.matrixClientAction.execute(cmd, p) }
    function send(type, screen, id, op) {
        return exec("setScreenInfo", { dropTabType: type, screenIndex: screen, dropId: id, operationType: op })
    }
    function view(i) { return panel.matrixLogic.viewOf(i) }
    function win(i) { return ScreenWindowControl.screenWindows[i] }
    function isBackground(v) { return !!v && v.tabType === MainTabType.none }

    // ---- commands --------------------------------------------------------------------------------

    function test_action_found_by_name() {
        signedIn()
        compare(panel.matrixClientAction.objectName, "matrixClientAction")
    }

    function test_set_screen_info_data() {
        return [
            { tag: "live view", type: MainTabType.live, id: "V_1", op: OperationType.playView, call: "switchViewTo" },
            { tag: "live tour", type: MainTabType.live, id: "T_1", op: OperationType.playTour, call: "startTouringById" },
            { tag: "e-map", type: MainTabType.emap, id: "M_1", op: OperationType.playView, call: "setMap" },
            { tag: "dashboard", type: MainTabType.dashboard, id: "", op: OperationType.playView, call: "" }
        ]
    }
    function test_set_screen_info(row) {
        signedIn()
        compare(send(row.type, 1, row.id, row.op), true)
        var v = view(1)
        verify(v)
        compare(v.objectName, "matrixClientContent1")
        compare(v.screenIndex, 1)
        compare(v.hostWindow, win(1))
        compare(v.parent, win(1).contentArea)
        verify(win(1).visible)
        if (row.call !== "") {
            compare(v.callsOf(row.call).length, 1)
            compare(v.callsOf(row.call)[0].args[0], row.id)
        }
        var rules = rulesOf()
        compare(rules[rules.length - 1], { type: row.type, screenIdx: 1, id: row.id, operationType: row.op })
        // the main window's screen keeps its empty view
        verify(isBackground(view(0)))
    }

    // The program's own dashboard document, not a stand-in.
    function test_dashboard_rule_shows_the_dashboard() {
        panel = panelComponent.createObject(tc)
        panel.logout = false
        compare(send(MainTabType.dashboard, 1, "", OperationType.playView), true)
        var v = view(1)
        verify(v)
        compare(v.tabType, MainTabType.dashboard)
        compare(v.parent, win(1).contentArea)
        verify(v.viewModel)
        compare(v.viewModel.selectedID, "")
        verify(findChild(v, "systemErrorView"))
    }

    // The program's own alarm list tab on a screen: the live alarm list of its screen.
    function test_alarm_search_rule_shows_the_alarm_list() {
        benchControl.resetFake("AlarmSearchPlugin")
        panel = panelComponent.createObject(tc)
        panel.logout = false
        compare(send(MainTabType.alarmSearch, 2, "", OperationType.playView), true)
        var v = view(2)
        verify(v)
        compare(v.tabType, MainTabType.alarmSearch)
        compare(v.parent, win(2).contentArea)
        compare(v.viewModel.state, "live")
        compare(AlarmSearchPlugin.callsOf("queryUnhandledAlarm").length, 1)
        verify(findChild(v, "alarmSearchTitlePanel"))
    }

    function test_broken_view_stores_nothing() {
        signedIn()
        var m = panel.matrixLogic.viewSources
        m[MainTabType.live] = Qt.resolvedUrl("BrokenView.qml")
        panel.matrixLogic.viewSources = m
        compare(send(MainTabType.live, 1, "V_1", 0), false)
        verify(benchControl.consoleMessages().some(function (l) { return l.indexOf("Load tab content error:") >= 0 }))
        compare(rulesOf(), undefined)
        compare(view(1), null)
    }

    function test_new_rule_replaces_the_screens_rule_and_goes_last() {
        signedIn()
        send(MainTabType.live, 1, "V_1", 0)
        send(MainTabType.emap, 2, "M_1", 0)
        send(MainTabType.live, 1, "V_2", 0)
        compare(rulesOf().map(function (r) { return r.screenIdx + ":" + r.id }), ["2:M_1", "1:V_2"])
    }

    function test_unique_view_moves() {
        signedIn()
        // from the main window's screen: the empty view comes back there
        send(MainTabType.dashboard, 0)
        compare(view(0).tabType, MainTabType.dashboard)
        send(MainTabType.dashboard, 1)
        verify(isBackground(view(0)))
        compare(view(0).objectName, "matrixClientContent0")
        compare(view(1).tabType, MainTabType.dashboard)
        compare(rulesOf().map(function (r) { return r.screenIdx }), [1])
        // from another screen: its window closes
        send(MainTabType.dashboard, 2)
        verify(!win(1).visible)
        compare(view(1), null)
        compare(view(2).tabType, MainTabType.dashboard)
        compare(rulesOf().map(function (r) { return r.screenIdx }), [2])
    }

    function test_without_live_permission() {
        setPermissions([VW.eMapOperation])
        signedIn()
        compare(send(MainTabType.live, 1, "V_1", 0), true)
        compare(view(1), null)
        compare(rulesOf().length, 1)
        compare(send(MainTabType.emap, 2, "M_1", 0), true)
        compare(view(2).tabType, MainTabType.emap)
        // next sign-in: the live rule is skipped, the map comes back
        panel.logout = true
        compare(view(2), null)
        panel.logout = false
        compare(view(1), null)
        compare(view(2).tabType, MainTabType.emap)
        compare(view(2).callsOf("setMap")[0].args[0], "M_1")
    }

    function test_reset_and_indicator() {
        signedIn()
        send(MainTabType.live, 1, "V_1", 0)
        send(MainTabType.emap, 2, "M_1", 0)
        compare(exec("resetAllScreenInfo"), true)
        verify(!win(1).visible && !win(2).visible)
        compare(view(1), null)
        compare(view(2), null)
        verify(isBackground(view(0)))
        compare(store["10.0.0.1"], { rules: [] })

        compare(exec("showScreenIndex", 1), true)
        var ind = panel.matrixLogic.screenIndicator
        verify(ind.visible)
        compare(ind.screenIdx, 1)
        compare(findChild(ind.contentItem, "screenNumberText").text, "2")
        compare(Qt.rect(ind.x, ind.y, ind.width, ind.height), Qt.rect(400, 0, 400, 300))
        compare(exec("hideScreenIndex"), true)
        verify(!ind.visible)
    }

    function test_unknown_command() {
        signedIn()
        send(MainTabType.live, 1, "V_1", 0)
        var before = copy(store)
        benchControl.clearConsole()
        compare(exec("rebootTheWall", { screenIndex: 1 }), undefined)
        verify(benchControl.consoleMessages().some(function (l) { return l.indexOf("the command not support") >= 0 }))
        compare(store, before)
        compare(view(1).tabType, MainTabType.live)
    }

    function test_screen_index_out_of_range_data() {
        return [
            { tag: "negative", index: -1 },
            { tag: "number of screens", index: 3 },
            { tag: "huge", index: 1000000000 },
            { tag: "fraction", index: 1.5 },
            { tag: "text", index: "1" }
        ]
    }
    function test_screen_index_out_of_range(row) {
        signedIn()
        compare(send(MainTabType.live, row.index, "V_1", 0), false)
        compare(exec("showScreenIndex", row.index), false)
        compare(ScreenWindowControl.screenWindows.filter(function (w) { return !!w }).length, 0)
        compare(rulesOf(), undefined)
        verify(!panel.matrixLogic.screenIndicator || !panel.matrixLogic.screenIndicator.visible)
    }

    // ---- sign-in and sign-out ----------------------------------------------------------------------

    function test_startup_data() {
        return [
            { tag: "no rules", rules: null, shown: [MainTabType.none, -2, -2] },
            { tag: "other screens", rules: [{ type: MainTabType.live, screenIdx: 1, id: "V_1", operationType: 0 },
                                            { type: MainTabType.emap, screenIdx: 2, id: "M_1", operationType: 0 }],
              shown: [MainTabType.none, MainTabType.live, MainTabType.emap] },
            { tag: "main screen covered", rules: [{ type: MainTabType.dashboard, screenIdx: 0, id: "", operationType: 0 }],
              shown: [MainTabType.dashboard, -2, -2] },
            { tag: "rule off the desktop", rules: [{ type: MainTabType.live, screenIdx: 7, id: "V_1", operationType: 0 }],
              shown: [MainTabType.none, -2, -2] }
        ]
    }
    function test_startup(row) {
        if (row.rules)
            store = { "10.0.0.1": { rules: row.rules } }
        signedIn()
        for (var i = 0; i < 3; ++i) {
            var v = view(i)
            compare(v ? v.tabType : -2, row.shown[i], "screen " + i)
        }
    }

    function test_rules_are_per_server() {
        store = { "10.0.0.1": { rules: [{ type: MainTabType.emap, screenIdx: 1, id: "M_1", operationType: 0 }] },
                  "10.0.0.2": { rules: [{ type: MainTabType.live, screenIdx: 2, id: "V_9", operationType: 0 }] } }
        framework.set("host", "10.0.0.2")
        signedIn()
        compare(view(1), null)
        compare(view(2).callsOf("switchViewTo")[0].args[0], "V_9")
        send(MainTabType.dashboard, 1)
        compare(store["10.0.0.1"].rules.length, 1)
        compare(store["10.0.0.2"].rules.length, 2)
    }

    function test_sign_out_and_closing() {
        signedIn()
        send(MainTabType.live, 1, "V_1", 0)
        verify(win(1).visible)
        compare(panel.getWorkingTabViewString(), "")
        panel.logout = true
        verify(!win(1).visible)
        compare(view(0), null)
        compare(view(1), null)
        verify(!panel.visible)
        // a window shown again before the next sign-in is covered
        win(1).show()
        panel.logout = false
        verify(!win(1).blockingShown)
        panel.logout = true
        verify(win(1).blockingShown || !win(1).visible)
    }

    function test_auto_logout_data() {
        return [ { tag: "by the user", auto: false, signals: 1 }, { tag: "forced", auto: true, signals: 0 } ]
    }
    function test_auto_logout(row) {
        signedIn()
        send(MainTabType.live, 1, "V_1", 0)
        var spy = createTemporaryObject(spyComponent, tc, { target: panel, signalName: "logoutManually" })
        framework.clearRecords()
        panel.autoLogout(row.auto)
        compare(spy.count, row.signals)
        verify(!win(1).visible)
        verify(framework.calls.some(function (c) { return c.name === "stopMessenger" || c === "stopMessenger" }),
               JSON.stringify(framework.calls))
    }
    Component { id: spyComponent; SignalSpy {} }

    // A screen window's sign-out button is the panel's own sign-out.
    function test_screen_toolbar_logout_signs_the_panel_out() {
        signedIn()
        send(MainTabType.live, 1, "V_1", 0)
        var bar = win(1).toolbar
        tryVerify(function () { return bar.logic.feature("logout") !== null }, 5000)
        var spy = createTemporaryObject(spyComponent, tc, { target: panel, signalName: "logoutManually" })
        verify(bar.triggerFeature("logout"))
        compare(spy.count, 1)
        verify(!win(1).visible)
    }

    // ---- alarms -------------------------------------------------------------------------------------

    function test_popup_plays_on_the_alarm_screen_data() {
        return [
            { tag: "alarm screen", perms: [VW.live, VW.alarmOperation], send: true, plays: true },
            { tag: "no alarm screen", perms: [VW.live, VW.alarmOperation], send: false, plays: false },
            { tag: "no alarm right", perms: [VW.live], send: true, plays: false },
            { tag: "no live right", perms: [VW.alarmOperation, VW.eMapOperation], send: true, plays: false }
        ]
    }
    function test_popup_plays_on_the_alarm_screen(row) {
        setPermissions([VW.live, VW.alarmOperation])
        signedIn()
        if (row.send)
            send(MainTabType.alarm, 2)
        setPermissions(row.perms)
        AlarmManagerPlugin.emitNow("clientNotification", ClientNotificationType.popupWindow, ["cam_1", "cam_2"])
        var v = view(2)
        if (row.plays)
            compare(v.playingCameras, ["cam_1", "cam_2"])
        else
            verify(!v || v.playingCameras.length === 0)
    }

    function test_goto_emap_data() {
        var list = [{ mapId: "M_1", playCamList: ["c1", "c2"] }, { mapId: "M_2", playCamList: ["c9"] },
                    { mapId: "M_1", playCamList: ["c2", "c3"] }]
        return [
            { tag: "last entry's map, cameras once", perms: [0, 3, 5], data: list, expect: [["c1", "c2", "c3"], "M_1"] },
            { tag: "no e-map right", perms: [0, 3], data: list, expect: null },
            { tag: "empty list", perms: [0, 3, 5], data: [], expect: null },
            { tag: "not a list", perms: [0, 3, 5], data: "M_1", expect: null }
        ]
    }
    function test_goto_emap(row) {
        signedIn()
        send(MainTabType.emap, 1, "M_0", 0)
        setPermissions(row.perms)
        AlarmManagerPlugin.emitNow("clientNotification", ClientNotificationType.gotoEMap, row.data)
        var calls = view(1).callsOf("setMapAndPlay")
        if (row.expect)
            compare(calls.map(function (c) { return c.args }), [row.expect])
        else
            compare(calls.length, 0)
    }

    // A screen shows the real e-map tab: the map sent to it opens, and a go-to-map alarm plays the
    // map's cameras there, each once.
    function test_goto_emap_on_the_real_tab() {
        mapModels.load("topology")
        benchControl.resetFake("EMapPlugin")
        benchControl.loadEMaps("emaps")
        signedIn()
        var m = panel.matrixLogic.viewSources
        m[MainTabType.emap] = Qt.resolvedUrl("qrc:/Kesl2/MainTab/TabContent/EMapView/EMapView.qml")
        panel.matrixLogic.viewSources = m
        send(MainTabType.emap, 1, "/Campus/Parking", 0)
        var map = view(1)
        compare(map.tabType, MainTabType.emap)
        verify(map.panelLoader.active, "the real tab, its map panel loaded")
        compare(map.panel.currentMapId, "/Campus/Parking")
        AlarmManagerPlugin.emitNow("clientNotification", ClientNotificationType.gotoEMap,
                                   [{ mapId: "/Overview", playCamList: ["C_2", "C_1", "C_2"] }])
        compare(view(1), map)
        compare(map.panel.currentMapId, "/Overview")
        tryCompare(map.panel, "itemsReady", true, 5000)
        compare(map.panel.videoPanel.getActiveCells().map(function (w) { return w.viewCell.nodeID }), ["C_2", "C_1"])
        benchControl.resetFake("EMapPlugin")
        mapModels.unload()
    }

    function test_switch_layout_reaches_only_an_alarm_view() {
        signedIn()
        send(MainTabType.alarm, 1)
        send(MainTabType.live, 2, "V_1", 0)
        var spy = createTemporaryObject(spyComponent, tc, { target: view(1), signalName: "layoutChanged" })
        var rects = [[0, 0, 1, 1]]
        panel.switchLayout(1, 1, rects, "L_1")
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], { cellRect: rects, cellnumber: 1, layoutId: "L_1" })
        compare(view(1).cellNumber, 1)
        panel.switchLayout(2, 1, rects, "L_1")
        compare(view(2).callsOf("switchLayout").length, 0)
        // the alarm view stored the layout for the signed-in user
        var saved = ClientSettingsPlugin.callsOf("setAlarmLayoutSetting")
        compare(saved[saved.length - 1].args, ["alice", { layoutId: "L_1", cellnumber: 1, cellRect: rects }])
    }

    // The alarm screen's toolbar has the tab's layout button: a choice there lays the alarm view out.
    function test_alarm_screen_layout_button_lays_the_view_out() {
        signedIn()
        send(MainTabType.alarm, 1)
        var bar = win(1).toolbar
        tryVerify(function () { return bar.showLayoutControl })
        var lc = bar.layoutControl
        compare(lc.objectName, "matrixLayoutControl")
        verify(lc.visible)
        var rects = [[0, 0, 0.5, 1], [0.5, 0, 0.5, 1]]
        lc.layoutChanged(2, rects, "L_2")
        compare(view(1).cellNumber, 2)
        compare(view(1).videoPanel.layout.cellRect, rects)
        compare(view(1).layoutId, "L_2")
    }
}
