import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvLayout"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellMergedCover"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "LayoutCells.js" as Cells

// The merge frame: handles dragged with the pointer over a layout of test cells; every reported
// set must be accepted by the layout's merge.
TestCase {
    id: tc
    name: "MergeCover"
    width: 300
    height: 300
    visible: true
    when: windowShown

    QtObject { id: cellCounter; property int made: 0 }
    Component { id: cellComponent; TestCell { counter: cellCounter } }
    Item {
        id: panel
        width: 300; height: 300
        KvLayout { id: layout; anchors.fill: parent; displayCellItem: cellComponent }
        MergedBorderCover { id: cover; anchors.fill: parent }
    }
    SignalSpy { id: mergedSpy; target: cover; signalName: "merged" }
    SignalSpy { id: startSpy; target: cover; signalName: "startDragging" }

    function cellRects() {
        return Cells.rects(layout).map(function (r) { return Qt.rect(r[0], r[1], r[2], r[3]) })
    }

    function select(scheme, idx) {
        layout.setScheme(scheme)
        cover.hideMergedBorder = false
        cover.resetMergeCover(cellRects(), idx)
        mergedSpy.clear()
        startSpy.clear()
    }

    function ballCentre(ball) {
        return ball.mapToItem(panel, ball.width / 2, ball.height / 2)
    }

    // Drags a handle to a point of the panel; returns [startCell, mergedCells] of the release.
    function drag(ball, to, checkFrame) {
        var from = ballCentre(ball)
        mousePress(panel, from.x, from.y)
        var steps = 4
        for (var k = 1; k <= steps; ++k)
            mouseMove(panel, from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps)
        if (checkFrame)
            checkFrame()
        mouseRelease(panel, to.x, to.y)
        compare(mergedSpy.count, 1)
        var args = mergedSpy.signalArguments[0]
        mergedSpy.clear()
        return [args[0], args[1]]
    }

    function test_bottom_right_into_the_centre() {
        select(Layout.getLayout_3x3(), 0)
        var r = drag(cover.bottomRightBall, Qt.point(150, 150), function () {
            compare(cover.shownFrame, Qt.rect(0, 0, 200, 200))
            compare(cover.coveredCells, [0, 1, 3, 4])
        })
        compare(startSpy.count, 1)
        compare(r[0], 0)
        compare(r[1], [1, 3, 4])
        compare(cover.shownFrame, Qt.rect(0, 0, 100, 100))
    }

    function test_top_left_into_the_corner() {
        select(Layout.getLayout_3x3(), 4)
        var r = drag(cover.topLeftBall, Qt.point(50, 50), function () {
            compare(cover.shownFrame, Qt.rect(0, 0, 200, 200))
        })
        compare(r[0], 4)
        compare(r[1], [0, 1, 3])
    }

    function test_drag_ending_in_the_start_cell() {
        select(Layout.getLayout_3x3(), 0)
        var r = drag(cover.bottomRightBall, Qt.point(50, 50))
        compare(r[0], 0)
        compare(r[1], [])
    }

    function test_handle_size_and_colours() {
        select(Layout.getLayout_3x3(), 4)
        var ball = cover.bottomRightBall
        compare(ball.width, 10)
        compare(String(ball.color), "#141517")
        compare(String(ball.border.color), String(cover.globalColor))
        var c = ballCentre(ball)
        mouseMove(panel, c.x, c.y)
        tryCompare(ball, "width", 12)
        mouseMove(panel, 20, 20)
        tryCompare(ball, "width", 10)
    }

    function test_hidden_data() {
        return [{ tag: "hideMergedBorder", standalone: false, hide: true },
                { tag: "standalone", standalone: true, hide: false }]
    }
    function test_hidden(d) {
        select(Layout.getLayout_3x3(), 4)
        verify(cover.topLeftBall.visible)
        framework.set("isStandalone", d.standalone)
        cover.hideMergedBorder = d.hide
        verify(!cover.shown)
        verify(!cover.topLeftBall.visible && !cover.bottomRightBall.visible)
        framework.set("isStandalone", false)
        cover.hideMergedBorder = false
        verify(cover.shown)
    }

    function test_undefined_arguments_are_logged() {
        benchControl.clearConsole()
        cover.resetMergeCover(undefined, 0)
        cover.resetMergeCover(cellRects(), undefined)
        compare(benchControl.consoleMessages(), ["[UI][Error][Layout merge] Has undefined arguments",
                                                 "[UI][Error][Layout merge] Has undefined arguments"])
    }

    function fixtureLayout(name) {
        var text = benchControl.readTextFile(Qt.resolvedUrl("../fixtures/layouts.json").toString().replace(/^file:\/\//, ""))
        return JSON.parse(text)[name]
    }

    // A small deterministic generator: the same drags on every run.
    property int seed: 12345
    function random() {
        seed = (seed * 1103515245 + 12345) % 2147483648
        return seed / 2147483648
    }

    function test_every_reported_set_merges_data() {
        return [{ tag: "1+5", layout: "1+5" }, { tag: "1+7", layout: "1+7" }, { tag: "2V+3", layout: "2V+3" },
                { tag: "brick", layout: "brick" }, { tag: "4x4", layout: "" }]
    }
    function test_every_reported_set_merges(d) {
        var scheme = d.layout === "" ? Layout.getLayout_4x4() : fixtureLayout(d.layout)
        verify(scheme !== undefined)
        seed = 12345
        for (var run = 0; run < 12; ++run) {
            var start = Math.floor(random() * scheme.cellnumber)
            select(scheme, start)
            var ball = random() < 0.5 ? cover.topLeftBall : cover.bottomRightBall
            var to = Qt.point(2 + Math.floor(random() * 296), 2 + Math.floor(random() * 296))
            var r = drag(ball, to)
            compare(r[0], start)
            verify(layout.mergeCells(r[0], r[1]), d.layout + " run " + run + ": " + start + " + " + JSON.stringify(r[1]))
        }
    }

    function test_one_plus_five_sweep() {
        // Every start cell, both handles, a grid of end points: each covered set is one rectangle.
        var scheme = fixtureLayout("1+5")
        for (var start = 0; start < scheme.cellnumber; ++start) {
            for (var h = 0; h < 2; ++h) {
                for (var gx = 0; gx < 4; ++gx) {
                    for (var gy = 0; gy < 4; ++gy) {
                        select(scheme, start)
                        var ball = h === 0 ? cover.topLeftBall : cover.bottomRightBall
                        var r = drag(ball, Qt.point(25 + gx * 80, 25 + gy * 80))
                        verify(layout.mergeCells(r[0], r[1]),
                               "start " + start + " handle " + h + " to " + gx + "," + gy + ": " + JSON.stringify(r[1]))
                    }
                }
            }
        }
    }
}
