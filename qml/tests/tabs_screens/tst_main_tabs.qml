import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab"
import "qrc:/Kesl2/MainTab/TabContent"
import "qrc:/Kesl2/Common/Matrix"
import "Screens.js" as Screens

// The tab bar: widths, recording the alarm, e-map and settings tabs, the current tab, reordering
// and sending by drag, the menus, shining and tips, and the base of the tab views.
TestCase {
    id: tc
    name: "MainTabs"
    width: 900
    height: 500
    visible: true
    when: windowShown

    Component {
        id: viewComponent
        MainTabView {
            x: 20
            y: 10
            width: 546
            mainWinScreenIdx: 0
        }
    }
    Component { id: spyComponent; SignalSpy {} }
    Component {
        id: contentComponent
        MainTabContent {
            width: 100; height: 100
            Rectangle { objectName: "inner"; focus: true; anchors.fill: parent }
        }
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function args(s, i) { return Array.prototype.slice.call(s.signalArguments[i]) }

    readonly property var icons: ["qrc:/Kesl2/img/icon_drag_live.svg", "qrc:/Kesl2/img/icon_drag_emap.svg",
                                  "qrc:/Kesl2/img/icon_drag_dashboard.svg", "qrc:/Kesl2/img/icon_drag_alarm.svg"]

    function makeView(screens) {
        ScreenInfoPlugin.screenInfo = screens === undefined ? Screens.one : screens
        var v = createTemporaryObject(viewComponent, tc)
        // The offscreen platform activates every window it shows but tool tips, which would take the
        // pointer from the dragged tab; a window system keeps the number's window (which does not
        // accept the focus) inactive, as the display suite shows.
        v.sendToScreenPanel.identityIndicator.flags = Qt.ToolTip | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus
        return v
    }
    function addTabs(v, types) {
        for (var i = 0; i < types.length; ++i)
            v.appendTab("t" + i, types[i], icons[i % icons.length], "Tab " + i)
    }
    function uids(v) {
        var l = []
        for (var i = 0; i < v.tabCount; ++i)
            l.push(v.getTabUid(i))
        return l
    }
    function grant(perms) {
        UserManagementPlugin.permissionList = perms
    }

    function init() {
        benchControl.resetFake("ClientSettingsPlugin")
        benchControl.resetFake("ScreenInfoPlugin")
        grant([0, 3])
    }

    function cleanup() {
        grant([])
    }

    // ---- geometry ---------------------------------------------------------------------------

    function test_tab_widths_data() {
        return [
            { tag: "two tabs: the maximum", count: 2, width: 96 },
            { tag: "eleven tabs share the bar", count: 11, width: 45 },
            { tag: "twenty tabs: the minimum", count: 20, width: 36 },
            { tag: "one tab", count: 1, width: 96 }
        ]
    }
    function test_tab_widths(data) {
        var v = makeView()
        compare(v.tabViewer.width, 500)
        var types = []
        for (var i = 0; i < data.count; ++i)
            types.push(MainTabType.live)
        addTabs(v, types)
        benchControl.waitForFrame(v)
        for (var j = 0; j < data.count; ++j)
            compare(v.getTabItem(j).width, data.width)
        compare(v.getTabItem(0).height, 36)
        // the new-tab button follows the last tab, and stays at the bar's end when the tabs overflow
        var end = v.tabViewer.x + Math.min(data.count * data.width - v.tabViewer.contentX, 500)
        compare(v.newTabButton.x, end)
        compare(v.newTabButton.width, 46)
        if (data.count * data.width > 500)
            compare(v.tabViewer.contentX, data.count * data.width - 500)
    }

    // ---- appending, changing, removing ------------------------------------------------------

    function test_append_records_by_type() {
        var v = makeView()
        var appended = spy(v, "tabAppended")
        addTabs(v, [MainTabType.live, MainTabType.alarm, MainTabType.emap, MainTabType.setting])
        compare(appended.count, 4)
        compare(args(appended, 1), ["t1", MainTabType.alarm])
        compare(v.curMainTabId, "t3")
        compare(v.curMainTabIndex, 3)
        compare(v.alarmTabUid, "t1")
        compare(v.emapTabUid, "t2")
        compare(v.settingTabUid, "t3")
        verify(v.hasAlarmTab)
        compare(v.getTabInfo("t2"), { screenIdx: -1, type: MainTabType.emap, uid: "t2" })
        compare(v.getTabInfo("nope"), undefined)
        compare(v.getTabUid(9), "")

        // the e-map tab becomes a dashboard, the live tab an e-map
        v.changeTabContent("t2", MainTabType.dashboard, "", "Dashboard")
        compare(v.emapTabUid, "")
        v.changeTabContent("t0", MainTabType.emap, "", "Map")
        compare(v.emapTabUid, "t0")
        compare(v.getTabItem(0).tabTipName, "Map")

        // the same uid twice is one tab
        v.appendTab("t0", MainTabType.live, "", "again")
        compare(v.tabCount, 4)
    }

    function test_remove_alarm_tab_clears_its_uid() {
        var v = makeView()
        addTabs(v, [MainTabType.live, MainTabType.alarm, MainTabType.live])
        v.setCurrentMainTabIndexByUid("t1")
        var removed = spy(v, "tabRemoved")
        var closed = function () { return framework.calls.filter(function (c) { return c.name === "viewClosed" }).length }
        var closedBefore = closed()
        v.removeTab("t1")
        compare(v.removeDuration, 100)
        // the tab shrinks first and the next one closes the gap with it
        compare(v.tabCount, 3)
        verify(v.getTabItem(1).removing)
        var next = v.getTabItem(2)
        tryVerify(function () { return next.x < 2 * 96 && next.x > 96 }, 1000)
        compare(removed.count, 1)
        compare(args(removed, 0), ["t1"])
        compare(v.alarmTabUid, "")
        verify(!v.hasAlarmTab)
        // the tab shrinks away first, then leaves the list; its view went with it, which the host hears
        tryCompare(v, "tabCount", 2)
        compare(uids(v), ["t0", "t2"])
        compare(closed(), closedBefore + 1)
        // the tab to its right takes its place as current
        compare(v.curMainTabId, "t2")
        v.removeTab("t2")
        tryCompare(v, "tabCount", 1)
        compare(v.curMainTabId, "t0")
        v.removeTab("t0")
        tryCompare(v, "tabCount", 0)
        compare(v.curMainTabIndex, -1)
        compare(v.curMainTabId, "")
        v.removeTab("t0")
        compare(removed.count, 3)
    }

    function test_close_first_view_of_type_data() {
        return [
            { tag: "e-map", types: [MainTabType.live, MainTabType.emap, MainTabType.emap], fn: "closeEmapViewTab", asked: "t1" },
            { tag: "no e-map", types: [MainTabType.live], fn: "closeEmapViewTab", asked: "" },
            { tag: "settings", types: [MainTabType.setting, MainTabType.live], fn: "closeSettingsViewTab", asked: "t0" },
            { tag: "no settings", types: [MainTabType.emap], fn: "closeSettingsViewTab", asked: "" }
        ]
    }
    function test_close_first_view_of_type(data) {
        var v = makeView()
        addTabs(v, data.types)
        var closing = spy(v, "closeButtonClicked")
        compare(v[data.fn](), data.asked !== "")
        compare(closing.count, data.asked === "" ? 0 : 1)
        if (data.asked !== "")
            compare(args(closing, 0), [data.asked])
        // asking is not closing: the toolbar closes the view and then the tab
        compare(v.tabCount, data.types.length)
    }

    // ---- current tab and sending ------------------------------------------------------------

    function test_current_after_sending_data() {
        return [
            { tag: "next to the right", screens: [-1, -1, -1, -1], current: 1, send: 1, expected: "t2" },
            { tag: "right skips sent tabs", screens: [-1, -1, 2, -1], current: 1, send: 1, expected: "t3" },
            { tag: "else to the left", screens: [-1, -1, 2, 2], current: 1, send: 1, expected: "t0" },
            { tag: "else none", screens: [2, -1, 2, 2], current: 1, send: 1, expected: "" },
            { tag: "not current: unchanged", screens: [-1, -1, -1, -1], current: 2, send: 0, expected: "t2" }
        ]
    }
    function test_current_after_sending(data) {
        var v = makeView(Screens.three)
        addTabs(v, [MainTabType.live, MainTabType.playback, MainTabType.emap, MainTabType.dashboard])
        for (var i = 0; i < data.screens.length; ++i)
            if (data.screens[i] >= 0)
                v.setTabProperty("t" + i, "screenIdx", data.screens[i])
        v.setCurrentMainTabIndexByUid("t" + data.current)
        var sent = spy(v, "tabSent")
        v.dropTabToScreen(1, "t" + data.send, data.send)
        compare(sent.count, 1)
        compare(args(sent, 0), ["t" + data.send, 1])
        compare(v.curMainTabId, data.expected)
        compare(v.curMainTabIndex, data.expected === "" ? -1 : Number(data.expected.substring(1)))
    }

    function test_pressing_a_tab_on_another_screen_keeps_the_current_one() {
        var v = makeView(Screens.two)
        addTabs(v, [MainTabType.live, MainTabType.emap, MainTabType.dashboard])
        v.dropTabToScreen(1, "t1", 1)
        compare(v.curMainTabId, "t2")
        mousePress(v.getTabItem(1), 10, 10)
        mouseRelease(v.getTabItem(1), 10, 10)
        compare(v.curMainTabId, "t2")
        mouseClick(v.getTabItem(0), 10, 10)
        compare(v.curMainTabId, "t0")
        // the main window's own screen brings it back and makes it current
        var back = spy(v, "tabReturnedToMainWin")
        v.dropTabToScreen(0, "t1", 1)
        compare(back.count, 1)
        compare(v.curMainTabId, "t1")
        compare(v.getTabInfo("t1").screenIdx, -1)
    }

    function test_drop_cases_data() {
        return [
            { tag: "main window's screen returns it", on: 0, from: [-1, 1, -1], tab: 1,
              returned: ["t1"], sent: [], screens: [-1, -1, -1], current: "t1" },
            { tag: "its own screen: nothing", on: 1, from: [-1, 1, -1], tab: 1,
              returned: [], sent: [], screens: [-1, 1, -1], current: "t2" },
            { tag: "another screen: sent", on: 1, from: [-1, -1, -1], tab: 0,
              returned: [], sent: [["t0", 1]], screens: [1, -1, -1], current: "t2" },
            { tag: "occupied screen: the other one comes back first", on: 1, from: [-1, 1, -1], tab: 2,
              returned: ["t1"], sent: [["t2", 1]], screens: [-1, -1, 1], current: "t1" }
        ]
    }
    function test_drop_cases(data) {
        var v = makeView(Screens.two)
        addTabs(v, [MainTabType.live, MainTabType.emap, MainTabType.dashboard])
        for (var i = 0; i < data.from.length; ++i)
            if (data.from[i] >= 0)
                v.dropTabToScreen(data.from[i], "t" + i, i)
        var order = []
        var returned = spy(v, "tabReturnedToMainWin")
        var sent = spy(v, "tabSent")
        v.tabReturnedToMainWin.connect(function (u) { order.push("back " + u) })
        v.tabSent.connect(function (u, s) { order.push("sent " + u) })
        v.dropTabToScreen(data.on, "t" + data.tab, data.tab)
        compare(returned.count, data.returned.length)
        for (var r = 0; r < data.returned.length; ++r)
            compare(args(returned, r), [data.returned[r]])
        compare(sent.count, data.sent.length)
        for (var s = 0; s < data.sent.length; ++s)
            compare(args(sent, s), data.sent[s])
        if (data.returned.length && data.sent.length)
            compare(order, ["back " + data.returned[0], "sent " + data.sent[0][0]])
        for (var k = 0; k < data.screens.length; ++k)
            compare(v.getTabInfo("t" + k).screenIdx, data.screens[k], "t" + k)
        compare(v.curMainTabId, data.current)
        compare(v.getTabItem(data.tab).screenMark.visible, data.screens[data.tab] >= 0)
    }

    function test_main_window_moving_onto_a_screen_brings_its_tab_back() {
        var v = makeView(Screens.two)
        addTabs(v, [MainTabType.live, MainTabType.emap])
        v.dropTabToScreen(1, "t1", 1)
        var returned = spy(v, "tabReturnedToMainWin")
        v.mainWinScreenIdx = 1
        compare(returned.count, 1)
        compare(args(returned, 0), ["t1"])
        compare(v.getTabInfo("t1").screenIdx, -1)
        compare(v.curMainTabId, "t1")
        v.mainWinScreenIdx = 0
        compare(returned.count, 1)
    }

    // ---- dragging -----------------------------------------------------------------------------

    function test_drag_along_the_bar_swaps_tabs() {
        var v = makeView(Screens.one)
        addTabs(v, [MainTabType.live, MainTabType.emap, MainTabType.dashboard])
        benchControl.waitForFrame(v)
        var w = v.tabViewer.tabWidth
        var t0 = v.getTabItem(0)
        // pressing makes it current; into the second tab: the two change places, the current tab with it
        mousePress(t0, 10, 18)
        compare(v.curMainTabId, "t0")
        mouseMove(t0, 10 + w, 18, -1, Qt.LeftButton)
        compare(uids(v), ["t1", "t0", "t2"])
        compare(v.curMainTabIndex, 1)
        // the dragged tab follows the pointer
        compare(t0.canvas.mapToItem(v, 0, 0).x, w)
        // on into the third: the dragged tab (now second) swaps again
        mouseMove(t0, 10 + w, 18, -1, Qt.LeftButton)
        compare(uids(v), ["t1", "t2", "t0"])
        compare(v.curMainTabIndex, 2)
        mouseRelease(t0, 10, 18)
        compare(v.curMainTabId, "t0")
        compare(t0.x, 2 * w)
        // a tab shown on another screen is not made current: the current one follows its own place
        ScreenInfoPlugin.screenInfo = Screens.two
        v.dropTabToScreen(1, "t1", 0)
        v.setCurrentMainTabIndexByUid("t2")
        var t1 = v.getTabItem(0)
        mousePress(t1, 10, 18)
        mouseMove(t1, 10 + w, 18, -1, Qt.LeftButton)
        mouseRelease(t1, 10 + w, 18)
        compare(uids(v), ["t2", "t1", "t0"])
        compare(v.curMainTabIndex, 0)
        compare(v.curMainTabId, "t2")
        ScreenInfoPlugin.screenInfo = Screens.one
        // one screen: pulling a tab down shows no map
        var t = v.getTabItem(1)
        var started = spy(v, "tabStartDragging")
        mousePress(t, 10, 18)
        mouseMove(t, 12, 18 + 40)
        mouseMove(t, 12, 18 + 80)
        verify(!v.sendToScreenPanel.visible)
        compare(started.count, 0)
        mouseRelease(t, 12, 18 + 80)
    }

    function test_pulling_down_shows_the_map_and_dropping_sends() {
        var v = makeView(Screens.two)
        addTabs(v, [MainTabType.live, MainTabType.emap, MainTabType.dashboard])
        v.dropTabToScreen(1, "t1", 1)
        v.setCurrentMainTabIndexByUid("t0")
        benchControl.waitForFrame(v)
        var panel = v.sendToScreenPanel
        var t = v.getTabItem(2)
        var started = spy(v, "tabStartDragging")
        var stopped = spy(v, "tabStopDragging")
        mousePress(t, 10, 18)
        mouseMove(t, 10, 18 + 20)
        verify(!panel.visible)      // not yet 25 pixels
        mouseMove(t, 10, 18 + 30)
        verify(panel.visible)
        compare(started.count, 1)
        compare(args(started, 0), [MainTabType.dashboard])
        // under the bar, at the tab's x
        compare(panel.y, v.height)
        compare(panel.x, t.mapToItem(v, 0, 0).x)
        // each box shows the type on its screen: the current tab's (the pressed one) on the main
        // window's screen
        var box0 = panel.viewer.getDelegateItem(0), box1 = panel.viewer.getDelegateItem(1)
        compare(box0.screenType, MainTabType.dashboard)
        compare(box1.screenType, MainTabType.emap)
        // over screen 2's box and drop: the tab there comes back, this one goes
        var returned = spy(v, "tabReturnedToMainWin")
        var sent = spy(v, "tabSent")
        var c = box1.mapToItem(t, box1.width / 2, box1.height / 2)
        mouseMove(t, c.x, c.y)
        tryCompare(box1, "containsDrag", true)
        compare(box1.borderSize, 2)
        compare(panel.identityIndicator.screenIdx, 1)
        mouseRelease(t, c.x, c.y)
        compare(returned.count, 1)
        compare(args(returned, 0), ["t1"])
        compare(sent.count, 1)
        compare(args(sent, 0), ["t2", 1])
        verify(!panel.visible)
        compare(stopped.count, 1)
        compare(panel.identityIndicator.screenIdx, -1)
    }

    function test_drop_outside_the_map_changes_nothing() {
        var v = makeView(Screens.two)
        addTabs(v, [MainTabType.live, MainTabType.emap])
        benchControl.waitForFrame(v)
        var t = v.getTabItem(0)
        var sent = spy(v, "tabSent")
        mousePress(t, 10, 18)
        mouseMove(t, 10, 18 + 40)
        verify(v.sendToScreenPanel.visible)
        mouseMove(t, 600, 18 + 300)
        mouseRelease(t, 600, 18 + 300)
        verify(!v.sendToScreenPanel.visible)
        compare(sent.count, 0)
        compare(v.getTabInfo("t0").screenIdx, -1)
    }

    // ---- menus ----------------------------------------------------------------------------------

    function optionTexts(menu) {
        var l = []
        for (var i = 0; i < menu.menuModel.length; ++i) {
            var o = menu.menuModel[i]
            if (o.show)
                l.push(o.isSeparationLine ? "-" : o.text)
        }
        return l
    }
    function openTabMenu(v, idx) {
        mouseClick(v.getTabItem(idx), 10, 10, Qt.RightButton)
        verify(v.tabMenu)
        verify(v.tabMenu.menu.visible)
        benchControl.waitForFrame(v.tabMenu.menu)
        return v.tabMenu
    }
    function hoverOption(menu, idx) {
        var item = menu.getListItem(idx)
        mouseMove(item, 40, item.height / 2)
    }

    function test_tab_menu_options_data() {
        return [
            { tag: "live and alarm operation", perms: [0, 3],
              options: ["New tab", "New alarm tab", "-", "Send to screen", "-", "Close"] },
            { tag: "live only", perms: [0], options: ["New tab", "-", "Send to screen", "-", "Close"] },
            { tag: "alarm operation only", perms: [3], options: ["New tab", "-", "Send to screen", "-", "Close"] }
        ]
    }
    function test_tab_menu_options(data) {
        grant(data.perms)
        var v = makeView(Screens.two)
        addTabs(v, [MainTabType.live, MainTabType.emap])
        var m = openTabMenu(v, 1)
        compare(optionTexts(m.menu), data.options)
        compare(m.tabUid, "t1")
        // the bar menu: new tab and the alarm sub-menu
        mouseClick(v, 540 - 30, 18, Qt.RightButton)
        verify(v.barMenu && v.barMenu.menu.visible)
        verify(!v.tabMenu)
        compare(optionTexts(v.barMenu.menu), data.options.indexOf("New alarm tab") >= 0
                ? ["New tab", "New alarm tab"] : ["New tab"])
    }

    function test_menu_choices() {
        var v = makeView(Screens.two)
        addTabs(v, [MainTabType.live, MainTabType.emap])
        var newTab = spy(v, "addNewTab")
        var closing = spy(v, "closeButtonClicked")
        var m = openTabMenu(v, 1)
        mouseClick(m.menu.getListItem(0))
        compare(newTab.count, 1)
        tryCompare(v, "tabMenu", null)
        m = openTabMenu(v, 0)
        mouseClick(m.menu.getListItem(5))
        compare(closing.count, 1)
        compare(args(closing, 0), ["t0"])
        // the menu closes when it loses the focus
        m = openTabMenu(v, 0)
        tc.forceActiveFocus()
        tryCompare(v, "tabMenu", null)
    }

    function test_alarm_sub_menu_data() {
        return [
            { tag: "no alarm tab, flag absent", alarmTab: false, flag: "absent", first: "New alarm tab", ticked: true },
            { tag: "alarm tab, flag off", alarmTab: true, flag: false, first: "Go to alarm tab", ticked: false },
            { tag: "alarm tab, flag on", alarmTab: true, flag: true, first: "Go to alarm tab", ticked: true }
        ]
    }
    function test_alarm_sub_menu(data) {
        if (data.flag === "absent")
            benchControl.setContextProperty("ClientSettingsPlugin", createTemporaryQmlObject("import QtQuick 2.15; QtObject {}", tc))
        else
            ClientSettingsPlugin.alwaysSwitchToAlarmTab = data.flag
        var v = makeView(Screens.two)
        addTabs(v, data.alarmTab ? [MainTabType.live, MainTabType.alarm] : [MainTabType.live])
        var addTab = spy(v, "addTab")
        var m = openTabMenu(v, 0)
        hoverOption(m.menu, 1)
        tryCompare(m.alarmSubMenu, "visible", true)
        benchControl.waitForFrame(m.alarmSubMenu)
        compare(optionTexts(m.alarmSubMenu), [data.first, "Always switch to alarm tab"])
        compare(m.alarmSubMenu.menuModel[1].checked, data.ticked)
        mouseClick(m.alarmSubMenu.getListItem(1))
        if (data.flag !== "absent")
            compare(ClientSettingsPlugin.alwaysSwitchToAlarmTab, !data.flag)
        tryCompare(v, "tabMenu", null)
        m = openTabMenu(v, 0)
        hoverOption(m.menu, 1)
        tryCompare(m.alarmSubMenu, "visible", true)
        benchControl.waitForFrame(m.alarmSubMenu)
        mouseClick(m.alarmSubMenu.getListItem(0))
        compare(addTab.count, 1)
        compare(args(addTab, 0), [MainTabType.alarm])
        benchControl.resetFake("ClientSettingsPlugin")
    }

    function test_send_to_screen_sub_menu() {
        var v = makeView(Screens.two)
        addTabs(v, [MainTabType.live, MainTabType.emap])
        var m = openTabMenu(v, 0)
        hoverOption(m.menu, 3)
        tryCompare(m.screenSubMenu, "visible", true)
        benchControl.waitForFrame(m.screenSubMenu)
        compare(optionTexts(m.screenSubMenu), ["Screen 1", "Screen 2"])
        // beside the menu, lined up with its option
        compare(m.screenSubMenu.x, m.menu.x + m.menu.width)
        // hovering an entry shows that screen's number on it
        hoverOption(m.screenSubMenu, 1)
        compare(v.sendToScreenPanel.identityIndicator.screenIdx, 1)
        compare(v.sendToScreenPanel.identityIndicator.x, 1920)
        hoverOption(m.screenSubMenu, 0)
        compare(v.sendToScreenPanel.identityIndicator.screenIdx, 0)
        var sent = spy(v, "tabSent")
        mouseClick(m.screenSubMenu.getListItem(1))
        compare(sent.count, 1)
        compare(args(sent, 0), ["t0", 1])
        compare(v.sendToScreenPanel.identityIndicator.screenIdx, -1)
        compare(v.curMainTabId, "t1")
    }

    function test_sub_menu_closes_300_ms_after_the_pointer_leaves() {
        var v = makeView(Screens.two)
        addTabs(v, [MainTabType.live])
        var m = openTabMenu(v, 0)
        compare(m.subMenuCloseDelay, 300)
        hoverOption(m.menu, 3)
        tryCompare(m.screenSubMenu, "visible", true)
        benchControl.waitForFrame(m.screenSubMenu)
        hoverOption(m.screenSubMenu, 0)
        var t0 = Date.now()
        mouseMove(tc, tc.width - 5, tc.height - 5)
        tryCompare(m.screenSubMenu, "visible", false)
        verify(Date.now() - t0 >= 250)
        verify(m.menu.visible)
    }

    function test_sub_menu_opens_on_the_other_side_at_the_window_edge() {
        var v = makeView(Screens.two)
        v.x = tc.width - v.width
        addTabs(v, [MainTabType.live, MainTabType.emap, MainTabType.live, MainTabType.live])
        var m = openTabMenu(v, 3)
        verify(m.menu.x + m.menu.width <= tc.width)
        hoverOption(m.menu, 3)
        tryCompare(m.screenSubMenu, "visible", true)
        benchControl.waitForFrame(m.screenSubMenu)
        compare(m.screenSubMenu.x, m.menu.x - m.screenSubMenu.width)
        // and moves up when the window's bottom is in the way
        m.close()
        tryCompare(v, "tabMenu", null)
        ScreenInfoPlugin.screenInfo = Screens.three
        v.y = tc.height - 150
        m = openTabMenu(v, 3)
        compare(m.menu.y + m.menu.height, tc.height)
        hoverOption(m.menu, 3)
        tryCompare(m.screenSubMenu, "visible", true)
        benchControl.waitForFrame(m.screenSubMenu)
        compare(m.screenSubMenu.height, 30 + 3 * 30)
        compare(m.screenSubMenu.y + m.screenSubMenu.height, tc.height)
    }

    // ---- shining, tips, close button ---------------------------------------------------------

    function test_shining_stops_when_the_current_tab_loses_focus() {
        var v = makeView()
        addTabs(v, [MainTabType.live, MainTabType.emap])
        mouseClick(v.getTabItem(1), 10, 10)
        verify(v.getTabItem(1).activeFocus)
        v.startShiningEffect("t1")
        v.startShiningEffect("t0")
        var t1 = v.getTabItem(1)
        verify(t1.shining)
        compare(t1.icon.source.toString().indexOf("icon_tab_map_shining") >= 0, true)
        verify(v.getTabItem(0).icon.source.toString().indexOf("icon_tab_alarm_shining") >= 0)
        tc.forceActiveFocus()
        verify(!t1.shining)
        compare(t1.icon.rotation, 0)
        compare(String(t1.icon.source), icons[1])
        // the other tab was not current: it goes on shining
        verify(v.getTabItem(0).shining)
    }

    function test_clicking_an_alarm_tab_stops_its_shining() {
        var v = makeView()
        addTabs(v, [MainTabType.live, MainTabType.alarm, MainTabType.dashboard])
        v.startShiningEffect("t1")
        v.startShiningEffect("t2")
        mouseClick(v.getTabItem(2), 10, 10)
        verify(v.getTabItem(2).shining)
        mouseClick(v.getTabItem(1), 10, 10)
        verify(!v.getTabItem(1).shining)
    }

    function test_tip_and_close_button() {
        var v = makeView()
        addTabs(v, [MainTabType.live, MainTabType.emap])
        compare(v.tipDelay, 1000)
        var t = v.getTabItem(1)
        verify(!t.closeButton.visible)
        var t0 = Date.now()
        mouseMove(t, 10, 25)
        verify(t.closeButton.visible)
        tryCompare(findChild(v, "mainTabTip"), "visible", true, 3000)
        verify(Date.now() - t0 >= 900)
        compare(findChild(v, "mainTabTip").text, qsTranslate("VariableTrans", "Tab 1"))
        mouseMove(tc, 5, tc.height - 5)
        verify(!findChild(v, "mainTabTip").visible)
        verify(!t.closeButton.visible)
        mouseMove(t, 10, 25)
        compare(t.closeButton.width, 18)
        var closing = spy(v, "closeButtonClicked")
        // the close button's own tip
        mouseMove(t.closeButton, 9, 9)
        tryCompare(findChild(v, "mainTabTip"), "text", "Close", 3000)
        mouseClick(t.closeButton, 9, 9)
        compare(closing.count, 1)
        compare(args(closing, 0), ["t1"])
    }

    function test_edge_click_reveals_hidden_tabs() {
        var v = makeView()
        var types = []
        for (var i = 0; i < 20; ++i)
            types.push(MainTabType.live)
        addTabs(v, types)
        benchControl.waitForFrame(v)
        // 20 tabs of 36 in 500 pixels: the bar ends at the last tab; the first visible one is at
        // the left edge: a click there shows up to three hidden ones before it
        var first = Math.floor(v.tabViewer.contentX / 36) + 1
        mouseClick(v.getTabItem(first), 18, 10)
        compare(v.tabViewer.contentX, (first - 3) * 36)
        // right edge
        var last = Math.floor((v.tabViewer.contentX + 500) / 36) - 1
        mouseClick(v.getTabItem(last), 18, 10)
        compare(v.tabViewer.contentX, Math.min(20 * 36 - 500, (last + 4) * 36 - 500))
    }

    function test_new_tab_button() {
        var v = makeView()
        addTabs(v, [MainTabType.live])
        var added = spy(v, "addNewTab")
        mouseMove(v.newTabButton, 20, 18)
        tryCompare(findChild(v, "mainTabTip"), "visible", true, 3000)
        compare(findChild(v, "mainTabTip").text, "New tab")
        mouseClick(v.newTabButton, 20, 18)
        compare(added.count, 1)
        verify(!findChild(v, "mainTabTip").visible)
    }

    function test_without_the_screen_plug_in() {
        benchControl.removeContextProperty("ScreenInfoPlugin")
        var v = createTemporaryObject(viewComponent, tc)
        compare(v.screenCount, 0)
        addTabs(v, [MainTabType.live, MainTabType.emap])
        benchControl.waitForFrame(v)
        var t = v.getTabItem(0)
        mousePress(t, 10, 18)
        mouseMove(t, 10, 80, -1, Qt.LeftButton)
        verify(!v.sendToScreenPanel.visible)
        mouseRelease(t, 10, 80)
        var m = openTabMenu(v, 0)
        verify(!m.menu.menuModel[3].enabled)
        m.close()
        benchControl.resetFake("ScreenInfoPlugin")
    }

    // ---- the base of the tab views -----------------------------------------------------------

    function test_tab_content_defaults_and_ctrl_w() {
        var c = createTemporaryObject(contentComponent, tc)
        compare(c.screenIndex, -1)
        compare(c.tabType, MainTabType.none)
        compare(c.operationType, OperationType.playView)
        compare(OperationType.playTour, 1)
        compare(c.uid, "")
        var s = spy(c, "closeTabHotKeyPressed")
        keyClick(Qt.Key_W, Qt.ControlModifier)
        compare(s.count, 0)     // not focused: not this view's key
        c.forceActiveFocus()
        keyClick(Qt.Key_W, Qt.ControlModifier)
        compare(s.count, 1)
    }

    function test_type_values() {
        var expected = { none: -1, live: 0, playback: 1, setting: 2, emap: 3, alarm: 4, dataIntegrator: 5, logSearch: 6,
                         alarmSearch: 7, dashboard: 8, eventSearch: 9, smartSearch: 10, launcher: 11 }
        for (var k in expected)
            compare(MainTabType[k], expected[k], k)
    }
}
