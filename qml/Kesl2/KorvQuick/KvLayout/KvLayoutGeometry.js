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

// Whether the pixel rectangles of a scheme's cells leave no pixel of the panel uncovered. Rounded
// down, neighbours can leave a gap between them; a stored scheme may also overlap itself or reach
// out of the panel. Only rectangles that do not overlap are counted on (their areas inside the
// panel then add up to the panel's exactly when they cover it); overlapping ones answer false.
function coversPanel(rects, panelWidth, panelHeight) {
    if (!Array.isArray(rects) || rects.length === 0 || !(panelWidth > 0) || !(panelHeight > 0))
        return false
    var boxes = rects.map(function (r) {
        var p = pixelRect(r, panelWidth, panelHeight)
        var x0 = Math.max(p[0], 0), y0 = Math.max(p[1], 0)
        return [x0, y0, Math.min(p[0] + p[2], panelWidth), Math.min(p[1] + p[3], panelHeight)]
    })
    var area = 0
    for (var i = 0; i < boxes.length; ++i) {
        var a = boxes[i]
        for (var j = 0; j < i; ++j) {
            var b = boxes[j]
            if (Math.min(a[2], b[2]) > Math.max(a[0], b[0]) && Math.min(a[3], b[3]) > Math.max(a[1], b[1]))
                return false
        }
        area += Math.max(a[2] - a[0], 0) * Math.max(a[3] - a[1], 0)
    }
    return area === panelWidth * panelHeight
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
