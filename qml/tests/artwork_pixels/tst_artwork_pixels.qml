import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/FramelessWindow"
import "qrc:/Kesl2/Login"
import "../main_panel/MainPanelFixture.js" as Fx

// The pictures as a user meets them, at 1280 x 800: the sign-in page with the logo and the version,
// the main panel with its toolbar (window buttons told apart, feature buttons drawn, tips on
// hovering, menus inside the window) and the about panel. The screenshots stay in the suite's
// screenshot folder for a reviewer.
TestCase {
    id: tc
    name: "ArtworkPixels"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    property var panel: null
    property var signIn: null

    Component {
        id: signInFrame
        FramelessWindow {
            x: 0; y: 0; width: 1280; height: 800
            visible: true
            property alias page: loginPage
            LoginPage { id: loginPage }
        }
    }

    // ---- pixels -------------------------------------------------------------------------------

    function rgb(c) { return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)] }
    function rectOf(item) {
        var p = item.mapToItem(null, 0, 0)
        return { x: Math.round(p.x), y: Math.round(p.y), w: Math.round(item.width), h: Math.round(item.height) }
    }
    function differs(a, b, tolerance) {
        return Math.abs(a[0] - b[0]) > tolerance || Math.abs(a[1] - b[1]) > tolerance || Math.abs(a[2] - b[2]) > tolerance
    }
    // The colours of an area, each with its count.
    function coloursIn(image, r) {
        var counts = {}
        for (var y = r.y; y < r.y + r.h; ++y)
            for (var x = r.x; x < r.x + r.w; ++x) {
                var k = rgb(image.pixel(x, y)).join()
                counts[k] = (counts[k] || 0) + 1
            }
        return counts
    }
    // Share of the pixels of two equal areas that differ clearly.
    function differenceOf(image, a, b) {
        var w = Math.min(a.w, b.w), h = Math.min(a.h, b.h), n = 0
        for (var y = 0; y < h; ++y)
            for (var x = 0; x < w; ++x)
                if (differs(rgb(image.pixel(a.x + x, a.y + y)), rgb(image.pixel(b.x + x, b.y + y)), 40))
                    ++n
        return n / (w * h)
    }
    // The drawing in an area over its background (the colour of the area's corner): how many
    // colours it has and how much of its bounding box it covers. A flat square covers all of it; a
    // glyph of strokes, a small part.
    function drawingIn(image, r) {
        var bg = rgb(image.pixel(r.x, r.y))
        var minX = r.x + r.w, minY = r.y + r.h, maxX = -1, maxY = -1, covered = 0
        var colours = {}
        for (var y = r.y; y < r.y + r.h; ++y)
            for (var x = r.x; x < r.x + r.w; ++x) {
                var c = rgb(image.pixel(x, y))
                colours[c.join()] = true
                if (!differs(c, bg, 24))
                    continue
                ++covered
                minX = Math.min(minX, x); maxX = Math.max(maxX, x)
                minY = Math.min(minY, y); maxY = Math.max(maxY, y)
            }
        var box = maxX < 0 ? 0 : (maxX - minX + 1) * (maxY - minY + 1)
        return { colours: Object.keys(colours).length, covered: covered, coverage: box > 0 ? covered / box : 0 }
    }
    function versionPattern() {
        var v = String(cmakeProjectVersion).replace(/\./g, "\\.")
        return new RegExp("^v" + v + "(\\+[0-9a-f]{7,})? \\(64-bit\\)$")
    }
    function checkVersion(text) {
        verify(cmakeProjectVersion !== "", "the project states a version")
        verify(versionPattern().test(text), "version text '" + text + "' against the project's " + cmakeProjectVersion)
        compare(text, "v" + Qt.application.version + " (64-bit)")
    }
    // Grabbing renders the scene as it is now; waiting for a frame would wait out its timeout when
    // nothing changes, long enough for a tip to hide itself.
    function shot(name, window) {
        var item = window ? window.contentItem : tc.Window.contentItem
        var image = grabImage(item)
        image.save(benchControl.screenshotPath(name))
        return image
    }

    // ---- the scenes ---------------------------------------------------------------------------

    function initTestCase() {
        benchControl.usePreferences("")
        UserManagementPlugin.permissionList = Fx.all
        framework.set("host", "192.0.2.1")
        // the window buttons make their tips in the application window, as in the program
        ApplicationInfo.appWindow = tc.Window.window
        var c = Qt.createComponent("qrc:///Kesl2/MainPanel.qml")
        compare(c.status, Component.Ready, c.errorString())
        panel = c.createObject(tc, { width: tc.width, height: tc.height, mainWindow: tc.Window.window })
        panel.toolbar.tabView.removeDuration = 0
        panel.logout = false
        tryVerify(function () { return panel.toolbar.featuresMined }, 5000)
        tryCompare(panel.toolbar.tabView, "tabCount", 1)
        panel.toolbar.appendTabView(Fx.T.live)
        panel.toolbar.appendTabView(Fx.T.logSearch)
    }
    function cleanupTestCase() {
        if (signIn)
            signIn.destroy()
        ApplicationInfo.appWindow = null
        panel.destroy()
    }
    function cleanup() {
        mouseMove(panel, tc.width / 2, tc.height / 2)
    }

    function test_1_sign_in_page() {
        // the ordinary client (the video-wall plug-in makes it the video-wall client)
        benchControl.removeContextProperty("MatrixClientPlugin")
        signIn = signInFrame.createObject(null)
        var page = signIn.page
        var logo = findChild(page, "productLogo")
        tryCompare(logo, "status", Image.Ready)
        benchControl.waitForFrame(signIn.contentItem)
        var image = shot("sign_in", signIn)
        // the logo: an eye and the product's name, not a flat shape
        var d = drawingIn(image, rectOf(logo))
        verify(d.colours >= 3, "logo colours: " + d.colours)
        verify(d.coverage < 0.75, "logo coverage: " + d.coverage)
        verify(d.covered > 100, "logo drawn")
        var account = findChild(page, "accountPicture")
        verify(drawingIn(image, rectOf(account)).colours >= 3)
        checkVersion(findChild(page, "kesl2Version").text)
        signIn.destroy()
        signIn = null
        benchControl.resetFake("MatrixClientPlugin")
    }

    function test_2_window_buttons_differ() {
        var wc = panel.toolbar.windowController
        var names = ["windowCloseButton", "windowMinimizeButton", "windowFullScreenButton"]
        var row = findChild(wc, "windowButtonsOther")
        verify(row.visible, "the arrangement of this platform")
        var buttons = names.map(function (n) { return findChild(row, n) })
        var image = shot("main_panel")
        // in the active and in the inactive window every pair differs clearly (over 3 % of the 16 x 16
        // pictures: the glyphs alone, on the grey discs of an inactive window)
        ;[true, false].forEach(function (active) {
            buttons.forEach(function (b) { b.windowActive = active })
            var img = shot(active ? "window_buttons_active" : "window_buttons_inactive")
            var icons = buttons.map(function (b) { return rectOf(findChild(b, "windowButtonIcon")) })
            for (var i = 0; i < icons.length; ++i)
                for (var j = i + 1; j < icons.length; ++j) {
                    var f = differenceOf(img, icons[i], icons[j])
                    verify(f > 0.03, names[i] + " and " + names[j] + (active ? " (active)" : " (inactive)")
                           + " differ on " + Math.round(f * 100) + "% only")
                }
        })
        buttons.forEach(function (b) { b.windowActive = Qt.binding(function () { return b.Window.active }) })
    }

    function test_3_toolbar_buttons_are_drawn_and_tipped() {
        var placed = panel.toolbar.functionButtons.placedButtons
        compare(placed.length, 3)
        var image = shot("main_panel")
        for (var i = 0; i < placed.length; ++i) {
            var g = placed[i]
            var d = drawingIn(image, rectOf(g))
            verify(d.colours >= 2, g.objectName + " colours: " + d.colours)
            verify(d.covered > 20 && d.coverage < 0.75, g.objectName + " is a flat fill (" + d.coverage + ")")
            // the tip within 1.5 s of resting on the button, on screen and inside the window
            var before = grabImage(tc.Window.contentItem)
            mouseMove(g, g.width / 2, g.height / 2)
            var tipName = "kvtip_" + g.objectName + "_button"
            var tip = null
            tryVerify(function () {
                tip = findChild(tc.Window.contentItem, tipName)
                return tip !== null && tip.visible
            }, 1500, g.objectName + " shows a tip")
            verify(tip.text !== "", g.objectName + " tip text")
            compare(tip.text, g.tipText)
            var r = rectOf(tip)
            verify(r.x >= 0 && r.y >= 0 && r.x + r.w <= tc.width && r.y + r.h <= tc.height, "tip inside the window")
            // on screen: under the bar, near the button, the picture changed where the tip is drawn
            var after = shot("tip_" + g.objectName)
            var b = rectOf(g), changed = 0
            for (var y = b.y + b.h + 2; y < b.y + b.h + 60; ++y)
                for (var x = Math.max(0, b.x - 150); x < Math.min(tc.width, b.x + b.w + 150); ++x)
                    if (differs(rgb(before.pixel(x, y)), rgb(after.pixel(x, y)), 24))
                        ++changed
            verify(changed > 300, g.objectName + " tip drawn on " + changed + " pixels")
            mouseMove(panel, tc.width / 2, tc.height / 2)
            tryVerify(function () { return !tip || !tip.visible })
        }
    }

    function test_4_window_button_tips() {
        var row = findChild(panel.toolbar.windowController, "windowButtonsOther")
        ;[["windowCloseButton", "windowCloseTip"], ["windowMinimizeButton", "windowMinimizeTip"],
          ["windowFullScreenButton", "windowFullScreenTip"]].forEach(function (pair) {
            var b = findChild(row, pair[0])
            mouseMove(b, b.width / 2, b.height / 2)
            var tip = null
            tryVerify(function () {
                tip = findChild(tc.Window.contentItem, pair[1])
                return tip !== null && tip.visible && tip.text !== ""
            }, 1500, pair[0] + " shows a tip")
            mouseMove(panel, tc.width / 2, tc.height / 2)
        })
    }

    function test_5_menus_open_inside_the_window() {
        var placed = panel.toolbar.functionButtons.placedButtons
        for (var i = 0; i < placed.length; ++i) {
            var g = placed[i]
            mouseClick(g, g.width / 2, g.height / 2)
            var list = g.selectionList
            tryCompare(list, "opened", true)
            var bg = list.background.mapToItem(null, 0, 0)
            verify(bg.x >= 0, g.objectName + " menu left edge " + bg.x)
            verify(bg.x + list.width <= tc.width, g.objectName + " menu right edge " + (bg.x + list.width))
            verify(bg.y + list.height <= tc.height, g.objectName + " menu bottom " + (bg.y + list.height))
            var image = shot("menu_" + g.objectName)
            // its items show their icons
            var items = []
            for (var k = 0; k < g.options.length; ++k) {
                var item = findChild(list.contentItem, "groupItem_" + (g.options[k].objectName || ""))
                if (item)
                    items.push(item)
            }
            verify(items.length > 0)
            var icon = findChild(items[0], "groupItemIcon")
            verify(drawingIn(image, rectOf(icon)).colours >= 2, g.objectName + " item icon drawn")
            list.close()
            tryCompare(list, "opened", false)
        }
    }

    function test_6_about_panel() {
        var settings = null
        var placed = panel.toolbar.functionButtons.placedButtons
        for (var i = 0; i < placed.length; ++i)
            if (placed[i].objectName === "toolbarGroup_settings")
                settings = placed[i]
        verify(settings !== null)
        mouseClick(settings, settings.width / 2, settings.height / 2)
        tryCompare(settings.selectionList, "opened", true)
        var about = findChild(settings.selectionList.contentItem, "groupItem_About")
        verify(about !== null, "the about item")
        mouseClick(about, about.width / 2, about.height / 2)
        var version = null
        tryVerify(function () {
            version = findChild(tc.Window.contentItem, "aboutVersion")
            return version !== null && version.visible
        }, 3000)
        var logo = findChild(tc.Window.contentItem, "aboutLogo")
        tryCompare(logo, "status", Image.Ready)
        verify(benchControl.drawNow(logo), "a frame drawn")
        var image = shot("about_panel")
        checkVersion(version.text)
        var d = drawingIn(image, rectOf(logo))
        verify(d.colours >= 3 && d.coverage < 0.75, "about logo drawn")
        var pack = findChild(tc.Window.contentItem, "aboutDevicePackText")
        verify(!pack || !pack.visible || /v\d|not installed/.test(pack.text), "device pack line: " + (pack ? pack.text : ""))
        keyClick(Qt.Key_Escape)
    }
}
