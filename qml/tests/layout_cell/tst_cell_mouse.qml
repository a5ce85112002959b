import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "../common"
import "CellSuite.js" as CellSuite

// The pointer on a layout cell, the centre cell of a 3 x 3 layout 300 px square: selection,
// drag and menu requests, and the merge frame the selected cell carries.
TestCase {
    id: tc
    name: "LayoutCellMouse"
    width: 300
    height: 300
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var signalNames: ["requireSelectedCell", "setDragNDropCellInfo", "createAndDraggingDNDCellItem",
                                        "createAndDraggingDNDCellItemIfNotInCell", "destroyDragNDropCellItem",
                                        "requireRightClickMenu", "doubleClicked", "startMerging", "cellsMerged"]
    property var heard: []

    FixtureMainPanel { id: panel }

    Item {
        id: layoutPanel
        width: 300; height: 300
    }

    Component {
        id: cellComponent
        LayoutPanelViewCell {
            x: 100; y: 100; width: 100; height: 100
            cellRect: Qt.rect(100, 100, 100, 100)
            layoutPanelSize: Qt.size(300, 300)
        }
    }

    function init() {
        CellSuite.prepare(panel, fm)
    }

    function cleanup() {
        panel.unload()
    }

    // A cell whose signals are written into `heard` as [name, arguments...]; mouse events are
    // heard by their button or, for the menu and double click, by name only.
    function makeCell(props) {
        var c = createTemporaryObject(cellComponent, layoutPanel, props || {})
        verify(c !== null)
        heard = []
        signalNames.forEach(function (name) {
            c[name].connect(function () {
                var args = Array.prototype.slice.call(arguments)
                if (name === "requireRightClickMenu" || name === "doubleClicked")
                    args = []
                tc.heard.push([name].concat(args))
            })
        })
        return c
    }

    function test_pointer_data() {
        var select = ["requireSelectedCell", "C_1"]
        var pickAt = function (x, y) {
            return [select, ["setDragNDropCellInfo", x, y], ["createAndDraggingDNDCellItem", x, y]]
        }
        var pick = pickAt(20, 30)
        return [
            { tag: "left press", act: function (c) { mousePress(c, 20, 30, Qt.LeftButton) }, heard: pick },
            { tag: "right press", act: function (c) { mousePress(c, 20, 30, Qt.RightButton) }, heard: [select] },
            { tag: "hover", act: function (c) { mouseMove(c, 40, 50) }, heard: [] },
            { tag: "drag", act: function (c) {
                mousePress(c, 20, 30, Qt.LeftButton)
                mouseMove(c, 40, 50, -1, Qt.LeftButton)
                mouseRelease(c, 40, 50, Qt.LeftButton)
            }, heard: pick.concat([["createAndDraggingDNDCellItem", 40, 50], ["destroyDragNDropCellItem"]]) },
            { tag: "drag on a map cell", map: true, act: function (c) {
                mousePress(c, 20, 30, Qt.LeftButton)
                mouseMove(c, 40, 50, -1, Qt.LeftButton)
                mouseRelease(c, 40, 50, Qt.LeftButton)
            // The map takes the press: it selects the cell and drags the map, never the cell's camera.
            }, heard: [select, ["createAndDraggingDNDCellItemIfNotInCell", 40, 50], ["destroyDragNDropCellItem"]] },
            { tag: "right click", act: function (c) { mouseClick(c, 20, 30, Qt.RightButton) },
              heard: [select, ["destroyDragNDropCellItem"], ["requireRightClickMenu"]] },
            // Below the control row, which the first click shows: the fixture's camera offers
            // thumbnail search, so the row reaches over most of this small cell's top.
            { tag: "double click", act: function (c) { mouseDoubleClickSequence(c, 20, 80, Qt.LeftButton) },
              heard: pickAt(20, 80).concat([["destroyDragNDropCellItem"]], pickAt(20, 80),
                                           [["doubleClicked"], ["destroyDragNDropCellItem"]]) }
        ]
    }
    function test_pointer(data) {
        var c = makeCell({ nodeID: "C_1" })
        if (data.map)
            c.openEmap("M_1")
        data.act(c)
        compare(heard, data.heard)
    }

    function test_click_takes_the_focus() {
        var c = makeCell({ nodeID: "C_1" })
        verify(!c.activeFocus)
        mouseClick(c, 20, 30, Qt.LeftButton)
        verify(c.activeFocus)
    }

    function test_merge_frame_only_on_the_selected_cell() {
        var c = makeCell({ nodeID: "C_1" })
        var frame = findChild(c, "mergedBorder")
        verify(!frame.visible)
        c.cellSelected = true
        verify(frame.visible && frame.enabled)
        compare([frame.x, frame.y, frame.width, frame.height], [-100, -100, 300, 300])
        compare(frame.shownFrame, Qt.rect(100, 100, 100, 100))
        // Shown again after the cell moved: from the new rectangle.
        c.cellSelected = false
        c.cellRect = Qt.rect(0, 0, 100, 100)
        c.cellSelected = true
        compare(frame.shownFrame, Qt.rect(0, 0, 100, 100))
        compare([frame.x, frame.y], [0, 0])
        // The cell's own colours.
        c.borderColor = "#ff0000"
        compare(String(frame.borderColor), "#ff0000")
        c.hideMergedBorder = true
        verify(!frame.shown)
    }

    function test_merge_over_the_right_neighbour() {
        var c = makeCell({ nodeID: "C_1", cellSelected: true })
        var rects = Layout.getLayout_3x3().cellRect.map(function (r) {
            return Qt.rect(r[0] * 300, r[1] * 300, r[2] * 300, r[3] * 300)
        })
        c.setMergedInfo(rects, 4)
        var ball = findChild(c, "mergedBorder").bottomRightBall
        var from = ball.mapToItem(layoutPanel, ball.width / 2, ball.height / 2)
        mousePress(layoutPanel, from.x, from.y)
        for (var k = 1; k <= 4; ++k)
            mouseMove(layoutPanel, from.x + (250 - from.x) * k / 4, from.y + (150 - from.y) * k / 4)
        mouseRelease(layoutPanel, 250, 150)
        compare(heard, [["startMerging"], ["cellsMerged", 4, [5]]])
        // Back on its own cell after the merge, which flashes it.
        compare(findChild(c, "mergedBorder").shownFrame, Qt.rect(100, 100, 100, 100))
        verify(findChild(c, "addedEffect").active)
    }
}
