import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvLayout/KvLayoutGeometry.js" as Geometry
import "qrc:/Kesl2/js/Layout.js" as Layout

// The item-free geometry of layouts as tables.
TestCase {
    name: "LayoutGeometry"

    function rectsOf(scheme, indexes) {
        return indexes.map(function (i) { return scheme.cellRect[i] })
    }

    function test_merge_rect_data() {
        var s2 = Layout.squareLayoutMap[2], s3 = Layout.squareLayoutMap[3]
        var third = 1 / 3
        return [
            { tag: "2x2 cells 0 1", rects: rectsOf(s2, [0, 1]), box: [0, 0, 1, 0.5] },
            { tag: "2x2 diagonal 0 3", rects: rectsOf(s2, [0, 3]), box: null },
            { tag: "2x2 L of three", rects: rectsOf(s2, [0, 1, 2]), box: null },
            { tag: "2x2 all", rects: rectsOf(s2, [0, 1, 2, 3]), box: [0, 0, 1, 1] },
            { tag: "3x3 block 1 2 4 5", rects: rectsOf(s3, [1, 2, 4, 5]), box: [third, 0, 2 / 3, 2 / 3] },
            { tag: "3x3 eight outer cells", rects: rectsOf(s3, [0, 1, 2, 3, 5, 6, 7, 8]), box: null },
            { tag: "3x3 all nine", rects: rectsOf(s3, [0, 1, 2, 3, 4, 5, 6, 7, 8]), box: [0, 0, 1, 1] },
            { tag: "one cell", rects: rectsOf(s3, [4]), box: s3.cellRect[4] },
            { tag: "nothing", rects: [], box: null },
        ]
    }
    function test_merge_rect(d) {
        var box = Geometry.mergeRect(d.rects)
        if (d.box === null) {
            compare(box, null)
            return
        }
        verify(box !== null)
        for (var k = 0; k < 4; ++k)
            verify(Math.abs(box[k] - d.box[k]) < 1e-12, "value " + k + ": " + box[k] + " vs " + d.box[k])
    }

    function test_thirds_compare_equal() {
        // Thirds made two ways meet within the corner tolerance.
        for (var i = 1; i <= 2; ++i)
            verify(Math.abs(i / 3 - ((i - 1) / 3 + 1 / 3)) < 1e-12)
        var r = Geometry.mergeRect([[0, 0, 1 / 3, 1], [(2 - 1) / 3 + 0, 0, 1 / 3, 1], [2 / 3, 0, 1 / 3, 1]])
        compare(r[2], 1)
    }

    function test_scheme_problem_data() {
        return [
            { tag: "square 3", s: Layout.squareLayoutMap[3], p: "" },
            { tag: "three rectangles for four", s: { cellnumber: 4, cellRect: [[0, 0, 1, 1], [0, 0, 1, 1], [0, 0, 1, 1]] },
              p: "Layout 'cellRect' doesn't hold 'cellnumber' rectangles !!!" },
            { tag: "NaN", s: { cellnumber: 1, cellRect: [[0, NaN, 1, 1]] },
              p: "Layout rectangle 0 isn't four finite numbers with positive width and height !!!" },
            { tag: "width 0", s: { cellnumber: 2, cellRect: [[0, 0, 1, 1], [0, 0, 0, 1]] },
              p: "Layout rectangle 1 isn't four finite numbers with positive width and height !!!" },
            { tag: "negative height", s: { cellnumber: 1, cellRect: [[0, 0, 1, -1]] },
              p: "Layout rectangle 0 isn't four finite numbers with positive width and height !!!" },
            { tag: "text value", s: { cellnumber: 1, cellRect: [["0", 0, 1, 1]] },
              p: "Layout rectangle 0 isn't four finite numbers with positive width and height !!!" },
            { tag: "three values", s: { cellnumber: 1, cellRect: [[0, 0, 1]] },
              p: "Layout rectangle 0 isn't four finite numbers with positive width and height !!!" },
            { tag: "count not a number", s: { cellnumber: "4", cellRect: [] }, p: "Layout 'cellnumber' is not a count !!!" },
            { tag: "cellRect not a list", s: { cellnumber: 1, cellRect: {} },
              p: "Layout 'cellRect' doesn't hold 'cellnumber' rectangles !!!" },
        ]
    }
    function test_scheme_problem(d) {
        compare(Geometry.schemeProblem(d.s), d.p)
    }

    function test_split_back_order_data() {
        return [
            { tag: "source smallest", src: 0, ins: [1, 3], insert: [1, 3], exchange: -1 },
            { tag: "source 5 of block 1 2 4", src: 5, ins: [1, 2, 4], insert: [2, 4, 5], exchange: 1 },
            { tag: "source 3 of 0 1", src: 3, ins: [0, 1], insert: [1, 3], exchange: 0 },
        ]
    }
    function test_split_back_order(d) {
        var o = Geometry.splitBackOrder(d.src, d.ins)
        compare(o.insert, d.insert)
        compare(o.exchange, d.exchange)
    }

    function test_pixel_rect_data() {
        return [
            { tag: "left half of 1001", r: [0, 0, 0.5, 0.5], w: 1001, h: 601, px: [0, 0, 500, 300] },
            { tag: "right half of 1001", r: [0.5, 0.5, 0.5, 0.5], w: 1001, h: 601, px: [500, 300, 500, 300] },
            { tag: "third of 100", r: [1 / 3, 2 / 3, 1 / 3, 1 / 3], w: 100, h: 100, px: [33, 66, 33, 33] },
        ]
    }
    function test_pixel_rect(d) {
        compare(Geometry.pixelRect(d.r, d.w, d.h), d.px)
    }

    // What the rounded cells leave of the panel: the pixel a halving of an odd size leaves, the
    // fraction of a panel of no whole size, a missing cell, gaps of rounding; overlapping cells and
    // cells reaching out of the panel count as what they cover of it. A gap running on through
    // several bands is one rectangle.
    function test_uncovered_rects_data() {
        return [
            { tag: "4 x 4 on 1920 x 1080", rects: Layout.getLayout_4x4().cellRect, w: 1920, h: 1080, want: [] },
            { tag: "8 x 8 on 1920 x 1080", rects: Layout.getLayout_8x8().cellRect, w: 1920, h: 1080, want: [] },
            { tag: "3 x 3 on 1920 x 1080", rects: Layout.getLayout_3x3().cellRect, w: 1920, h: 1080, want: [] },
            { tag: "2 x 2 on 1001 x 601", rects: Layout.getLayout_2x2().cellRect, w: 1001, h: 601,
              want: [[1000, 0, 1, 600], [0, 600, 1001, 1]] },
            { tag: "3 x 3 on 1000 x 600", rects: Layout.getLayout_3x3().cellRect, w: 1000, h: 600, want: [[999, 0, 1, 600]] },
            { tag: "7 x 7 on 1000 x 700", rects: Layout.getLayout_7x7().cellRect, w: 1000, h: 700 },
            { tag: "one cell, a fraction left", rects: [[0, 0, 1, 1]], w: 640.5, h: 480, want: [[640, 0, 0.5, 480]] },
            { tag: "a cell missing", rects: Layout.getLayout_2x2().cellRect.slice(0, 3), w: 1000, h: 600,
              want: [[500, 300, 500, 300]] },
            { tag: "overlapping, a hole", rects: [[0, 0, 0.75, 1], [0.5, 0, 0.25, 1], [0.75, 0, 0.25, 0.5]],
              w: 1000, h: 600, want: [[750, 300, 250, 300]] },
            { tag: "overlapping, covering", rects: [[0, 0, 0.75, 1], [0.5, 0, 0.5, 1]], w: 1000, h: 600, want: [] },
            { tag: "out of the panel, clipped", rects: [[-0.5, 0, 1, 1], [0.5, 0, 1, 1]], w: 1000, h: 600, want: [] },
            { tag: "out of the panel, a hole", rects: [[0, 0, 0.5, 1], [0.75, 0, 1, 1]], w: 1000, h: 600,
              want: [[500, 0, 250, 600]] },
            { tag: "no cells", rects: [], w: 1000, h: 600, want: [[0, 0, 1000, 600]] },
            { tag: "no panel", rects: [[0, 0, 1, 1]], w: 0, h: 0, want: [] }
        ]
    }
    function test_uncovered_rects(d) {
        var got = Geometry.uncoveredRects(d.rects, d.w, d.h)
        if (d.want !== undefined)
            compare(got, d.want)
        // Whatever the rows: the gaps and the cells' parts inside the panel never overlap, and with
        // cells that do not overlap each other together they make up the panel.
        var cells = d.rects.map(function (r) {
            var p = Geometry.pixelRect(r, d.w, d.h)
            return [Math.max(p[0], 0), Math.max(p[1], 0), Math.min(p[0] + p[2], d.w), Math.min(p[1] + p[3], d.h)]
        })
        var area = 0
        got.forEach(function (g) {
            area += g[2] * g[3]
            cells.forEach(function (c) {
                verify(Math.min(g[0] + g[2], c[2]) <= Math.max(g[0], c[0]) || Math.min(g[1] + g[3], c[3]) <= Math.max(g[1], c[1]),
                       "gap " + g + " over the cell " + c)
            })
        })
        if (d.tag.indexOf("overlapping") !== 0)
            compare(area + cells.reduce(function (a, c) { return a + (c[2] - c[0]) * (c[3] - c[1]) }, 0), d.w * d.h)
        if (d.tag === "7 x 7 on 1000 x 700")
            verify(got.length > 0 && got.length <= 14, got.length + " rectangles")
    }

    function cellsOf(scheme, w, h) {
        return scheme.cellRect.map(function (r) {
            var p = Geometry.pixelRect(r, w, h)
            return { x: p[0], y: p[1], width: p[2], height: p[3] }
        })
    }

    function test_coverage_closure_data() {
        return [
            { tag: "into the centre", sel: 0, f: { x: 0, y: 0, width: 150, height: 150 }, cells: [0, 1, 3, 4],
              frame: { x: 0, y: 0, width: 200, height: 200 } },
            { tag: "up-left from the centre", sel: 4, f: { x: 50, y: 50, width: 150, height: 150 }, cells: [0, 1, 3, 4],
              frame: { x: 0, y: 0, width: 200, height: 200 } },
            { tag: "inside the cell", sel: 0, f: { x: 0, y: 0, width: 100, height: 100 }, cells: [0],
              frame: { x: 0, y: 0, width: 100, height: 100 } },
            { tag: "one row right", sel: 3, f: { x: 0, y: 100, width: 250, height: 100 }, cells: [3, 4, 5],
              frame: { x: 0, y: 100, width: 300, height: 100 } },
        ]
    }
    function test_coverage_closure(d) {
        var c = Geometry.coverage(cellsOf(Layout.squareLayoutMap[3], 300, 300), d.sel, d.f, 1)
        compare(c.cells, d.cells)
        compare(c.frame, d.frame)
    }
}
