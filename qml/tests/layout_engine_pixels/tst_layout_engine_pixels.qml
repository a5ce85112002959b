import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/KorvQuick/KvLayout"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellMergedCover"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "../layout_engine"
import "../layout_engine/LayoutCells.js" as Cells

// The layout as drawn: a merged 3 x 3 layout, a single view and the merge frame during a drag.
TestCase {
    id: tc
    name: "LayoutEnginePixels"
    width: 900
    height: 900
    visible: true
    when: windowShown

    QtObject { id: cellCounter; property int made: 0 }
    Component { id: cellComponent; TestCell { counter: cellCounter } }
    Rectangle {
        id: panel
        width: 900; height: 900
        color: "#000000"
        KvLayout { id: layout; anchors.fill: parent; displayCellItem: cellComponent }
        MergedBorderCover { id: cover; anchors.fill: parent }
    }

    readonly property string fill: "#2c3e50"
    readonly property string edge: "#7f8c8d"

    function init() {
        layout.setScheme(Layout.getLayout_3x3())
        cover.hideMergedBorder = true
    }

    function pixel(image, x, y) {
        return String(image.pixel(x, y))
    }

    function test_merged_block() {
        verify(layout.mergeCells(5, [1, 2, 4]))
        compare(Cells.rects(layout)[1], [300, 0, 600, 600])
        benchControl.waitForFrame(panel)
        var image = grabImage(panel)
        image.save(benchControl.screenshotPath("merged_1_2_4_5"))
        // The merged cell spans exactly 2/3 of the panel: its border at x 300 and 899, y 0 and 599.
        compare(pixel(image, 300, 10), edge)
        compare(pixel(image, 301, 10), fill)
        compare(pixel(image, 898, 10), fill)
        compare(pixel(image, 899, 10), edge)
        compare(pixel(image, 310, 598), fill)
        compare(pixel(image, 310, 599), edge)
        compare(pixel(image, 310, 600), edge)
        compare(pixel(image, 310, 602), fill)
        // No border inside the merged cell where the old cells met.
        compare(pixel(image, 600, 100), fill)
        compare(pixel(image, 400, 300), fill)
        verify(benchControl.compareToReference(benchControl.screenshotPath("merged_1_2_4_5"), "merged_1_2_4_5.png",
                                               { fraction: 0.002, step: 24 }))
    }

    function test_single_view() {
        layout.showSingleViewOnCell(4)
        benchControl.waitForFrame(panel)
        var image = grabImage(panel)
        image.save(benchControl.screenshotPath("single_view_4"))
        compare(pixel(image, 0, 450), edge)
        compare(pixel(image, 899, 450), edge)
        compare(pixel(image, 299, 100), fill)
        compare(pixel(image, 300, 100), fill)
        compare(pixel(image, 450, 899), edge)
        verify(benchControl.compareToReference(benchControl.screenshotPath("single_view_4"), "single_view_4.png",
                                               { fraction: 0.002, step: 24 }))
        layout.switchToNormalView()
    }

    function test_merge_frame_while_dragging() {
        // 4 x 4 (225 px cells): cell 5 dragged into cell 10 keeps both handles inside the panel.
        layout.setScheme(Layout.getLayout_4x4())
        cover.hideMergedBorder = false
        var rects = Cells.rects(layout).map(function (r) { return Qt.rect(r[0], r[1], r[2], r[3]) })
        cover.resetMergeCover(rects, 5)
        var ball = cover.bottomRightBall
        var from = ball.mapToItem(panel, ball.width / 2, ball.height / 2)
        mousePress(panel, from.x, from.y)
        mouseMove(panel, from.x + 60, from.y + 60)
        mouseMove(panel, 562, 562)
        benchControl.waitForFrame(panel)
        compare(cover.shownFrame, Qt.rect(225, 225, 450, 450))
        compare(cover.coveredCells, [5, 6, 9, 10])
        var image = grabImage(panel)
        image.save(benchControl.screenshotPath("merge_frame_dragging"))
        var global = String(Preferences.settings.style.common.globalColor).toLowerCase()
        // Both handles: dark centre, border in the global colour (12 px while pressed, border 2 px).
        var tl = cover.topLeftBall, br = cover.bottomRightBall
        ;[tl, br].forEach(function (b) {
            var c = b.mapToItem(panel, b.width / 2, b.height / 2)
            compare(pixel(image, Math.floor(c.x), Math.floor(c.y)), "#141517")
            compare(pixel(image, Math.floor(c.x), Math.floor(c.y - b.height / 2) + 1), global)
        })
        compare(br.width, 12)
        // The frame itself: 2 px of the global colour along the covered block's top edge.
        compare(pixel(image, 400, 225), global)
        compare(pixel(image, 400, 226), global)
        compare(pixel(image, 400, 228), fill)
        verify(benchControl.compareToReference(benchControl.screenshotPath("merge_frame_dragging"),
                                               "merge_frame_dragging.png", { fraction: 0.002, step: 24 }))
        mouseRelease(panel, 562, 562)
        compare(cover.shownFrame, Qt.rect(225, 225, 225, 225))
    }
}
