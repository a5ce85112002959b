import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPlayTypeWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellThumbnailWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellSmartSearchWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellWasherWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellReturnToEMapWidget"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_cell/CellSuite.js" as CellSuite
import "../cell_widgets/WidgetCells.js" as WidgetCells

// The cell buttons and the map picture as drawn over a light picture, and a small map cell's cover.
TestCase {
    id: tc
    name: "CellWidgetsPixels"
    width: 700
    height: 400
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    FixtureMainPanel { id: panel }

    // A light picture under the widgets, so that their translucent black shows.
    Rectangle {
        id: scene
        width: tc.width
        height: tc.height
        color: "#ffffff"
    }

    Component { id: playTypeComponent; ViewCellPlayTypeControl { width: 40; height: 40 } }
    Component { id: thumbnailComponent; ViewCellThumbnailControl { width: 40; height: 40 } }
    Component { id: smartSearchComponent; ViewCellSmartSearchControl { width: 40; height: 40 } }
    Component { id: washerComponent; ViewCellWasherCover { width: 40; height: 40; buttonEnabled: true } }
    Component { id: emapComponent; ViewCellReturnToEMapWidget { width: 200; height: 150 } }
    Component { id: cellComponent; LayoutPanelViewCell { width: 240; height: 180 } }

    function cleanupTestCase() {
        fm.reset()
        panel.unload()
    }
    function cleanup() {
        fm.setStreamFacts("C_1", {})
        ClientSettingsPlugin.noDataCoverDelay = 0
        // The pointer leaves whatever cell it was over.
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }

    function checkPixel(image, item, x, y, hex, tolerance, what) {
        var off = Pixels.mismatch(image, scene, item, x, y, hex, tolerance)
        verify(off === "", what + " " + off)
    }
    function shot(name) {
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function place(component, x, y, props) {
        var o = createTemporaryObject(component, scene, props || {})
        o.x = x
        o.y = y
        return o
    }

    function test_buttons_and_map_picture() {
        var buttons = [place(playTypeComponent, 10, 10), place(thumbnailComponent, 60, 10),
                       place(smartSearchComponent, 110, 10), place(washerComponent, 160, 10)]
        var map = place(emapComponent, 10, 80, { source: Qt.resolvedUrl("emap_1200x800.svg") })
        var picture = findChild(map, "emapPicture")
        tryCompare(picture, "visible", true)
        var image = shot("cell_buttons")
        // "#99000000" over white: 40 % of white.
        buttons.forEach(function (b, i) { checkPixel(image, b, 2, 2, "#666666", 6, "background of button " + i) })
        checkPixel(image, picture, 0, picture.height / 2, "#313131", 6, "left border of the map picture")
        checkPixel(image, picture, picture.width / 2, 1, "#313131", 6, "top border of the map picture")
        checkPixel(image, picture, 4, picture.height / 2, "#3a6b35", 12, "the map inside its border")
    }

    function test_small_map_cell_cover() {
        CellSuite.prepare(panel, fm)
        var cell = place(cellComponent, 300, 10)
        cell.openEmap("M_1")
        var cover = findChild(cell, "emapTooSmallCover")
        verify(cover.visible)
        var image = shot("small_map_cell")
        checkPixel(image, cover, 3, 3, "#181a1c", 4, "background of the too-small cover")
        var text = findChild(cover, "coverText")
        var p = text.mapToItem(scene, 0, 0), drawn = 0
        for (var y = Math.ceil(p.y); y < p.y + text.height; ++y)
            for (var x = Math.ceil(p.x); x < p.x + text.width; ++x)
                if (Pixels.channels(image.pixel(x, y))[0] > 80)
                    ++drawn
        verify(drawn > 30, "the cover's text")
    }

    // "#99000000" over the picture: 40 % of what the picture has beside the button.
    function checkButtonOverPicture(image, button, what) {
        var beside = Pixels.channels(Pixels.pixelOf(image, scene, button, 2, button.height + 3))
        var hex = Qt.rgba(beside[0] * 0.4 / 255, beside[1] * 0.4 / 255, beside[2] * 0.4 / 255, 1)
        checkPixel(image, button, 2, 2, hex, 8, what + " over the picture " + beside)
    }

    // A fisheye camera in playback with the pointer over it: the row in the top-right corner (the
    // fisheye, snapshot and bookmark controls are not drawn yet), thumbnail and smart search and the
    // switch to live, each on the cell-button background over the picture.
    function test_fisheye_playback_row() {
        var models = CellSuite.prepare(panel, fm)
        verify(panel.decorate(models.standardTopology, { "C_1": { isKesl2Role: true } }))
        fm.setStreamFacts("C_1", { fisheyeDewarp: true })
        var cell = place(cellComponent, 10, 10, { width: 400, height: 240 })
        cell.playback("C_1", Date.parse("2026-01-05T10:00:10Z"))
        wait(0)
        fm.advance(400)
        compare(cell.playState, KvViewCellPlayState.playing)
        tryCompare(cell, "isFisheye", true)
        mouseMove(cell, 100, 120)
        var box = findChild(cell, "controlRowBox")
        tryCompare(box, "visible", true)
        var buttons = ["thumbnailControl", "smartSearchControl", "playTypeControl"].map(function (name) {
            var b = findChild(cell, name)
            verify(b.visible, name)
            return b
        })
        compare(findChild(cell, "playTypeControl").tooltip.text, "Live now")
        compare(cell.digitalZoomAvailable, false)
        var image = shot("fisheye_playback_row")
        var corner = box.mapToItem(cell, box.width, 0)
        compare(Math.round(corner.x), cell.width)
        buttons.forEach(function (b) { checkButtonOverPicture(image, b, b.objectName) })
    }

    // The second member of a synchronised playback has no recording yet: its no-data cover with the
    // next-clip button, beside the member that plays.
    function test_synchronised_no_data_cover() {
        var models = CellSuite.prepare(panel, fm)
        var cells = WidgetCells.synchronisedPair(tc, fm, panel, models, cellComponent, scene)
        cells[1].x = 260
        var cover = findChild(cells[1], "noDataCover")
        tryCompare(cover, "active", true)
        var image = shot("synchronised_no_data")
        // below the bookmark corner, which a camera of the server's generation shows in playback
        checkPixel(image, cover.item, 3, 44, "#181a1c", 4, "background of the no-data cover")
        var text = findChild(cover.item, "noDataText")
        verify(Pixels.brightest(image, scene, text, 0, 0, text.width, text.height)[0] > 80, "the no-data text")
        var next = findChild(cover.item, "nextClipButton")
        verify(next.visible)
        verify(Pixels.brightest(image, scene, next, 0, 0, next.width, next.height)[0] > 80, "the next-clip button")
        // The member that plays shows its picture.
        verify(!findChild(cells[0], "noDataCover").active)
        checkPixel(image, cells[0], cells[0].width / 2, cells[0].height / 2, "#c83c28", 40, "C_1's picture")
    }

    // A camera opened from a map: the map's small picture in the bottom-left corner of the picture,
    // framed, while the pointer is over the cell.
    function test_return_to_map_picture_in_a_cell() {
        CellSuite.prepare(panel, fm)
        var cell = place(cellComponent, 10, 10, { width: 400, height: 240, nodeID: "C_1", hasEmapBinding: true,
                                                  bindingEmapSource: Qt.resolvedUrl("emap_1200x800.svg") })
        cell.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(400)
        mouseMove(cell, 200, 120)
        var picture = findChild(cell, "emapPicture")
        tryCompare(findChild(cell, "returnToEMap"), "visible", true)
        tryCompare(picture, "visible", true)
        var image = shot("return_to_map_in_a_cell")
        var corner = picture.mapToItem(cell, 0, picture.height)
        compare([Math.round(corner.x), Math.round(corner.y)], [5, cell.height - 5])
        checkPixel(image, picture, 0, picture.height / 2, "#313131", 6, "left border of the map picture")
        checkPixel(image, picture, picture.width / 2, picture.height - 1, "#313131", 6, "bottom border of the map picture")
        checkPixel(image, picture, picture.width / 2, picture.height / 2, "#d8d2b8", 12, "the map inside its border")
        checkPixel(image, cell, 200, 120, "#c83c28", 40, "the camera's picture beside it")
    }
}
