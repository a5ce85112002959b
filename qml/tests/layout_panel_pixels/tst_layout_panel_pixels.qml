import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/Common/Topology/LogicalTree"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_panel/PanelSuite.js" as PanelSuite

// A 3 x 3 layout panel as drawn: seven cameras with the selected cell's merge frame, two cells
// hinted while cameras are dragged over them, and the panel after a 2 x 2 block is merged. The
// panel is a pixel wider and higher than its cells, so its own background shows there.
TestCase {
    id: tc
    name: "LayoutPanelPixels"
    width: 1000
    height: 650
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    FixtureMainPanel { id: mainPanel }
    Rectangle {
        id: scene
        width: 1000
        height: 650
        color: "#ffffff"
        LayoutPanel { id: panel; width: 901; height: 601 }
    }
    Component {
        id: treeDragComponent
        Item {
            width: 4
            height: 4
            property int dragNum: 2
            property int maxCell: 0
            Drag.keys: [LogicalTreeDragAndDrop.key]
        }
    }

    readonly property var cameras: ["C_1", "C_2", "C_3", "C_4", "S_2/C_7", "C_1", "C_3"]

    function initTestCase() {
        PanelSuite.prepare(mainPanel, fm)
        panel.switchLayout(Layout.getLayout_3x3())
        panel.enabledAddedEffect = false
        panel.replaceCamerasInCells(cameras, 0)
        wait(0)
        fm.advance(1000)
        panel.getAllViewCells().slice(0, 7).forEach(function (c, i) {
            compare(c.playState, KvViewCellPlayState.playing, "cell " + i)
        })
    }
    function cleanupTestCase() {
        ViewCellSelectionViewModel.unselect()
        fm.reset()
        mainPanel.unload()
    }

    function shot(name) {
        verify(benchControl.drawNow(scene), "a frame drawn")
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function at(image, x, y) { return Pixels.channels(image.pixel(x, y)) }
    function mixed(under, colour, alpha) {
        return under.map(function (u, k) { return Math.round(u * (1 - alpha) + colour[k] * alpha) })
    }
    function check(got, want, what) {
        verify(Pixels.within(got, want, 4), what + ": " + got + " not " + want)
    }

    function test_1_seven_cameras() {
        compare(panel.selectedCellIdx, 6)
        var image = shot("seven_cameras")
        // The panel's own background beyond the cells.
        ;[[900, 100], [900, 600], [450, 600]].forEach(function (p) {
            check(at(image, p[0], p[1]), Pixels.channels("#141517"), "background at " + p)
        })
        // C_1's picture in cells 0 and 5, the empty cells' background in 7 and 8.
        check(at(image, 150, 100), Pixels.channels("#c83c28"), "cell 0")
        check(at(image, 750, 300), Pixels.channels("#c83c28"), "cell 5")
        check(at(image, 450, 500), Pixels.channels("#181a1c"), "cell 7")
        // The merge frame of the selected cell 6 (0, 400, 300 x 200) in the global colour, on its
        // edges only.
        var global = Pixels.channels(panel.globalColor)
        ;[[1, 500], [298, 500], [150, 401], [150, 598]].forEach(function (p) {
            check(at(image, p[0], p[1]), global, "frame at " + p)
        })
        verify(!Pixels.within(at(image, 302, 500), global, 20), "no frame on cell 7")
    }

    function test_2_hints_during_a_drag() {
        var before = shot("before_drag")
        var d = createTemporaryObject(treeDragComponent, scene, { x: 350, y: 450 })
        d.Drag.active = true
        wait(0)
        compare(panel.getAllViewCells().map(function (c) { return c.showHint }),
                [false, false, false, false, false, false, false, true, true])
        var image = shot("hints_during_drag")
        // The hint's edge: half white over what was there; inside, a faint white veil.
        var white = [255, 255, 255]
        ;[[300, 500], [599, 500], [450, 400], [450, 599], [600, 500], [899, 450]].forEach(function (p) {
            check(at(image, p[0], p[1]), mixed(at(before, p[0], p[1]), white, 128 / 255), "hint edge at " + p)
        })
        check(at(image, 450, 500), mixed(at(before, 450, 500), white, 0.15), "veil of cell 7")
        // Cell 6 is not hinted.
        check(at(image, 150, 500), at(before, 150, 500), "cell 6")
        d.Drag.active = false
        wait(0)
        compare(panel.getAllViewCells().map(function (c) { return c.showHint }).indexOf(true), -1)
    }

    function test_3_merged_block() {
        ViewCellSelectionViewModel.select(0, panel)
        panel.getViewCellByIndex(0).cellsMerged(0, [1, 3, 4])
        compare(panel.cellNum, 6)
        compare(PanelSuite.nodeIDs(panel), ["C_1", "C_3", "C_1", "C_3", "", ""])
        wait(0)
        fm.advance(200)
        var image = shot("merged_block")
        // C_1's picture over the whole block, its frame around it.
        ;[[150, 100], [450, 100], [150, 300], [450, 300]].forEach(function (p) {
            check(at(image, p[0], p[1]), Pixels.channels("#c83c28"), "merged cell at " + p)
        })
        var global = Pixels.channels(panel.globalColor)
        ;[[1, 200], [598, 200], [300, 1], [300, 398]].forEach(function (p) {
            check(at(image, p[0], p[1]), global, "frame at " + p)
        })
        check(at(image, 900, 300), Pixels.channels("#141517"), "background")
    }

    // The background is drawn in the gaps the cells leave (901 x 601 in thirds: a column and a row
    // of a pixel), not under the cells. At a size the layout divides, the cells cover the panel: no
    // background, and no pixel of the panel shows what lies behind it (the scene's white), at the
    // cells' seams either.
    function test_4_background_only_where_cells_leave_gaps() {
        var background = findChild(panel, "layoutPanelBackground")
        verify(background.visible)
        var strips = Array.prototype.slice.call(background.children).filter(function (c) { return c.color !== undefined }).map(function (c) {
            return [c.x, c.y, c.width, c.height]
        })
        compare(strips, [[900, 0, 1, 600], [0, 600, 901, 1]])
        panel.width = 900
        panel.height = 600
        verify(!background.visible)
        var image = shot("cells_cover_the_panel")
        var white = Pixels.channels("#ffffff")
        ;[[0, 0], [599, 399], [600, 399], [600, 400], [899, 0], [0, 599], [899, 599], [450, 599]].forEach(function (p) {
            verify(!Pixels.within(at(image, p[0], p[1]), white, 40), "covered at " + p + ": " + at(image, p[0], p[1]))
        })
        check(at(image, 900, 300), white, "beyond the panel")
        panel.width = 901
        verify(background.visible)
        panel.height = 601
    }
}
