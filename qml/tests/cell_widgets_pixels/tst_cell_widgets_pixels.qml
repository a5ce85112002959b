import QtQuick 2.15
import QtTest 1.2
import KExtension.ViewCell 1.0 as ViewCellExt
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPlayTypeWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellThumbnailWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellSmartSearchWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellWasherWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellReturnToEMapWidget"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_cell/CellSuite.js" as CellSuite

// The cell buttons and the map picture as drawn over a light picture, and a small map cell's cover.
TestCase {
    id: tc
    name: "CellWidgetsPixels"
    width: 700
    height: 400
    visible: true
    when: windowShown

    readonly property var fm: ViewCellExt.FakeMedia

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

    function checkPixel(image, item, x, y, hex, tolerance, what) {
        var off = Pixels.mismatch(image, scene, item, x, y, hex, tolerance)
        verify(off === "", what + " " + off)
    }
    function shot(name) {
        waitForRendering(scene)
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
}
