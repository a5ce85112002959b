import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvLayout"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "qrc:/Kesl2/VideoPanel/LayoutPanelLibrary.js" as Lib
import "LayoutCells.js" as Cells

// KvLayout with test cells: positions, cells kept across changes, merge, split back, swap, single
// view; and the merge history.
TestCase {
    id: tc
    name: "KvLayout"
    width: 1001
    height: 601

    QtObject { id: cellCounter; property int made: 0 }
    Component { id: cellComponent; TestCell { counter: cellCounter } }
    Component { id: layoutComponent; KvLayout { width: 1001; height: 601; displayCellItem: cellComponent } }
    Component { id: queueComponent; LayoutUndoRedoQueue {} }
    SignalSpy { id: resetSpy; signalName: "reset" }

    function makeLayout(scheme, keepsCells) {
        cellCounter.made = 0
        var l = createTemporaryObject(layoutComponent, tc, { keepsCells: !!keepsCells })
        if (scheme !== undefined)
            l.setScheme(scheme)
        resetSpy.target = l
        resetSpy.clear()
        return l
    }

    function near(a, b) {
        for (var k = 0; k < 4; ++k) {
            if (Math.abs(a[k] - b[k]) > 1e-12)
                return false
        }
        return true
    }

    function test_default_scheme_and_pixels() {
        var l = makeLayout()
        compare(l.scheme.cellnumber, 4)
        compare(cellCounter.made, 4)
        compare(Cells.rects(l), [[0, 0, 500, 300], [500, 0, 500, 300], [0, 300, 500, 300], [500, 300, 500, 300]])
        compare(l.getCellItem(99), null)
        compare(l.getCellItem(-1), null)
        compare(l.reptLayoutCells.itemAt(2).objectName, "cellShell2")
    }

    function test_scheme_changes_keep_cells() {
        var l = makeLayout()
        var four = Cells.items(l)
        l.setScheme(Layout.getLayout_3x3())
        compare(resetSpy.count, 1)
        var nine = Cells.items(l)
        compare(nine.length, 9)
        for (var i = 0; i < 4; ++i)
            verify(nine[i] === four[i], "cell " + i + " kept")
        compare(cellCounter.made, 4 + 5)
        l.setScheme(Layout.getLayout_1x1())
        compare(resetSpy.count, 2)
        compare(Cells.items(l).length, 1)
        verify(l.getCellItem(0) === four[0])
        compare(Cells.rects(l), [[0, 0, 1001, 601]])
        compare(cellCounter.made, 9)
    }

    // Kept cells: a smaller scheme parks the cells it drops, hidden and outside every index, count and
    // search; merges and splits back work on the scheme's positions only; a larger scheme shows the
    // parked cells again instead of making new ones.
    function test_parked_cells_come_back() {
        var l = makeLayout(Layout.getLayout_3x3(), true)
        var nine = Cells.items(l)
        var nineRects = Cells.rects(l)
        compare(cellCounter.made, 9)
        nine[6].nodeID = "C_6"
        l.setScheme(Layout.getLayout_2x2())
        compare(resetSpy.count, 1)
        compare(l.positionCount, 4)
        compare(Cells.items(l), nine.slice(0, 4))
        compare(Cells.rects(l), [[0, 0, 500, 300], [500, 0, 500, 300], [0, 300, 500, 300], [500, 300, 500, 300]])
        compare(l.getCellItem(4), null)
        compare(l.reptLayoutCells.count, 9)
        for (var i = 4; i < 9; ++i)
            verify(!l.reptLayoutCells.itemAt(i).inUse, "position " + i + " parked")
        Lib.updateDelegateItemList(l)
        compare(Lib.getCellIndexByNodeID("C_6"), -1)
        compare(Lib.getNonEmptyCellIndexList(), [])
        l.swapCells(0, 6)
        compare(Cells.items(l), nine.slice(0, 4))

        // Merged into one and split back: three cells deleted, three made, the parked ones stay.
        verify(l.mergeCells(0, [1, 2, 3]))
        compare(l.positionCount, 1)
        compare(l.reptLayoutCells.count, 6)
        verify(!l.setSchemeByInsert(Layout.getLayout_3x3(), 0, [1, 2, 3]))
        verify(l.setSchemeByInsert(Layout.getLayout_2x2(), 0, [1, 2, 3]))
        compare(l.positionCount, 4)
        compare(cellCounter.made, 12)

        l.setScheme(Layout.getLayout_3x3())
        compare(cellCounter.made, 12)
        var back = Cells.items(l)
        verify(back[0] === nine[0])
        for (i = 4; i < 9; ++i) {
            verify(back[i] === nine[i], "cell " + i + " shown again")
            verify(l.reptLayoutCells.itemAt(i).inUse)
        }
        compare(Cells.rects(l), nineRects)
        Lib.updateDelegateItemList(l)
        compare(Lib.getCellIndexByNodeID("C_6"), 6)
    }

    function test_invalid_schemes_clear_positions_data() {
        return [
            { tag: "null", s: null, log: "Layout is undefined !!!" },
            { tag: "empty object", s: {}, log: "Layout hasn't define 'cellnumber' property !!!" },
            { tag: "list", s: [], log: "Layout has no property define !!!" },
            { tag: "no cellRect", s: { cellnumber: 1 }, log: "Layout hasn't define 'cellRect' property !!!" },
            { tag: "three for four", s: { cellnumber: 4, cellRect: [[0, 0, 1, 1], [0, 0, 1, 1], [0, 0, 1, 1]] },
              log: "Layout 'cellRect' doesn't hold 'cellnumber' rectangles !!!" },
            { tag: "NaN", s: { cellnumber: 1, cellRect: [[NaN, 0, 1, 1]] },
              log: "Layout rectangle 0 isn't four finite numbers with positive width and height !!!" },
            { tag: "width 0", s: { cellnumber: 1, cellRect: [[0, 0, 0, 1]] },
              log: "Layout rectangle 0 isn't four finite numbers with positive width and height !!!" },
            { tag: "negative height", s: { cellnumber: 1, cellRect: [[0, 0, 1, -0.5]] },
              log: "Layout rectangle 0 isn't four finite numbers with positive width and height !!!" },
        ]
    }
    function test_invalid_schemes_clear_positions(d) {
        var l = makeLayout()
        benchControl.clearConsole()
        l.setScheme(d.s)
        compare(Cells.rects(l), [])
        compare(resetSpy.count, 1)
        compare(benchControl.consoleMessages(), ["[UI][Info][LayoutChecker] ERR:" + d.log])
        verify(!l.mergeCells(0, [1]))
    }

    function test_valid_schemes_data() {
        var rows = [{ tag: "default 2x2", s: { cellnumber: 4, cellRect: [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]] } }]
        for (var n = 1; n <= 8; ++n)
            rows.push({ tag: n + "x" + n, s: Layout.squareLayoutMap[n] })
        return rows
    }
    function test_valid_schemes(d) {
        var l = makeLayout()
        l.setScheme(d.s)
        compare(Cells.rects(l).length, d.s.cellnumber)
    }

    function test_merge_data() {
        return [
            { tag: "2x2 0 and 1", n: 2, src: 0, merged: [1], ok: true, count: 3, at: 0, rect: [0, 0, 1, 0.5] },
            { tag: "2x2 diagonal", n: 2, src: 0, merged: [3], ok: false, count: 4 },
            { tag: "2x2 L", n: 2, src: 0, merged: [1, 2], ok: false, count: 4 },
            { tag: "3x3 eight outer", n: 3, src: 0, merged: [1, 2, 3, 5, 6, 7, 8], ok: false, count: 9 },
            { tag: "3x3 all nine", n: 3, src: 4, merged: [0, 1, 2, 3, 5, 6, 7, 8], ok: true, count: 1, at: 0, rect: [0, 0, 1, 1] },
            { tag: "out of range", n: 2, src: 0, merged: [7], ok: false, count: 4 },
            { tag: "not a list", n: 2, src: 0, merged: undefined, ok: false, count: 4 },
        ]
    }
    function test_merge(d) {
        var l = makeLayout(Layout.squareLayoutMap[d.n])
        var before = Cells.items(l)
        compare(l.mergeCells(d.src, d.merged), d.ok)
        compare(Cells.rects(l).length, d.count)
        compare(l.scheme.cellnumber, d.count)
        compare(resetSpy.count, d.ok ? 1 : 0)
        if (d.ok) {
            verify(near(l.scheme.cellRect[d.at], d.rect))
            verify(l.getCellItem(d.at) === before[d.src], "the source's cell is at the target")
        } else {
            compare(Cells.items(l), before)
        }
    }

    function test_merge_block_and_split_back() {
        var l = makeLayout(Layout.squareLayoutMap[3])
        var before = Cells.items(l)
        var schemeBefore = JSON.parse(JSON.stringify(l.scheme))
        verify(l.mergeCells(5, [1, 2, 4]))
        compare(l.scheme.cellnumber, 6)
        verify(near(l.scheme.cellRect[1], [1 / 3, 0, 2 / 3, 2 / 3]))
        verify(l.getCellItem(1) === before[5])
        verify(l.getCellItem(0) === before[0])
        verify(l.getCellItem(2) === before[3])
        compare(Cells.rects(l)[1], [333, 0, 667, 400])

        resetSpy.clear()
        verify(l.setSchemeByInsert(schemeBefore, 5, [1, 2, 4]))
        compare(resetSpy.count, 1)
        var after = Cells.items(l)
        compare(after.length, 9)
        ;[0, 3, 5, 6, 7, 8].forEach(function (i) { verify(after[i] === before[i], "content of " + i + " back") })
        compare(l.scheme.cellRect, schemeBefore.cellRect)
        // Not the inverse of a merge: refused, nothing changes.
        verify(!l.setSchemeByInsert(Layout.squareLayoutMap[2], 0, [1]))
        compare(Cells.items(l), after)
    }

    function test_swap_cells() {
        var l = makeLayout(Layout.squareLayoutMap[2])
        var before = Cells.items(l)
        var rects = Cells.rects(l)
        l.swapCells(1, 3)
        compare(resetSpy.count, 1)
        verify(l.getCellItem(1) === before[3])
        verify(l.getCellItem(3) === before[1])
        compare(Cells.rects(l), rects)
        compare(l.getCellItem(1).index, 1)
        ;[[undefined, 1], [1, 1], [0, 4], [-1, 0], [0, 1.5]].forEach(function (p) {
            l.swapCells(p[0], p[1])
        })
        compare(resetSpy.count, 1)
        verify(l.getCellItem(1) === before[3])
    }

    // The layout tells whether its cells cover it: not with the pixel a 1001 x 601 halving leaves
    // or the one 1000 / 3 leaves, yes at a size the scheme divides, in a single view of whole
    // pixels, and after a merge.
    function test_cells_cover_layout() {
        var l = makeLayout(Layout.squareLayoutMap[2])
        verify(!l.cellsCoverLayout)
        l.showSingleViewOnCell(1)
        verify(l.cellsCoverLayout)
        l.switchToNormalView()
        verify(!l.cellsCoverLayout)
        l.width = 1000
        l.height = 600
        verify(l.cellsCoverLayout)
        l.setScheme(Layout.getLayout_3x3())
        verify(!l.cellsCoverLayout)
        l.width = 999
        verify(l.cellsCoverLayout)
        l.height = 600.5
        verify(!l.cellsCoverLayout)
        l.height = 600
        verify(l.cellsCoverLayout)
        verify(l.mergeCells(0, [1, 3, 4]))
        verify(l.cellsCoverLayout)
        l.setScheme({ cellnumber: 1, cellRect: [[0, 0, 0.5, 1]] })
        verify(!l.cellsCoverLayout)
        compare(l.uncoveredRects, [[499, 0, 500, 600]])
    }

    function test_single_view() {
        var l = makeLayout(Layout.squareLayoutMap[2])
        l.showSingleViewOnCell(2)
        verify(l.isSingleView)
        compare(l.singleViewIdx, 2)
        compare(Cells.rects(l)[2], [0, 0, 1001, 601])
        l.showSingleViewOnCell(3)
        compare(Cells.rects(l)[2], [0, 300, 500, 300])
        compare(Cells.rects(l)[3], [0, 0, 1001, 601])
        l.showSingleViewOnCell(9)
        compare(l.singleViewIdx, 3)
        l.switchToNormalView()
        compare(l.singleViewIdx, -1)
        verify(!l.isSingleView)
        compare(Cells.rects(l)[3], [500, 300, 500, 300])
        compare(resetSpy.count, 0)
    }

    function test_undo_queue() {
        var q = createTemporaryObject(queueComponent, tc)
        var undone = [], redone = []
        q.undoLayoutScheme.connect(function (s, start, merged) { undone.push({ n: s.cellnumber, start: start, merged: merged }) })
        q.redoLayoutScheme.connect(function (s, start, merged) { redone.push({ n: s.cellnumber, start: start, merged: merged }) })
        q.undoLayout()
        q.redoLayout()
        compare(undone.length + redone.length, 0)
        var s = Layout.getLayout_3x3()
        q.enqueueLayout(s, -1, [])
        var m1 = { cellnumber: 8, cellRect: s.cellRect.slice(1) }
        q.enqueueLayout(m1, 0, [1])
        var m2 = { cellnumber: 7, cellRect: s.cellRect.slice(2) }
        q.enqueueLayout(m2, 2, [3])
        // The queue holds copies: changing what was enqueued changes nothing in it.
        s.cellRect[0][0] = 0.9
        m1.cellnumber = 100
        q.undoLayout()
        q.undoLayout()
        compare(undone, [{ n: 8, start: 2, merged: [3] }, { n: 9, start: 0, merged: [1] }])
        q.undoLayout()
        compare(undone.length, 2)
        q.redoLayout()
        compare(redone, [{ n: 8, start: 0, merged: [1] }])
        // An emitted scheme is a copy too.
        var got = null
        q.redoLayoutScheme.connect(function (sch) { got = sch })
        q.redoLayout()
        got.cellRect[0][0] = 0.7
        q.undoLayout()
        q.redoLayout()
        compare(got.cellRect[0][0], 2 / 3)
        q.redoLayout()
        compare(redone.length, 3)
        var c = q.cloneLayout(Layout.squareLayoutMap[2])
        c.cellRect[0][0] = 0.25
        compare(Layout.squareLayoutMap[2].cellRect[0][0], 0)
    }

    function test_layout_values() {
        compare(LastModifiedLayoutScheme.row, 1)
        compare(LastModifiedLayoutScheme.col, 1)
        compare(LastModifiedLayoutScheme.cellnumber, 1)
        compare(LastModifiedLayoutScheme.cellRect, [[0, 0, 1, 1]])
        verify(!LastModifiedLayoutScheme.wasEdited)
        verify(/^[0-9a-f]{8}-/.test(LastModifiedLayoutScheme.id))
        compare(LayoutPseudoModel.familyNames, ["Equal", "Fisheye", "Focus", "Vertical"])
        compare(LayoutPseudoModel.membersOf("Focus"), ["1+5", "1+7", "1+9", "1+12", "1+16", "2+8"])
        compare(LayoutPseudoModel.membersOf("Equal").length, 8)
        compare(LayoutPseudoModel.membersOf("Vertical")[7], "5V")
        compare(LayoutPseudoModel.membersOf("Fisheye")[0], "1O3R")
        compare(LayoutPseudoModel.membersOf("None"), [])
    }
}
