import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvLayout"
import "qrc:/Kesl2/VideoPanel/LayoutPanelLibrary.js" as Lib
import "qrc:/Kesl2/js/Layout.js" as Layout

// Cell search of the layout panel over test cells with cameras, maps and empty cells.
TestCase {
    id: tc
    name: "LayoutPanelLibrary"
    width: 400
    height: 400

    QtObject { id: cellCounter; property int made: 0 }
    Component { id: cellComponent; TestCell { counter: cellCounter } }
    KvLayout { id: layout; width: 400; height: 400; displayCellItem: cellComponent }

    // contents: "" empty, "M..." a map id, anything else a camera node id
    function fill(contents) {
        layout.setScheme(contents.length === 4 ? Layout.getLayout_2x2() : Layout.getLayout_3x3())
        for (var i = 0; i < contents.length; ++i) {
            var cell = layout.getCellItem(i)
            var isMap = contents[i].charAt(0) === "M"
            cell.nodeID = isMap ? "" : contents[i]
            cell.mapID = isMap ? contents[i] : ""
            cell.highlighted = []
        }
        Lib.updateDelegateItemList(layout)
    }

    function test_search_data() {
        return [
            { tag: "mixed", cells: ["C_1", "", "M_1", "S_2/C_3"], sel: 0,
              byNode: { "C_1": 0, "S_2/C_3": 3, "": -1, "C_9": -1 }, firstEmpty: 1, nextInsert: 1,
              nextInsertNoMap: 1, nextNotEmpty: 2, nonEmpty: [0, 2, 3], cams: ["C_1", "S_2/C_3"], maps: ["M_1"] },
            { tag: "full, wraps to 0", cells: ["C_1", "C_2", "M_1", "C_4"], sel: 3,
              byNode: { "C_4": 3 }, firstEmpty: -1, nextInsert: 0, nextInsertNoMap: 0, nextNotEmpty: 0,
              nonEmpty: [0, 1, 2, 3], cams: ["C_1", "C_2", "C_4"], maps: ["M_1"] },
            { tag: "only maps follow", cells: ["M_1", "M_2", "C_1", "M_3"], sel: 2,
              byNode: { "M_1": -1 }, firstEmpty: -1, nextInsert: 3, nextInsertNoMap: 2, nextNotEmpty: 3,
              nonEmpty: [0, 1, 2, 3], cams: ["C_1"], maps: ["M_1", "M_2", "M_3"] },
            { tag: "only maps", cells: ["M_1", "M_2", "M_3", "M_4"], sel: 1,
              byNode: {}, firstEmpty: -1, nextInsert: 2, nextInsertNoMap: -1, nextNotEmpty: 2,
              nonEmpty: [0, 1, 2, 3], cams: [], maps: ["M_1", "M_2", "M_3", "M_4"] },
            { tag: "all empty but the selected", cells: ["", "", "C_1", ""], sel: 2,
              byNode: {}, firstEmpty: 0, nextInsert: 0, nextInsertNoMap: 0, nextNotEmpty: -1,
              nonEmpty: [2], cams: ["C_1"], maps: [] },
        ]
    }
    function test_search(d) {
        fill(d.cells)
        for (var id in d.byNode)
            compare(Lib.getCellIndexByNodeID(id), d.byNode[id], "node " + id)
        compare(Lib.getFirstEmptyCellIndex(), d.firstEmpty)
        compare(Lib.getNextInsertCellIndex(d.sel), d.nextInsert)
        compare(Lib.getNextInsertCellIndexExceptEMapCell(d.sel), d.nextInsertNoMap)
        compare(Lib.getNextCellIndexIsNotEmpty(d.sel), d.nextNotEmpty)
        compare(Lib.getNonEmptyCellIndexList(), d.nonEmpty)
        compare(Lib.getAllAppliedCameraNodeID(), d.cams)
        compare(Lib.getAllAppliedEMapID(), d.maps)
    }

    function test_cells_and_rectangles() {
        fill(["C_1", "", "M_1", "", "", "", "", "", "C_9"])
        verify(Lib.getLayoutPanelViewCell(8) === layout.getCellItem(8))
        compare(Lib.getLayoutPanelViewCell(9), null)
        verify(Lib.isCellEmpty(1))
        verify(Lib.isCellEmpty(42))
        verify(Lib.cellHasCamera(0) && !Lib.cellHasCamera(2))
        verify(Lib.cellHasEMap(2) && !Lib.cellHasEMap(0))
        var r = Lib.getCellRectInLayoutPanel(4, layout)
        compare(Qt.rect(r.x, r.y, r.width, r.height), Qt.rect(133, 133, 133, 133))
        r = Lib.getCellRectInLayoutPanel(20, layout)
        compare(Qt.rect(r.x, r.y, r.width, r.height), Qt.rect(0, 0, 0, 0))
        // After a swap the list follows the positions once refreshed.
        layout.swapCells(0, 8)
        Lib.updateDelegateItemList(layout)
        compare(Lib.getCellIndexByNodeID("C_1"), 8)
    }

    function test_highlight_on_map_cells() {
        fill(["C_1", "M_1", "", "M_2"])
        Lib.highlightCameraOnAllEMapCells(0)
        compare(layout.getCellItem(1).highlighted, ["C_1"])
        compare(layout.getCellItem(3).highlighted, ["C_1"])
        compare(layout.getCellItem(0).highlighted, [])
        Lib.highlightCameraOnAllEMapCells(2)
        compare(layout.getCellItem(1).highlighted, ["C_1", ""])
    }
}
