import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab"
import "qrc:/Kesl2/MainTab/SendToScreenPanel"
import "qrc:/Kesl2/Common/ScreenWindow"
import "qrc:/Kesl2/Common/ScreenViewer"
import "Screens.js" as Screens

// The send-to-screen map (sizes, boxes, drops, type icons), the number shown on a screen, and the
// windows of the other screens.
TestCase {
    id: tc
    name: "Screens"
    width: 800
    height: 500
    visible: true
    when: windowShown

    Component {
        id: logicComponent
        ScreenDisplayLogic {}
    }
    Component {
        id: panelComponent
        SendToScreenPanel {
            x: 20; y: 20
            Component.onCompleted: identityIndicator.flags = Qt.ToolTip | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus
        }
    }
    Component {
        id: indicatorComponent
        ScreenIdentityIndicator {}
    }
    Component {
        id: mainWindowComponent
        Window { width: 400; height: 300 }
    }
    Component {
        id: dragComponent
        Rectangle {
            property string tabUid: "dragged"
            width: 20; height: 20
            Drag.dragType: Drag.Internal
            Drag.keys: ["mainTabDelegateDragAndDropKey"]
            Drag.source: this
            Drag.hotSpot: Qt.point(10, 10)
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function args(s, i) { return Array.prototype.slice.call(s.signalArguments[i]) }
    function near(actual, expected, what) {
        verify(Math.abs(actual - expected) < 0.05, what + ": " + actual + " is not " + expected)
    }

    function init() {
        benchControl.resetFake("ScreenInfoPlugin")
    }
    function cleanup() {
        cleanupWindows()
    }

    // ---- map sizes -----------------------------------------------------------------------------

    function test_map_sizes_data() {
        return [
            { tag: "one screen", screens: Screens.one, desktop: [1920, 1080], area: [230, 70], boundary: [124.4, 70] },
            { tag: "two side by side", screens: Screens.two, desktop: [3840, 1080], area: [230, 70], boundary: [230, 64.7] },
            { tag: "three in a row", screens: Screens.three, desktop: [5760, 1080], area: [230, 70], boundary: [230, 43.1] },
            { tag: "five columns", screens: Screens.columns(5), desktop: [9600, 1080], area: [260, 70], boundary: [260, 29.25] },
            { tag: "eight columns", screens: Screens.columns(8), desktop: [15360, 1080], area: [410, 70], boundary: [410, 28.83] },
            { tag: "three rows", screens: Screens.rows(3), desktop: [1920, 3240], area: [230, 110], boundary: [65.19, 110] },
            { tag: "nine rows", screens: Screens.rows(9), desktop: [1920, 9720], area: [230, 310], boundary: [61.23, 310] },
            { tag: "left of the primary", screens: Screens.leftOfPrimary, desktop: [3840, 1080], area: [230, 70], boundary: [230, 64.7] },
            { tag: "empty", screens: [], desktop: [0, 0], area: [0, 0], boundary: [0, 0] },
            { tag: "missing", screens: undefined, desktop: [0, 0], area: [0, 0], boundary: [0, 0] }
        ]
    }
    function test_map_sizes(data) {
        var l = createTemporaryObject(logicComponent, tc, { screenInfoList: data.screens })
        compare(l.originalBoundarySize, Qt.size(data.desktop[0], data.desktop[1]))
        compare(l.dispAreaSize, Qt.size(data.area[0], data.area[1]))
        near(l.dispBoundarySize.width, data.boundary[0], "boundary width")
        near(l.dispBoundarySize.height, data.boundary[1], "boundary height")
    }

    function test_sizes_follow_the_list_and_start_at_one() {
        var l = createTemporaryObject(logicComponent, tc)
        compare(l.originalBoundarySize, Qt.size(0, 0))
        var fresh = Qt.createQmlObject("import QtQuick 2.15; QtObject { property size s: Qt.size(1, 1) }", tc)
        l.screenInfoList = Screens.one
        compare(l.dispAreaSize, Qt.size(230, 70))
        l.screenInfoList = Screens.rows(3)
        compare(l.dispAreaSize, Qt.size(230, 110))
        compare(l.maxResolution, Qt.size(1920, 1080))
        fresh.destroy()
    }

    function test_panel_size_and_boxes_data() {
        return [
            { tag: "one", screens: Screens.one },
            { tag: "two", screens: Screens.two },
            { tag: "left of the primary", screens: Screens.leftOfPrimary },
            { tag: "three rows", screens: Screens.rows(3) },
            { tag: "five columns", screens: Screens.columns(5) }
        ]
    }
    function test_panel_size_and_boxes(data) {
        var p = createTemporaryObject(panelComponent, tc, { screenInfoList: data.screens })
        compare(p.width, 40 + p.logic.dispAreaSize.width + 40)
        compare(p.height, 50 + p.logic.dispAreaSize.height + 40)
        var boxes = []
        for (var i = 0; i < data.screens.length; ++i) {
            var b = p.viewer.getDelegateItem(i)
            var r = b.mapToItem(p, 0, 0)
            boxes.push(Qt.rect(r.x, r.y, b.width, b.height))
            compare(b.screenIndex, i)
            near(b.width, 1920 * p.logic.resizeRatio, "box width")
            // inside the panel's map area
            verify(r.x >= 40 && r.x + b.width <= 40 + p.logic.dispAreaSize.width + 0.01, "box " + i + " x")
            verify(r.y >= 50 && r.y + b.height <= 50 + p.logic.dispAreaSize.height + 0.01, "box " + i + " y")
        }
        // laid out as on the desktop: the boxes touch but do not overlap
        for (var a = 0; a < boxes.length; ++a)
            for (var c = a + 1; c < boxes.length; ++c) {
                var A = boxes[a], C = boxes[c]
                var overlap = Math.min(A.x + A.width, C.x + C.width) - Math.max(A.x, C.x) > 0.01
                        && Math.min(A.y + A.height, C.y + C.height) - Math.max(A.y, C.y) > 0.01
                verify(!overlap, "boxes " + a + " and " + c)
            }
        // the screen left of the primary one is drawn left of it
        if (data.tag === "left of the primary")
            verify(boxes[1].x < boxes[0].x)
    }

    function test_drag_over_a_box_shows_the_screen_number() {
        var p = createTemporaryObject(panelComponent, tc, { screenInfoList: Screens.two })
        var dropped = spy(p, "dropped")
        var box = p.viewer.getDelegateItem(1)
        var d = createTemporaryObject(dragComponent, tc)
        d.x = 0; d.y = 400
        d.Drag.active = true
        var c = box.mapToItem(tc, box.width / 2, box.height / 2)
        d.x = c.x - 10; d.y = c.y - 10
        tryCompare(box, "containsDrag", true)
        compare(box.borderSize, 2)
        compare(p.identityIndicator.screenIdx, 1)
        compare(Qt.rect(p.identityIndicator.x, p.identityIndicator.y, p.identityIndicator.width, p.identityIndicator.height),
                Qt.rect(1920, 0, 1920, 1080))
        // leaving removes both
        d.x = 0; d.y = 400
        tryCompare(box, "containsDrag", false)
        compare(box.borderSize, 0)
        compare(p.identityIndicator.screenIdx, -1)
        // dropping: the screen's id and the drag's source, and the number goes
        d.x = c.x - 10; d.y = c.y - 10
        tryCompare(box, "containsDrag", true)
        d.Drag.drop()
        compare(dropped.count, 1)
        compare(args(dropped, 0)[0], 1)
        compare(args(dropped, 0)[1].tabUid, "dragged")
        compare(p.identityIndicator.screenIdx, -1)
        verify(!p.identityIndicator.visible)
    }

    function test_other_drags_are_refused() {
        var p = createTemporaryObject(panelComponent, tc, { screenInfoList: Screens.two })
        var box = p.viewer.getDelegateItem(0)
        var d = createTemporaryObject(dragComponent, tc)
        d.Drag.keys = ["somethingElse"]
        d.Drag.active = true
        var c = box.mapToItem(tc, box.width / 2, box.height / 2)
        d.x = c.x - 10; d.y = c.y - 10
        wait(50)
        verify(!box.containsDrag)
        compare(p.identityIndicator.screenIdx, -1)
    }

    function test_screen_type_icons_data() {
        return [
            { tag: "live", screen: 0, type: MainTabType.live, icon: "icon_drag_live" },
            { tag: "e-map on screen 2", screen: 1, type: MainTabType.emap, icon: "icon_drag_emap" },
            { tag: "event search", screen: 1, type: MainTabType.eventSearch, icon: "icon_drag_event_search" },
            { tag: "smart search: none", screen: 0, type: MainTabType.smartSearch, icon: "" },
            { tag: "launcher: none", screen: 0, type: MainTabType.launcher, icon: "" },
            { tag: "none", screen: 0, type: MainTabType.none, icon: "" }
        ]
    }
    function test_screen_type_icons(data) {
        var p = createTemporaryObject(panelComponent, tc, { screenInfoList: Screens.two })
        p.setScreenType(data.screen, data.type)
        var box = p.viewer.getDelegateItem(data.screen)
        var icon = findChild(box, "screenTypeIcon")
        compare(box.screenType, data.type)
        compare(icon.visible, data.icon !== "")
        if (data.icon !== "")
            verify(String(icon.source).indexOf(data.icon + ".svg") > 0, String(icon.source))
        // a negative index or a screen without a box is ignored
        p.setScreenType(-1, MainTabType.live)
        p.setScreenType(5, MainTabType.live)
        compare(box.screenType, data.type)
    }

    function test_panel_follows_the_screen_list() {
        var p = createTemporaryObject(panelComponent, tc)
        p.screenInfoList = Qt.binding(function () { return ScreenInfoPlugin.screenInfo })
        compare(p.viewer.count, 0)
        compare(p.width, 80)
        ScreenInfoPlugin.screenInfo = Screens.three
        compare(p.viewer.count, 3)
        compare(p.logic.dispAreaSize, Qt.size(230, 70))
        ScreenInfoPlugin.screenInfo = Screens.rows(3)
        compare(p.height, 50 + 110 + 40)
    }

    // ---- the screen's number -------------------------------------------------------------------

    function test_indicator_shows_and_hides() {
        var ind = createTemporaryObject(indicatorComponent, tc)
        compare(ind.objectName, "screenNumberIndicator")
        compare(ind.screenIdx, -1)
        verify(ind.flags & Qt.WindowDoesNotAcceptFocus)
        verify(ind.flags & Qt.FramelessWindowHint)
        ind.flags = Qt.ToolTip | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus
        ind.showIndicatorOn(Qt.rect(1920, 0, 1920, 1080), 1)
        verify(ind.visible)
        compare(ind.screenIdx, 1)
        compare(Qt.rect(ind.x, ind.y, ind.width, ind.height), Qt.rect(1920, 0, 1920, 1080))
        compare(findChild(ind.contentItem, "screenNumberText").text, "2")
        ind.hide()
        compare(ind.screenIdx, -1)
        verify(!ind.visible)
        compare(findChild(ind.contentItem, "screenNumberText").text, "")
    }

    // ---- windows of the other screens ----------------------------------------------------------

    function cleanupWindows() {
        var l = ScreenWindowControl.screenWindows
        for (var i = 0; i < l.length; ++i)
            if (l[i])
                l[i].destroy()
        ScreenWindowControl.screenWindows = []
        ScreenWindowControl.appWindow = null
        ScreenWindowControl.tabScreenWindowSource = Qt.resolvedUrl("qrc:/Kesl2/Common/ScreenWindow/TabScreenWindow.qml")
        ScreenWindowControl.matrixSettingWindowSource = Qt.resolvedUrl("qrc:/Kesl2/MatrixClient/MatrixClientSettingWindow.qml")
        ScreenWindowControl.matrixScreenWindowSource = Qt.resolvedUrl("qrc:/Kesl2/Common/ScreenWindow/MatrixScreenWindow.qml")
    }

    function test_video_wall_screen_windows() {
        ScreenInfoPlugin.screenInfo = Screens.leftOfPrimary
        ScreenWindowControl.appWindow = createTemporaryObject(mainWindowComponent, tc)
        ScreenWindowControl.mainPanel = tc
        ScreenWindowControl.matrixScreenWindowSource = Qt.resolvedUrl("MatrixWindowStandIn.qml")
        var made = ScreenWindowControl.createMatrixScreenWindow(1)
        compare(made.length, 2)
        var w = ScreenWindowControl.screenWindows[1]
        verify(w.videoWall)
        compare(w.objectName, "screenWindow1")
        compare(w.mainPanel, tc)
        compare(Qt.rect(w.x, w.y, w.width, w.height), Qt.rect(-1920, 0, 1920, 1080))
        compare(ScreenWindowControl.createMatrixScreenWindow(1).length, 0)
    }

    function test_video_wall_settings_window() {
        var parentWin = createTemporaryObject(mainWindowComponent, tc, { x: 100, y: 50, width: 800, height: 600 })
        ScreenWindowControl.matrixSettingWindowSource = Qt.resolvedUrl("SettingWindowStandIn.qml")
        var w = ScreenWindowControl.createMatrixSettingWindow(parentWin)
        verify(w)
        compare(Qt.rect(w.x, w.y, w.width, w.height), Qt.rect(120, 70, 760, 560))
        compare(w.transientParent, parentWin)
        w.destroy()
        // a window that cannot be made is printed and answered with nothing
        ScreenWindowControl.matrixSettingWindowSource = Qt.resolvedUrl("NoSuchSettingWindow.qml")
        benchControl.clearConsole()
        compare(ScreenWindowControl.createMatrixSettingWindow(parentWin), null)
        verify(benchControl.consoleMessages().some(function (l) { return l.indexOf("create setting panel fail:") >= 0 }))
        compare(ScreenWindowControl.createMatrixSettingWindow(null), null)
    }

    function test_tab_screen_windows_are_made_once_per_screen() {
        ScreenInfoPlugin.screenInfo = Screens.three
        var main = createTemporaryObject(mainWindowComponent, tc)
        ScreenWindowControl.appWindow = main
        ScreenWindowControl.mainPanel = tc
        var made = ScreenWindowControl.createTabScreenWindow(1)
        compare(made.length, 2)
        var w = ScreenWindowControl.screenWindows
        compare(w.length, 2)
        for (var i = 0; i < 2; ++i) {
            compare(w[i].objectName, "screenWindow" + i)
            compare(w[i].screenIdx, i)
            compare(w[i].mainPanel, tc)
            compare(w[i].transientParent, main)
            compare(Qt.rect(w[i].x, w[i].y, w[i].width, w[i].height), Qt.rect(i * 1920, 0, 1920, 1080))
            verify(w[i].flags & Qt.FramelessWindowHint)
            verify(w[i].flags & Qt.WindowSystemMenuHint)
            verify(w[i].flags & Qt.WindowMinimizeButtonHint)
            verify(w[i].flags & Qt.WindowMaximizeButtonHint)
        }
        // again: nothing new; further: only the missing one
        compare(ScreenWindowControl.createTabScreenWindow(1).length, 0)
        compare(ScreenWindowControl.screenWindows[0], w[0])
        made = ScreenWindowControl.createTabScreenWindow(2)
        compare(made.length, 1)
        compare(made[0].objectName, "screenWindow2")
        compare(made[0].x, 3840)
        // a screen the plug-in does not describe keeps its place without a window
        compare(ScreenWindowControl.createTabScreenWindow(4).length, 0)
        compare(ScreenWindowControl.screenWindows.length, 5)
        compare(ScreenWindowControl.screenWindows[3], null)
    }

    function test_a_window_that_cannot_be_made_is_logged() {
        ScreenInfoPlugin.screenInfo = Screens.two
        ScreenWindowControl.appWindow = createTemporaryObject(mainWindowComponent, tc)
        ScreenWindowControl.tabScreenWindowSource = "qrc:/Kesl2/Common/ScreenWindow/NoSuchWindow.qml"
        framework.clearRecords()
        compare(ScreenWindowControl.createTabScreenWindow(1).length, 0)
        var logs = framework.logs.filter(function (l) { return l.module === "ScreenWindowControl" })
        compare(logs.length, 2)
        verify(String(logs[0].text).indexOf("Create screen window fail:") === 0, logs[0].text)
        verify(String(logs[0].text).indexOf("NoSuchWindow") > 0, logs[0].text)
        compare(ScreenWindowControl.screenWindows, [null, null])
        // the window appears once it can be made
        ScreenWindowControl.tabScreenWindowSource = "qrc:/Kesl2/Common/ScreenWindow/TabScreenWindow.qml"
        compare(ScreenWindowControl.createTabScreenWindow(1).length, 2)
    }

    function test_blocking_cover_takes_the_pointer() {
        ScreenInfoPlugin.screenInfo = [Screens.screen(0, 0, 0, 600, 400, 0, 0)]
        ScreenWindowControl.appWindow = createTemporaryObject(mainWindowComponent, tc)
        var win = ScreenWindowControl.createTabScreenWindow(0)[0]
        var under = Qt.createQmlObject('import QtQuick 2.15; MouseArea { width: 100; height: 100; hoverEnabled: true; acceptedButtons: Qt.AllButtons }',
                                       win.contentArea)
        var pressed = spy(under, "pressed")
        win.show()
        win.showBlockingEffect()
        verify(win.blockingShown)
        benchControl.waitForFrame(win.contentItem)
        mouseMove(under, 70, 70)
        var buttons = [Qt.LeftButton, Qt.RightButton, Qt.MiddleButton]
        for (var i = 0; i < buttons.length; ++i)
            mouseClick(under, 60, 60, buttons[i])
        mouseMove(under, 50, 50)
        compare(pressed.count, 0)
        verify(!under.containsMouse)
        win.hideBlockingEffect()
        mouseClick(under, 50, 50)
        compare(pressed.count, 1)
        mouseMove(under, 40, 40)
        verify(under.containsMouse)
    }

    function test_full_screen_view_keys() {
        ScreenInfoPlugin.screenInfo = [Screens.screen(0, 0, 0, 600, 400, 0, 0)]
        ScreenWindowControl.appWindow = createTemporaryObject(mainWindowComponent, tc)
        var win = ScreenWindowControl.createTabScreenWindow(0)[0]
        win.show()
        win.requestActivate()
        tryCompare(win, "active", true)
        keyClick(Qt.Key_F, Qt.ControlModifier | Qt.ShiftModifier)
        verify(win.isFullScreenView)
        tryCompare(win, "visibility", Window.FullScreen)
        keyClick(Qt.Key_F, Qt.ControlModifier | Qt.ShiftModifier)
        verify(!win.isFullScreenView)
        keyClick(Qt.Key_F, Qt.ControlModifier | Qt.ShiftModifier)
        verify(win.isFullScreenView)
        // Escape leaves it, unless the escape shortcut is switched off
        win.enableEscapeShortcut = false
        keyClick(Qt.Key_Escape)
        verify(win.isFullScreenView)
        win.enableEscapeShortcut = true
        keyClick(Qt.Key_Escape)
        verify(!win.isFullScreenView)
        tryCompare(win, "visibility", Window.Windowed)
        // Escape out of full-screen view does nothing
        keyClick(Qt.Key_Escape)
        verify(!win.isFullScreenView)
        // the window leaving full screen by itself ends the view
        win.setFullScreenView(true)
        win.showNormal()
        verify(!win.isFullScreenView)
    }
}
