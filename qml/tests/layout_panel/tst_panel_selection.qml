import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/Common/Topology/LogicalTree"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "PanelSuite.js" as PanelSuite

// Selection across panels, arrow keys, drags from the device tree and inside the panel, and the
// actions refused on a cell.
PanelTestCase {
    id: tc
    name: "LayoutPanelSelection"

    // What the device tree drags: cameras, as many as dragNum.
    Component {
        id: treeDragComponent
        Rectangle {
            width: 10
            height: 10
            property int dragNum: 3
            property int maxCell: 0
            Drag.keys: [LogicalTreeDragAndDrop.key]
        }
    }

    function hints(p) { return p.getAllViewCells().map(function (c) { return c.showHint }) }
    function hovered(p) { return p.getAllViewCells().map(function (c) { return c.isDraggingHovered }) }

    function test_two_panels_share_one_selection() {
        var a = makePanel({ width: 500, height: 300 })
        var b = makePanel({ x: 500, width: 500, height: 300 })
        a.replaceCamerasInCells(["C_1", "C_2"], 0)
        compare([a.selectedCellIdx, b.selectedCellIdx], [1, -1])
        var bg = spy(b, "bgClicked")
        var clicked = spy(b, "cellClicked")
        mousePress(cell(b, 2), 50, 50)
        mouseRelease(cell(b, 2), 50, 50)
        compare([a.selectedCellIdx, b.selectedCellIdx], [-1, 2])
        compare(ViewCellSelectionViewModel.currentOwnerLayoutPanel, b)
        compare(bg.count, 1)
        compare(bg.signalArguments[0][0], null)
        compare(clicked.signalArguments[0][0], "")
        clicked.clear()
        mousePress(cell(a, 0), 50, 50)
        mouseRelease(cell(a, 0), 50, 50)
        compare([a.selectedCellIdx, b.selectedCellIdx], [0, -1])
        compare(spy(a, "cellClicked").count, 0)
        // Only the owner clears the selection.
        ViewCellSelectionViewModel.unselect(b)
        compare(a.selectedCellIdx, 0)
        ViewCellSelectionViewModel.unselect(a)
        compare(a.selectedCellIdx, -1)
    }

    function test_traversal_data() {
        var square = Layout.getLayout_3x3()
        var focus = fixtureLayout("1+5")
        var rows = [
            // 3 x 3
            [square, 4, Qt.Key_Right, 5], [square, 2, Qt.Key_Right, 3], [square, 8, Qt.Key_Right, 8],
            [square, 3, Qt.Key_Left, 2], [square, 0, Qt.Key_Left, 0], [square, 1, Qt.Key_Down, 4],
            [square, 7, Qt.Key_Down, 7], [square, 4, Qt.Key_Up, 1], [square, 0, Qt.Key_Up, 0],
            // 1+5: the large cell 0 spans two rows and two columns
            [focus, 0, Qt.Key_Right, 1], [focus, 1, Qt.Key_Right, 0], [focus, 2, Qt.Key_Right, 3],
            [focus, 5, Qt.Key_Right, 5], [focus, 3, Qt.Key_Left, 2], [focus, 4, Qt.Key_Left, 3],
            [focus, 0, Qt.Key_Down, 3], [focus, 1, Qt.Key_Down, 2], [focus, 4, Qt.Key_Up, 0]
        ]
        return rows.map(function (r) {
            return { tag: (r[0] === square ? "3x3 " : "1+5 ") + r[1] + " key " + r[2], layout: r[0], from: r[1],
                     key: r[2], to: r[3] }
        })
    }
    function test_traversal(data) {
        var p = makePanel({}, data.layout)
        p.replaceCamerasInCells(["C_2"], data.to)
        ViewCellSelectionViewModel.select(data.from, p)
        var clicked = spy(p, "cellClicked")
        benchControl.clearConsole()
        p.forceActiveFocus()
        keyClick(data.key)
        compare(p.selectedCellIdx, data.to)
        compare(PanelSuite.panelLog(), ["[HotKey] traversal (key:" + data.key + ") cell from: " + data.from
                                        + ", to: " + data.to])
        compare(clicked.count, 1)
        compare(clicked.signalArguments[0][0], "C_2")
    }

    function test_no_traversal_without_selection_or_in_single_view() {
        var p = makePanel({}, Layout.getLayout_3x3())
        ViewCellSelectionViewModel.unselect(p)
        var clicked = spy(p, "cellClicked")
        p.forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(p.selectedCellIdx, -1)
        ViewCellSelectionViewModel.select(4, p)
        p.showSingleView()
        keyClick(Qt.Key_Right)
        compare(p.selectedCellIdx, 4)
        compare(clicked.count, 0)
        compare(PanelSuite.panelLog(), [])
    }

    // A dragged item's moves reach the drop areas on a later turn of the event loop: the hints are
    // awaited.
    function moveDrag(p, d, x, y, hinted) {
        d.x = x
        d.y = y
        tryVerify(function () { return String(hints(p)) === String(hinted) }, 3000, "hints " + hints(p))
    }

    function test_drag_from_the_device_tree() {
        var p = makePanel()
        var d = createTemporaryObject(treeDragComponent, tc, { x: 100, y: 400 })
        d.Drag.active = true
        compare(d.maxCell, 4)
        compare(hints(p), [false, false, true, true])
        compare(hovered(p), [false, false, true, false])
        // Over cell 1: cells 1 to 3.
        moveDrag(p, d, 600, 100, [false, true, true, true])
        // Leaving hides the hints.
        moveDrag(p, d, 950, 100, [false, false, false, false])
        compare(hovered(p), [false, false, false, false])
        moveDrag(p, d, 600, 400, [false, false, false, true])
        verify(d.Drag.drop() !== Qt.IgnoreAction)
        compare(p.draggingHoverCellIdx, 3)
        compare(hovered(p), [false, false, false, true])
        // The drop's cameras go where it was dropped; then the hints are gone.
        p.replaceCamerasInCells(["C_1"], p.draggingHoverCellIdx)
        compare(PanelSuite.nodeIDs(p), ["", "", "", "C_1"])
        compare(hints(p), [false, false, false, false])
    }

    function test_drag_over_the_hidden_strip_counts_for_no_cell() {
        var p = makePanel({ leftRegionCoveredByOtherPanelWidth: 200 })
        var d = createTemporaryObject(treeDragComponent, tc, { x: 100, y: 400, dragNum: 1 })
        d.Drag.active = true
        compare(hints(p), [false, false, false, false])
        compare(p.getHoverIdx(p, Qt.point(100, 400)), -1)
        moveDrag(p, d, 300, 400, [false, false, true, false])
        compare(p.getHoverIdx(p, Qt.point(300, 400)), 2)
        d.Drag.active = false
    }

    function test_hints_from_the_next_insert_cell() {
        var p = makePanel()
        p.replaceCamerasInCells(["C_1"], 0)
        p.showHintCells(2)
        compare(hints(p), [false, true, true, false])
        p.hideAllHintCells()
        compare(hints(p), [false, false, false, false])
    }

    // Drags the content of a cell to a point of the panel with the pointer; the test stands in for
    // the owner that draws the dragged picture and calls back once it is gone.
    function dragCell(p, from, to) {
        var src = cell(p, from)
        var moved = spy(p, "createAndDraggingDNDCellItem")
        p.destroyDragNDropCellItem.connect(function (callback) { callback() })
        var start = src.mapToItem(p, 100, 100)
        mousePress(p, start.x, start.y)
        for (var k = 1; k <= 5; ++k)
            mouseMove(p, start.x + (to.x - start.x) * k / 5, start.y + (to.y - start.y) * k / 5)
        mouseRelease(p, to.x, to.y)
        return moved
    }

    function test_dragging_a_cell_swaps_contents() {
        var p = makePanel()
        p.replaceCamerasInCells(["C_1"], 0)
        p.replaceCamerasInCells(["C_2"], 3)
        playing(p, [0, 3])
        var moving = [cell(p, 0), cell(p, 3)]
        var connects = connectCounter(moving)
        var source = spy(p, "setDragNDropCellInfo")
        var moved = dragCell(p, 0, Qt.point(700, 450))
        compare(source.count, 1)
        compare(source.signalArguments[0][0], "C_1")
        compare(source.signalArguments[0][1], Qt.point(100, 100))
        verify(moved.count > 1)
        compare(moved.signalArguments[0][0], p)
        compare(moved.signalArguments[0][2], 0)
        compare(PanelSuite.nodeIDs(p), ["C_2", "", "", "C_1"])
        compare(p.selectedCellIdx, 3)
        compare(p.draggingHoverCellIdx, -1)
        compare(p.dragNDropMode, DragNDropStatus.none)
        verify(cell(p, 0) === moving[1] && cell(p, 3) === moving[0])
        playing(p, [0, 3])
        compare(connects.count, 0)
    }

    function test_cell_drag_does_not_start_data() {
        return [
            { tag: "one-cell layout", prepare: function (p) { p.switchLayout(Layout.getLayout_1x1()) } },
            { tag: "single view", prepare: function (p) { ViewCellSelectionViewModel.select(0, p); p.showSingleView() } }
        ]
    }
    function test_cell_drag_does_not_start(data) {
        var p = makePanel()
        p.replaceCamerasInCells(["C_1"], 0)
        data.prepare(p)
        var source = spy(p, "setDragNDropCellInfo")
        var moved = dragCell(p, 0, Qt.point(700, 450))
        compare(source.count, 0)
        compare(moved.count, 0)
        compare(cell(p, 0).nodeID, "C_1")
    }

    function test_refused_actions_data() {
        return [
            { tag: "bookmark on an empty cell", node: "", act: function (p) { p.bookmarking(1) },
              log: "Can't add bookmark to an empty cell 1" },
            { tag: "bookmark on a live cell", node: "C_1", act: function (p) { p.bookmarking(1) },
              log: "Can't add bookmark to cell in live stream" },
            { tag: "bookmark on a cell of another recorder", node: "C_1", playback: true,
              generation: { isKesl2Role: false, isProfessionalRole: true },
              act: function (p) { p.bookmarking(1) }, log: "Can't add bookmark to cell from NVR" },
            { tag: "snapshot on an empty cell", node: "", act: function (p) { p.saveSnapshot(1) },
              log: "Can't snapshot on empty cell !!!" },
            { tag: "snapshot before the picture comes", node: "C_1", act: function (p) { p.saveSnapshot(1) },
              log: "Can't snapshot on cell", saved: [false] },
            { tag: "digital zoom on an empty cell", node: "", act: function (p) { p.toggleDZoom(1) },
              log: "Can't toggle digital zoom on empty cell !!!" }
        ]
    }
    function test_refused_actions(data) {
        // The fixture's stations are of this generation: another recorder is one of the other.
        if (data.generation)
            verify(mainPanel.decorate(models.standardTopology, { "": data.generation }))
        var p = makePanel()
        if (data.playback)
            p.playbackCell(1, { nodeID: data.node }, Date.parse("2026-01-05T10:00:10Z"))
        else if (data.node !== "")
            p.playLiveCell(1, data.node)
        var saved = spy(p, "snapshotSaved")
        var bookmark = spy(cell(p, 1), "addBookmark")
        benchControl.clearConsole()
        data.act(p)
        compare(PanelSuite.panelLog(), [data.log])
        compare(saved.signalArguments.map(function (a) { return a[0] }), data.saved || [])
        compare(bookmark.count, 0)
        // An index without a cell: nothing.
        benchControl.clearConsole()
        ;[p.bookmarking, p.saveSnapshot, p.toggleDZoom].forEach(function (f) { f(9) })
        compare(PanelSuite.panelLog(), [])
    }

    function test_actions_on_a_cell() {
        verify(mainPanel.decorate(models.standardTopology, { "": { isKesl2Role: true } }))
        var p = makePanel()
        var t = Date.parse("2026-01-05T10:00:10Z")
        p.playbackCell(1, { nodeID: "C_1" }, t)
        p.playLiveCell(2, "C_2")
        playing(p, [1, 2])
        var c = cell(p, 1)
        var bookmark = spy(c, "addBookmark")
        p.bookmarking(1)
        compare(bookmark.count, 1)
        compare(bookmark.signalArguments[0][0], c.bookmarkAvailable ? c.playingTime : t)
        var live = cell(p, 2)
        verify(live.digitalZoomAvailable)
        p.toggleDZoom(2)
        verify(live.digitalZoomLaunched)
        p.toggleDZoom(2)
        verify(!live.digitalZoomLaunched)
        var saves = spy(p, "saveCurrentView")
        var replaces = spy(p, "replaceCurrentView")
        p.saveView()
        p.replaceView()
        compare([saves.count, replaces.count], [1, 1])
        verify(p.activeFocus)
    }
}
