import QtQuick 2.15
import QtTest 1.2
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_panel/PanelSuite.js" as PanelSuite

// The cell menus and the display-information editor as drawn: the live menu with the stream
// sub-menu open (automatic choice, the third stream bold), the playback menu with its synchronised
// play entry, the display sub-menu, and the editor while a field is dragged between the bars.
TestCase {
    id: tc
    name: "CellMenusPixels"
    width: 1000
    height: 650
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property color globalColor: Preferences.settings.style.common.globalColor
    property var matrixPlugin: null

    FixtureMainPanel { id: mainPanel }
    Rectangle {
        id: scene
        width: 1000
        height: 650
        color: "#ffffff"
        LayoutPanel { id: panel; width: 900; height: 600; enabledAddedEffect: false; hostWindow: tc.Window.window }
    }

    function initTestCase() {
        var models = PanelSuite.prepare(mainPanel, fm)
        verify(mainPanel.decorate(models.standardTopology, { "": { isKesl2Role: true } }))
        zoneClock.use("UTC")
        if (benchControl.contextProperty("MatrixClientPlugin")) {
            matrixPlugin = benchControl.contextProperty("MatrixClientPlugin")
            benchControl.removeContextProperty("MatrixClientPlugin")
        }
        panel.playLiveCell(0, "C_1")
        panel.playbackCell(1, { nodeID: "C_1" }, Date.UTC(2026, 11, 14, 10, 0, 5))
        wait(0)
        fm.advance(1000)
        compare(cell(0).playState, KvViewCellPlayState.playing)
        mouseMove(scene, 990, 640)
    }
    function cleanupTestCase() {
        if (matrixPlugin)
            benchControl.setContextProperty("MatrixClientPlugin", matrixPlugin)
        ViewCellSelectionViewModel.unselect()
        fm.reset()
        mainPanel.unload()
    }
    function cleanup() {
        panel.closeMenu()
        mouseMove(scene, 990, 640)
    }

    function cell(i) { return panel.getViewCellByIndex(i) }
    function logic() { return findChild(panel, "layoutPanelLogic") }
    function shot(item, name) {
        benchControl.waitForFrame(item)
        var image = grabImage(item)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function hover(menu, text) {
        var row = menu.getListItemByName(text)
        mouseMove(row, row.width / 2, row.height / 2)
    }
    // Text of the entry's colour is drawn somewhere in the row.
    function expectText(img, row, what) {
        verify(Pixels.anyNear(img, tc, row, 40, 0, row.width - 40, row.height, "#616161", 40), what)
    }

    function test_live_menu_with_streams() {
        var c = cell(0)
        c.streamIdx = 3
        verify(c.enableAutoStream)
        mouseClick(c, 40, 40, Qt.RightButton)
        var menu = logic().menuLoader.item
        CameraInformationPlugin.emitNow("getCameraResolutionsResp", true, "C_1", "",
                                        [{ width: 1920, height: 1080 }, { width: 1280, height: 720 },
                                         { width: 640, height: 360 }])
        hover(menu, "Viewing quality")
        var sub = logic().subMenuLoader.item
        verify(sub.entry(2).bold)
        var img = shot(tc, "cell_menus_live_streams")
        Pixels.expectAt(tc, img, menu, menu.width - 4, 4, "#f6f6f6", "live menu")
        Pixels.expectAt(tc, img, sub, sub.width - 4, sub.height - 4, "#f6f6f6", "stream menu")
        expectText(img, sub.entry(2), "third stream")
        // The bold entry's strokes are darker and wider than the same text drawn plain.
        var boldDark = 0, plainDark = 0
        Pixels.scan(img, tc, sub.entry(2), 40, 0, 80, 30, function (p) { if (p[0] < 150) ++boldDark; return false })
        Pixels.scan(img, tc, sub.entry(1), 40, 0, 80, 30, function (p) { if (p[0] < 150) ++plainDark; return false })
        verify(boldDark > plainDark, boldDark + " dark pixels bold, " + plainDark + " plain")
        // The automatic entry's check mark.
        var check = findChild(sub.autoEntry(), "resolutionCheck")
        verify(check.visible)
        verify(Pixels.scan(img, tc, check, 0, 0, check.width, check.height,
                           function (p) { return !Pixels.within(p, [246, 246, 246], 20) }), "check mark drawn")
        // The sub-menu opens beside the entry, on the menu's right.
        compare(sub.x, menu.x + menu.width)
    }

    function test_playback_menu_with_sync() {
        mouseClick(cell(1), 40, 40, Qt.RightButton)
        var menu = logic().menuLoader.item
        compare(menu.objectName, "playbackRightClickMenu")
        var text = "Synchronized play ( 10:00:05 )"
        verify(menu.getListItemByName(text) !== null)
        var img = shot(tc, "cell_menus_playback_sync")
        Pixels.expectAt(tc, img, menu, 4, menu.height - 4, "#f6f6f6", "playback menu")
        expectText(img, menu.getListItemByName(text), "synchronised play entry")
    }

    function test_display_sub_menu() {
        mouseClick(cell(0), 60, 60, Qt.RightButton)
        var menu = logic().menuLoader.item
        hover(menu, "Display information")
        var sub = logic().subMenuLoader.item
        compare(sub.objectName, "displayInformationMenu")
        var img = shot(tc, "cell_menus_display_sub_menu")
        Pixels.expectAt(tc, img, sub, sub.width - 4, 4, "#f6f6f6", "display sub-menu")
        expectText(img, sub.getListItemByName("Edit display information"), "edit entry")
    }

    function test_editor_while_dragging() {
        var c = cell(0)
        c.displayOptions = [["status", "camName", "serverTime"], ["codec"]]
        logic().openDisplaySettings(c)
        var d = logic().displaySettingsLoader.item
        var page = findChild(d.window.contentItem, "displaySettingsPage")
        benchControl.waitForFrame(page)
        var bottom = d.displayPanel.bottomBar
        var codec = bottom.fieldItem("codec")
        var from = codec.mapToItem(page, codec.width / 2, codec.height / 2)
        var to = d.displayPanel.topBar.mapToItem(page, d.displayPanel.topBar.width / 2, 120)
        mousePress(page, from.x, from.y)
        for (var i = 1; i <= 8; ++i) {
            mouseMove(page, from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8, -1, Qt.LeftButton)
            wait(0)
        }
        var lifted = findChild(page, "displayField_codec")
        compare(lifted.parent, page)
        benchControl.waitForFrame(page)
        var img = grabImage(page)
        img.save(benchControl.screenshotPath("cell_menus_display_editor_drag"))
        var top = d.displayPanel.topBar
        verify(Pixels.mismatch(img, page, top, top.width - 40, top.height / 2, "#25282b") === "", "top bar")
        verify(Pixels.mismatch(img, page, top, 0, 0, globalColor) === "", "bar border while dragging")
        var name = findChild(page, "displayField_camName")
        verify(Pixels.mismatch(img, page, name, 2, 2, "#515b61") === "", "field")
        verify(Pixels.mismatch(img, page, lifted, 1, lifted.height / 2, globalColor) === "", "dragged field's border")
        verify(Pixels.mismatch(img, page, lifted, 3, 3, "#515b61") === "", "dragged field")
        mouseRelease(page, to.x, to.y)
        d.close()
        tryCompare(logic().displaySettingsLoader, "item", null)
    }
}
