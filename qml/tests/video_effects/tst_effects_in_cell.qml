import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"
import "../CameraTopology.js" as CameraTopology
import "../layout_cell/CellSuite.js" as CellSuite
import "EffectsBench.js" as Bench

// The effects layer in a layout cell: a saved fisheye layout waits for the camera's stream to tell
// it is a fisheye camera, and the pointer on a dewarp cover steers the view and selects the cell
// (the cell's own mouse area lets the cover have the left button).
TestCase {
    id: tc
    name: "EffectsInCell"
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    FixtureMainPanel { id: panel }

    Component {
        id: cellComponent
        LayoutPanelViewCell { width: 400; height: 300 }
    }

    // The site serves the ceiling fisheye camera without listing it: the suite lists it at the root.
    function init() {
        var models = CellSuite.prepare(panel, fm)
        ClientSettingsPlugin.viewCellResampleType = -1
        verify(modelFixture.insertRecord(models.camera, "camera",
                                         { idRole: "C_20", nodeIDRole: "C_20", nameRole: "Fisheye Ceiling",
                                           brandRole: "KRVN", relayPathRole: "", parentStationIDRole: "" }))
        verify(modelFixture.insertRecord(CameraTopology.childModel(models.logicalTree, "LF_root", false), "logicalTree",
                                         { idRole: "LT_20", typeRole: 1, nameRole: "Fisheye Ceiling", cameraNodeIDRole: "C_20",
                                           parentStationIDRole: "", nodeTypeRole: 0, camTypeRole: 1, connectedRole: true }))
    }
    function cleanup() { panel.unload() }

    function live(cell) {
        cell.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(300)
        compare(cell.playState, KvViewCellPlayState.playing)
    }

    function test_saved_layout_waits_for_the_stream() {
        var cell = createTemporaryObject(cellComponent, tc, { nodeID: "C_20" })
        var record = Bench.circleAndRegions()
        verify(cell.setCellInfo({ fisheyeLayoutInfo: record }))
        compare(cell.getCellInfo().fisheyeLayoutInfo, record)   // kept while the camera is unknown
        var cover = findChild(cell, "fisheyeCover")
        verify(!cover.active)
        live(cell)
        verify(cell.isFisheye)
        verify(cover.active)
        compare(cell.getCellInfo().fisheyeLayoutInfo, record)
        compare(findChild(cell, "videoEffects").fisheyeLayoutName, "1O3R")
    }

    function test_pointer_on_the_cover() {
        var cell = createTemporaryObject(cellComponent, tc, { nodeID: "C_20" })
        var selected = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: 'requireSelectedCell' }", tc)
        selected.target = cell
        live(cell)
        verify(cell.setCellInfo({ fisheyeLayoutInfo: Bench.oneCell("1R") }))
        var view = findChild(cell, "fisheyeView_0")
        verify(view !== null)
        var pan = view.pan
        mouseDrag(cell, 150, 150, 80, 0)
        verify(view.pan !== pan)
        compare(selected.count, 1)
        compare(selected.signalArguments[0][0], "C_20")
        mouseWheel(cell, 200, 150, 0, 240)
        fuzzyCompare(view.zoom, 2 * 1.05 * 1.05, 1e-9)
        // The right button still opens the cell's menu.
        var menu = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: 'requireRightClickMenu' }", tc)
        menu.target = cell
        mouseClick(cell, 200, 150, Qt.RightButton)
        compare(menu.count, 1)
    }
}
