.pragma library

// The geometry of layouts, free of items so that it can be tested as tables: scheme checks, merge
// rectangles, the split-back order, pixel rectangles and the coverage closure of the merge frame.
// Rectangles are [x, y, width, height]; scheme rectangles are fractions of the panel, cell
// rectangles of the merge frame pixels ({x, y, width, height}).

var cornerEpsilon = 1e-12
var areaEpsilon = 1e-9

// "" when every rectangle of the scheme can be placed, else the reason (a stored scheme can be
// damaged; a bad rectangle would put a cell at NaN). The caller has checked isLayout first.
function schemeProblem(scheme) {
    var rects = scheme.cellRect
    var n = scheme.cellnumber
    if (typeof n !== "number" || !isFinite(n) || n < 0 || Math.floor(n) !== n)
        return "Layout 'cellnumber' is not a count !!!"
    if (!Array.isArray(rects) || rects.length !== n)
        return "Layout 'cellRect' doesn't hold 'cellnumber' rectangles !!!"
    for (var i = 0; i < rects.length; ++i) {
        var r = rects[i]
        var ok = Array.isArray(r) && r.length === 4
        for (var k = 0; ok && k < 4; ++k)
            ok = typeof r[k] === "number" && isFinite(r[k])
        if (!ok || !(r[2] > 0) || !(r[3] > 0))
            return "Layout rectangle " + i + " isn't four finite numbers with positive width and height !!!"
    }
    return ""
}

function cloneScheme(scheme) {
    var copy = {}
    for (var key in scheme) {
        if (scheme.hasOwnProperty(key))
            copy[key] = scheme[key]
    }
    copy.cellRect = scheme.cellRect.map(function (r) { return r.slice() })
    return copy
}

function _sameCorner(a, b) {
    return Math.abs(a[0] - b[0]) < cornerEpsilon && Math.abs(a[1] - b[1]) < cornerEpsilon
}

// The rectangle that the cells form together, or null when they do not form one rectangle: the
// corners that occur once must be exactly four, and the cells must fill their bounding box (the
// eight outer cells of 3 x 3 pass the corner test but leave the centre out).
function mergeRect(rects) {
    if (!rects || rects.length === 0)
        return null
    var corners = []
    var area = 0
    rects.forEach(function (r) {
        corners.push([r[0], r[1]], [r[0], r[1] + r[3]], [r[0] + r[2], r[1] + r[3]], [r[0] + r[2], r[1]])
        area += r[2] * r[3]
    })
    var single = corners.filter(function (c) {
        var n = 0
        for (var i = 0; i < corners.length; ++i) {
            if (_sameCorner(c, corners[i]))
                ++n
        }
        return n === 1
    })
    if (single.length !== 4)
        return null
    var xs = single.map(function (c) { return c[0] })
    var ys = single.map(function (c) { return c[1] })
    var x = Math.min.apply(null, xs), y = Math.min.apply(null, ys)
    var box = [x, y, Math.max.apply(null, xs) - x, Math.max.apply(null, ys) - y]
    if (Math.abs(area - box[2] * box[3]) > areaEpsilon)
        return null
    return box
}

// Where the positions of a merge come back: the indexes to insert, in order, and the position
// whose content goes back to the source afterwards (-1: none).
function splitBackOrder(srcIndex, insertIndices) {
    var m = Math.min.apply(null, [srcIndex].concat(insertIndices))
    if (m === srcIndex)
        return { insert: insertIndices.slice(), exchange: -1 }
    var list = insertIndices.slice(1).concat([srcIndex])
    list.sort(function (a, b) { return a - b })
    return { insert: list, exchange: m }
}

// A scheme rectangle in pixels of a panel, each value rounded down.
function pixelRect(rect, panelWidth, panelHeight) {
    return [Math.floor(rect[0] * panelWidth), Math.floor(rect[1] * panelHeight),
            Math.floor(rect[2] * panelWidth), Math.floor(rect[3] * panelHeight)]
}

// The parts of a panel that the pixel rectangles of a scheme's cells leave uncovered, as [x, y,
// width, height] (empty when the cells cover it all). Rounded down, neighbours can leave a pixel
// between them, and the last column or row a fraction; a stored scheme may also overlap itself or
// reach out of the panel. Swept in bands between the rectangles' top and bottom edges; a gap that
// runs on through the next band with the same sides is one rectangle.
function uncoveredRects(rects, panelWidth, panelHeight) {
    if (!(panelWidth > 0) || !(panelHeight > 0))
        return []
    var boxes = (Array.isArray(rects) ? rects : []).map(function (r) {
        var p = pixelRect(r, panelWidth, panelHeight)
        return [Math.max(p[0], 0), Math.max(p[1], 0), Math.min(p[0] + p[2], panelWidth), Math.min(p[1] + p[3], panelHeight)]
    }).filter(function (b) { return b[2] > b[0] && b[3] > b[1] })
    var edges = [0, panelHeight]
    boxes.forEach(function (b) { edges.push(b[1], b[3]) })
    edges.sort(function (a, b) { return a - b })
    var out = [], open = {}
    for (var k = 0; k + 1 < edges.length; ++k) {
        var top = edges[k], bottom = edges[k + 1]
        if (bottom <= top)
            continue
        var spans = boxes.filter(function (b) { return b[1] <= top && b[3] >= bottom })
                         .sort(function (a, b) { return a[0] - b[0] })
        var gaps = [], x = 0
        spans.forEach(function (b) {
            if (b[0] > x)
                gaps.push([x, b[0]])
            x = Math.max(x, b[2])
        })
        if (x < panelWidth)
            gaps.push([x, panelWidth])
        var next = {}
        gaps.forEach(function (g) {
            var key = g[0] + "," + g[1], r = open[key]
            if (r && r[1] + r[3] === top) {
                r[3] = bottom - r[1]
            } else {
                r = [g[0], top, g[1] - g[0], bottom - top]
                out.push(r)
            }
            next[key] = r
        })
        open = next
    }
    return out
}

// ---- the merge frame ----------------------------------------------------------------------

function _region(c, b) {
    return { left: c.x + b, top: c.y + b, right: c.x + c.width - b, bottom: c.y + c.height - b }
}

function _innerCorners(c, b) {
    return [{ x: c.x + b, y: c.y + b }, { x: c.x + c.width - b, y: c.y + b },
            { x: c.x + b, y: c.y + c.height - b }, { x: c.x + c.width - b, y: c.y + c.height - b }]
}

function _inside(p, f) {
    return p.x >= f.x && p.x <= f.x + f.width && p.y >= f.y && p.y <= f.y + f.height
}

function _inRegion(p, r) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom
}

function _anyInnerCornerInside(c, f, b) {
    return _innerCorners(c, b).some(function (p) { return _inside(p, f) })
}

// The cells a measured frame touches: a frame corner in the cell's region, an inner corner of the
// cell in the frame, or the cell crossing the frame.
function touchedCells(cells, frame, borderWidth) {
    var fc = [{ x: frame.x, y: frame.y }, { x: frame.x + frame.width, y: frame.y },
              { x: frame.x, y: frame.y + frame.height }, { x: frame.x + frame.width, y: frame.y + frame.height }]
    var out = []
    for (var i = 0; i < cells.length; ++i) {
        var c = cells[i]
        var r = _region(c, borderWidth)
        var hit = fc.some(function (p) { return _inRegion(p, r) }) || _anyInnerCornerInside(c, frame, borderWidth)
        if (!hit) {
            var insideX = r.left > frame.x && r.right < frame.x + frame.width
            var insideY = r.top > frame.y && r.bottom < frame.y + frame.height
            var spansX = r.left <= frame.x && r.right >= frame.x + frame.width
            var spansY = r.top <= frame.y && r.bottom >= frame.y + frame.height
            hit = (insideX && spansY) || (insideY && spansX)
        }
        if (hit)
            out.push(i)
    }
    return out
}

function _boundingBox(cells, indexes) {
    var x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity
    indexes.forEach(function (i) {
        var c = cells[i]
        x0 = Math.min(x0, c.x); y0 = Math.min(y0, c.y)
        x1 = Math.max(x1, c.x + c.width); y1 = Math.max(y1, c.y + c.height)
    })
    return { x: x0, y: y0, width: x1 - x0, height: y1 - y0 }
}

// The shown frame and the cells it covers: grown from the touched cells to their bounding box
// with the selected cell, then every cell with an inner corner in the box joins, until nothing
// changes, so the frame always covers whole cells. cells: [{x, y, width, height}] in pixels.
function coverage(cells, selectedIdx, measuredFrame, borderWidth) {
    var set = {}
    set[selectedIdx] = true
    touchedCells(cells, measuredFrame, borderWidth).forEach(function (i) { set[i] = true })
    var box
    for (;;) {
        var indexes = Object.keys(set).map(Number)
        box = _boundingBox(cells, indexes)
        var grown = false
        for (var i = 0; i < cells.length; ++i) {
            if (!set[i] && _anyInnerCornerInside(cells[i], box, borderWidth)) {
                set[i] = true
                grown = true
            }
        }
        if (!grown)
            break
    }
    var covered = Object.keys(set).map(Number).sort(function (a, b) { return a - b })
    return { frame: box, cells: covered }
}
