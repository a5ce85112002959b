import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/EMap"
import "../emap/EMapBench.js" as Bench

// The map browser, the selector, the combo box and the delete question as drawn on a 1920-pixel
// screen, over the site's maps and the harness's map pictures.
TestCase {
    id: tc
    name: "EMapPixels"
    width: 1600
    height: 900
    visible: true
    when: windowShown

    Rectangle { anchors.fill: parent; color: "#1e2124" }
    Component { id: gridComponent; EMapGridView { y: 40; width: 1600; height: 860; editable: true } }
    Component { id: toolbarComponent; Toolbar { x: 10; y: 5 } }
    Component { id: selectorComponent; MapSelector { x: 40; y: 25; width: 300 } }
    Component { id: comboComponent; EMapComboBox { x: 400; y: 25 } }

    function init() { Bench.load(benchControl) }
    function cleanup() { benchControl.resetFake("EMapPlugin") }
    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function near(a, b, tolerance) {
        return Math.abs(a.r - b.r) * 255 <= tolerance && Math.abs(a.g - b.g) * 255 <= tolerance
               && Math.abs(a.b - b.b) * 255 <= tolerance
    }
    function cellOf(view, id) {
        var c = null
        tryVerify(function () { c = Bench.cell(view, id); return c !== null })
        waitForItemPolished(findChild(view, "emapGrid"))
        return c
    }

    function grid() {
        var g = createTemporaryObject(gridComponent, tc)
        EMapPluginInterface.requestMapTopology()
        tryVerify(function () { return g.modelCount === 4 })
        return g
    }

    // Three crumbs deep, a cell selected, a name being edited; cells keep 4:3 and a thumbnail
    // shows the map's picture.
    function test_grid() {
        compare(Screen.width, 1920)
        var g = grid()
        var bar = createTemporaryObject(toolbarComponent, tc, { model: g })
        var ids = ["/Campus", "/Campus/North Building"]
        for (var i = 0; i < ids.length; ++i) {
            mouseDoubleClick(cellOf(g, ids[i]), 20 + 15 * i, 20)
            tryCompare(g.breadcrumbs, "currentAreaMapId", ids[i])
        }
        compare(g.breadcrumbs.count, 3)
        fuzzyCompare(g.cellWidth, 202.67, 0.01)
        fuzzyCompare(g.cellHeight, 152, 0.01)
        var roof = cellOf(g, "/Campus/North Building/Roof")
        mouseClick(roof, 10, 10)
        verify(roof.selected)
        var box = findChild(cellOf(g, Bench.floor1), "mapNameBox")
        mouseClick(box)
        verify(box.inputBoxTxtInfo.activeFocus)
        benchControl.waitForFrame(g)
        var img = grabImage(tc)
        save(img, "grid")

        // the selected cell's border, measured across and down its middle
        var p = roof.mapToItem(tc, 0, 0)
        var accent = Qt.rgba(0x34 / 255, 0x98 / 255, 0xdb / 255, 1)
        function borderRun(horizontal) {
            var first = -1, last = -1
            var n = horizontal ? Math.ceil(roof.width) + 4 : Math.ceil(roof.height) + 4
            for (var k = -2; k < n; ++k) {
                var x = horizontal ? Math.floor(p.x) + k : Math.floor(p.x + roof.width / 2)
                var y = horizontal ? Math.floor(p.y + roof.height / 3) : Math.floor(p.y) + k
                if (near(img.pixel(x, y), accent, 40)) {
                    if (first < 0)
                        first = k
                    last = k
                }
            }
            return last - first + 1
        }
        var w = borderRun(true), h = borderRun(false)
        verify(Math.abs(w / h - 4 / 3) < 0.03, w + " x " + h)

        // a thumbnail: the middle of the picture is the map picture's colour
        mouseDoubleClick(cellOf(g, Bench.floor1), 60, 20)
        tryCompare(g.breadcrumbs, "currentAreaMapId", Bench.floor1)
        var lobby = cellOf(g, Bench.lobby)
        var picture = findChild(lobby, "mapPicture")
        tryCompare(picture, "status", Image.Ready)
        benchControl.waitForFrame(g)
        var shot = grabImage(tc)
        save(shot, "grid_thumbnail")
        var c = picture.mapToItem(tc, picture.width / 2, picture.height / 2)
        var colour = benchControl.emapImageColour(Bench.lobby)
        verify(near(shot.pixel(Math.round(c.x), Math.round(c.y)), colour, 12),
               shot.pixel(Math.round(c.x), Math.round(c.y)) + " vs " + colour)
    }

    function test_selector() {
        var s = createTemporaryObject(selectorComponent, tc, { mapName: "Parking",
                                                               mapIdsCameraFocusOn: ["/Campus/Parking"] })
        tryVerify(function () { return s.modelCount === 4 })
        mouseClick(findChild(s, "mapSelectorHeader"))
        var area = null
        tryVerify(function () { area = Bench.cell(s, "/Campus"); return area !== null })
        waitForItemPolished(findChild(s, "mapSelectorItemList"))
        mouseClick(area)
        compare(s.currentAreaId, "/Campus")
        tryVerify(function () { return Bench.cell(s, "/Campus/Parking") !== null })
        benchControl.waitForFrame(s)
        var img = grabImage(tc)
        save(img, "selector")
        var menu = findChild(s, "mapSelectorDropdownMenu")
        verify(menu.height <= 300)
        // the list ends where its height says: its colour inside, the page's below
        var bottom = menu.mapToItem(tc, menu.width / 2, menu.height)
        verify(near(img.pixel(Math.round(bottom.x), Math.round(bottom.y) - 3), Qt.rgba(0x33 / 255, 0x39 / 255, 0x3d / 255, 1), 10))
        verify(near(img.pixel(Math.round(bottom.x), Math.round(bottom.y) + 3), Qt.rgba(0x1e / 255, 0x21 / 255, 0x24 / 255, 1), 10))
        // the back row and the camera-marked map are drawn
        verify(findChild(s, "mapSelectorBackToolbar").visible)
        var icon = findChild(Bench.cell(s, "/Campus/Parking"), "mapSelectorRowIcon")
        compare(icon.status, Image.Ready)
        verify(icon.source.toString().indexOf("withCamera") > 0)
    }

    function test_combo_box() {
        var c = createTemporaryObject(comboComponent, tc, { hostPage: tc })
        tryVerify(function () { return c.model !== null })
        c.setup("/Warehouse/Storage")
        mouseClick(findChild(c, "mapSelectorHeader"))
        verify(c.showList)
        tryVerify(function () { return Bench.cell(c, "/Warehouse/Storage") !== null })
        benchControl.waitForFrame(c)
        var img = grabImage(tc)
        save(img, "combo_box")
        compare(findChild(c, "mapSelectorName").text, "Storage")
        var menu = findChild(c, "mapSelectorDropdownMenu")
        verify(menu.height <= 190)
    }

    function test_delete_question() {
        var g = grid()
        var bar = createTemporaryObject(toolbarComponent, tc, { model: g })
        mouseClick(cellOf(g, "/Warehouse"), 20, 20)
        mouseClick(findChild(bar, "emapDeleteButton"))
        var box = findChild(bar, "emapDeleteConfirm")
        tryCompare(box, "visible", true)
        wait(box.slideDuration + 100)
        compare(box.messageTxtInfo.text, "Delete selected folder?")
        var shot = grabImage(box.contentItem)
        save(shot, "delete_question")
        verify(near(shot.pixel(5, Math.round(box.height / 2)), box.boxColor, 10))
        mouseClick(findChild(box.contentItem, "btnCancel"))
        tryCompare(box, "visible", false)
    }
}
