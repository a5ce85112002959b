import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "PanelSuite.js" as PanelSuite

// Layouts of a panel of real cells: switching while the shown cameras stay, merging from the merge
// handles with undo and redo, single view and saving the layout as a template.
PanelTestCase {
    id: tc
    name: "LayoutPanelLayouts"

    function queue(p) { return findChild(p, "layoutUndoQueue") }
    // Drags a merge handle of the selected cell to a point of the panel.
    function dragHandle(p, ball, to) {
        var from = ball.mapToItem(p, ball.width / 2, ball.height / 2)
        mousePress(p, from.x, from.y)
        for (var k = 1; k <= 4; ++k)
            mouseMove(p, from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4)
        mouseRelease(p, to.x, to.y)
    }
    function handles(c) { return findChild(c, "mergedBorder") }

    function test_switch_compacts_the_shown_cameras() {
        var p = makePanel({}, Layout.getLayout_3x3())
        p.replaceCamerasInCells(["C_1"], 2)
        p.replaceCamerasInCells(["C_2"], 5)
        p.replaceCamerasInCells(["C_3"], 7)
        playing(p, [2, 5, 7])
        p.setSelectedIdxByNodeID("C_2")
        compare(p.selectedCellIdx, 5)
        var shown = [2, 5, 7].map(function (i) { return cell(p, i) })
        var connects = connectCounter(shown)
        p.switchLayout(Layout.getLayout_2x2())
        compare(p.cellNum, 4)
        compare(PanelSuite.nodeIDs(p), ["C_1", "C_2", "C_3", ""])
        compare(p.selectedCellIdx, 1)
        compare(p.selectedCell.nodeID, "C_2")
        // The same cells, still playing, never connected again.
        verify([0, 1, 2].every(function (i) { return cell(p, i) === shown[i] }))
        playing(p, [0, 1, 2])
        compare(connects.count, 0)
        // The undo history starts again with the new layout.
        compare(queue(p).numHistory, 1)
        compare(queue(p).currentElement.layoutClone, Layout.getLayout_2x2())
    }

    function test_switch_to_fewer_cells_drops_the_rest() {
        var p = makePanel({}, Layout.getLayout_3x3())
        p.replaceCamerasInCells(["C_1", "C_2", "C_3", "C_4", "S_2/C_7"], 0)
        p.replaceEMapsInCells(["M_1"], 8)
        PanelSuite.clearLog()
        p.switchLayout(Layout.getLayout_2x2())
        compare(PanelSuite.nodeIDs(p), ["C_1", "C_2", "C_3", "C_4"])
        // The selected map is gone: the selection goes to the first cell.
        compare(p.selectedCellIdx, 0)
        compare(PanelSuite.operationLog(), [["DelMonitorCamera", "S_2/C_7", "C_1,C_2,C_3,C_4"], ["DelEMap", "Overview", ""]])
    }

    // A smaller layout hides the cells it drops, their cameras stopped; a larger one shows the same
    // cells again, empty and ready to play, and the camera kept in cell 0 never connects again.
    function test_switch_hides_the_dropped_cells_and_shows_them_again() {
        var p = makePanel({}, Layout.getLayout_3x3())
        p.replaceCamerasInCells(["C_1", "C_2", "C_3"], 0)
        playing(p, [0, 1, 2])
        var nine = p.getAllViewCells()
        var connects = connectCounter([nine[0]])
        var exts = nine.map(function (c) { return findChild(c, "viewCellExt") })
        var from = fm.callLog.length
        var gone = spy(p, "cellDestruction")
        p.showHintOnCells(4, 5)
        p.switchLayout(Layout.getLayout_1x1())
        // Those who keep something for a cell let it go, as for a deleted cell.
        compare(gone.signalArguments.map(function (a) { return a[0] }), nine.slice(1).map(function (c) { return c.uid }))
        compare(p.getAllViewCells(), [nine[0]])
        compare(p.getViewCellByIndex(1), null)
        for (var i = 1; i < 9; ++i) {
            verify(!nine[i].parent.visible, "cell " + i + " hidden")
            verify(nine[i].isEmpty, "cell " + i + " cleared")
        }
        var stopped = fm.callLog.slice(from).filter(function (e) { return e.call === "Stop" })
        compare(stopped.map(function (e) { return exts.indexOf(e.item) }).sort(), [1, 2])
        // Points over the hidden cells belong to the one cell shown.
        compare(p.getHoverIdx(p, Qt.point(850, 550)), 0)
        compare(p.isLayoutCellAllEmpty(), false)

        p.switchLayout(Layout.getLayout_3x3())
        compare(p.getAllViewCells(), nine)
        verify(nine.every(function (c) { return c.parent.visible && !c.showHint }))
        compare(PanelSuite.nodeIDs(p), ["C_1", "", "", "", "", "", "", "", ""])
        compare(p.getHoverIdx(p, Qt.point(850, 550)), 8)
        p.fillCamerasIntoCells(["C_2"])
        compare(cell(p, 1), nine[1])
        compare(cell(p, 1).nodeID, "C_2")
        playing(p, [0, 1])
        compare(connects.count, 0)
    }

    function test_invalid_layout_is_refused_data() {
        return [
            { tag: "nothing", layout: undefined },
            { tag: "no rectangles", layout: { cellnumber: 4 } },
            { tag: "rectangle without a width", layout: { cellnumber: 1, cellRect: [[0, 0, 0, 1]] } },
            { tag: "fewer rectangles than cells", layout: { cellnumber: 2, cellRect: [[0, 0, 1, 1]] } }
        ]
    }
    function test_invalid_layout_is_refused(data) {
        var p = makePanel()
        p.replaceCamerasInCells(["C_1", "C_2"], 2)
        benchControl.clearConsole()
        p.switchLayout(data.layout)
        compare(PanelSuite.panelLog(), ["layout is invalid."])
        compare(p.layout, Layout.getLayout_2x2())
        compare(PanelSuite.nodeIDs(p), ["", "", "C_1", "C_2"])
        compare(p.selectedCellIdx, 3)
    }

    function test_merge_from_the_handles_undo_and_redo() {
        var p = makePanel({}, Layout.getLayout_3x3())
        p.replaceCamerasInCells(["C_1"], 4)
        var merged = spy(p, "layoutMerged")
        var changed = spy(p, "layoutSchemeChanged")
        mouseClick(cell(p, 4), 150, 100)
        compare(p.selectedCellIdx, 4)
        // The top-left handle of the centre cell into the first cell: cells 0, 1, 3, 4.
        dragHandle(p, handles(cell(p, 4)).topLeftBall, Qt.point(150, 100))
        compare(merged.count, 1)
        compare(p.cellNum, 6)
        compare(merged.signalArguments[0][0].cellRect[0], [0, 0, 2 / 3, 2 / 3])
        // The smallest index is selected, and holds the camera.
        compare(p.selectedCellIdx, 0)
        compare(PanelSuite.nodeIDs(p), ["C_1", "", "", "", "", ""])
        compare(queue(p).numHistory, 2)
        keyClick(Qt.Key_Z, Qt.ControlModifier)
        compare(changed.count, 1)
        compare(p.layout, Layout.getLayout_3x3())
        compare(p.selectedCellIdx, 4)
        compare(cell(p, 4).nodeID, "C_1")
        keyClick(Qt.Key_Y, Qt.ControlModifier)
        compare(changed.count, 2)
        compare(p.cellNum, 6)
        compare(p.selectedCellIdx, 0)
        compare(cell(p, 0).nodeID, "C_1")
        compare(merged.count, 1)
        // Neither in single view.
        p.toggleSingleView()
        keyClick(Qt.Key_Z, Qt.ControlModifier)
        p.undoLayoutChange()
        compare(p.cellNum, 6)
        compare(changed.count, 2)
    }

    function test_merge_drops_the_contents_of_merged_cells() {
        var p = makePanel({}, Layout.getLayout_3x3())
        p.replaceCamerasInCells(["C_1", "C_2"], 0)
        p.replaceEMapsInCells(["M_1"], 4)
        playing(p, [0, 1])
        PanelSuite.clearLog()
        var stops = function () { return fm.callLog.filter(function (e) { return e.call === "Stop" }).length }
        var before = stops()
        cell(p, 0).cellsMerged(0, [1, 3, 4])
        compare(PanelSuite.nodeIDs(p), ["C_1", "", "", "", "", ""])
        compare(stops(), before + 1)
        compare(cell(p, 0).playState, KvViewCellPlayState.playing)
        compare(PanelSuite.operationLog(), [["DelMonitorCamera", "C_2", "C_1"], ["DelEMap", "Overview", ""]])
        // Redoing a merge drops what the split cells show by then.
        p.undoLayoutChange()
        p.replaceCamerasInCells(["C_3"], 4)
        PanelSuite.clearLog()
        p.redoLayoutChange()
        compare(PanelSuite.nodeIDs(p), ["C_1", "", "", "", "", ""])
        compare(PanelSuite.operationLog(), [["DelMonitorCamera", "C_3", "C_1"]])
    }

    function test_refused_merge_records_nothing_data() {
        return [
            { tag: "diagonal", start: 0, cells: [4] },
            { tag: "L shape", start: 0, cells: [1, 3] },
            { tag: "nothing covered", start: 0, cells: [] },
            { tag: "no such cell", start: 0, cells: [12] }
        ]
    }
    function test_refused_merge_records_nothing(data) {
        var p = makePanel({}, Layout.getLayout_3x3())
        var merged = spy(p, "layoutMerged")
        cell(p, data.start).cellsMerged(data.start, data.cells)
        compare(merged.count, 0)
        compare(p.cellNum, 9)
        compare(queue(p).numHistory, 1)
        // Undo then splits nothing.
        p.undoLayoutChange()
        compare(p.layout, Layout.getLayout_3x3())
    }

    function test_double_click_toggles_single_view() {
        var p = makePanel()
        p.replaceCamerasInCells(["C_1", "C_2"], 0)
        mouseDoubleClickSequence(cell(p, 1), 100, 100)
        verify(cell(p, 1).isSingleView)
        compare([cell(p, 1).width, cell(p, 1).height], [900, 600])
        verify(handles(cell(p, 1)).hideMergedBorder)
        mouseDoubleClickSequence(cell(p, 1), 100, 100)
        verify(!cell(p, 1).isSingleView)
        compare([cell(p, 1).width, cell(p, 1).height], [450, 300])
        // A one-cell layout has no single view.
        p.switchLayout(Layout.getLayout_1x1())
        mouseDoubleClickSequence(cell(p, 0), 100, 100)
        verify(!cell(p, 0).isSingleView)
    }

    function test_layout_template_data() {
        return [
            { tag: "1+5", layout: fixtureLayout("1+5"), rows: 3, cols: 3 },
            { tag: "given rows and columns", layout: { cellnumber: 2, row: 1, col: 2, cellRect: [[0, 0, 0.5, 1], [0.5, 0, 0.5, 1]] },
              rows: 1, cols: 2 }
        ]
    }
    function test_layout_template(data) {
        var p = makePanel({}, data.layout)
        p.saveLayoutTemplate()
        var calls = LayoutManagerPlugin.callsOf("addCustomLayout")
        compare(calls.length, 1)
        compare(calls[0].args, ["layout", data.layout.cellnumber, data.rows, data.cols, data.layout.cellRect, []])
    }
}
