.pragma library

// The search region as a grid of cells over the picture (row-major, row 0 at the top): a cell is 1
// when one of the sample points inside it, every `step` pixels across and down the canvas, lies in
// the region. A cell found set is not sampled again: the scan jumps to the next column.
//
//   scan([[{x: 10, y: 10}, {x: 300, y: 20}, {x: 40, y: 200}]], 640, 360, 64, 64, 5) -> [0, 1, 1, ...]
//
// The polygons make one path filled even-odd, as the canvas draws them: a point inside two
// overlapping polygons is outside.

function _edges(polygons) {
    var xs = [], ys = [], xe = [], ye = []
    var minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity
    polygons.forEach(function (pts) {
        for (var i = 0, j = pts.length - 1; i < pts.length; j = i++) {
            xs.push(pts[i].x); ys.push(pts[i].y); xe.push(pts[j].x); ye.push(pts[j].y)
            minX = Math.min(minX, pts[i].x); maxX = Math.max(maxX, pts[i].x)
            minY = Math.min(minY, pts[i].y); maxY = Math.max(maxY, pts[i].y)
        }
    })
    return { xs: xs, ys: ys, xe: xe, ye: ye, minX: minX, minY: minY, maxX: maxX, maxY: maxY }
}

function _inside(e, x, y) {
    if (x < e.minX || x > e.maxX || y < e.minY || y > e.maxY)
        return false
    var inside = false
    var n = e.xs.length
    for (var i = 0; i < n; ++i) {
        var yi = e.ys[i], yj = e.ye[i]
        if ((yi > y) !== (yj > y) && x < (e.xe[i] - e.xs[i]) * (y - yi) / (yj - yi) + e.xs[i])
            inside = !inside
    }
    return inside
}

function scan(polygons, width, height, cols, rows, step) {
    var cells = []
    for (var c = 0; c < cols * rows; ++c)
        cells.push(0)
    if (!(width > 0) || !(height > 0) || !(step > 0))
        return cells
    var e = _edges(polygons || [])
    if (e.xs.length === 0)
        return cells
    var cellW = width / cols
    var cellH = height / rows
    for (var y = 0; y < height; y += step) {
        var base = Math.floor(y / cellH) * cols
        for (var x = 0; x < width;) {
            var col = Math.floor(x / cellW)
            if (cells[base + col] === 1) {
                x = (col + 1) * cellW + step
            } else {
                if (_inside(e, x, y))
                    cells[base + col] = 1
                x += step
            }
        }
    }
    return cells
}

// The closed polygons of a canvas point list ({x, y, isFirst, isLast} records in drawing order); a
// polygon without its last point is left out.
function polygonsOf(pointList) {
    var out = []
    var open = null
    ;(pointList || []).forEach(function (p) {
        if (p.isFirst)
            open = []
        if (open === null)
            return
        open.push({ x: p.x, y: p.y })
        if (p.isLast) {
            out.push(open)
            open = null
        }
    })
    return out
}
