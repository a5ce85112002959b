.pragma library

// Sizes of the small map of the desktop's screens. A screen record carries xRole, yRole,
// widthRole and heightRole (its desktop rectangle) and normalizeXRole, normalizeYRole (its place
// from the top-left of all screens).

function _list(screens) {
    return Array.isArray(screens) ? screens : (screens && screens.length !== undefined ? Array.prototype.slice.call(screens) : [])
}

function _num(v) {
    var n = Number(v)
    return isFinite(n) ? n : 0
}

// From the origin to the far edges of all screens; screens left of or above the primary one
// (negative positions) widen it by how far they reach.
function desktopBoundary(screens) {
    var l = _list(screens)
    if (l.length === 0)
        return Qt.size(0, 0)
    var minX = 0, minY = 0, maxX = -Infinity, maxY = -Infinity
    for (var i = 0; i < l.length; ++i) {
        var s = l[i] || {}
        var x = _num(s.xRole), y = _num(s.yRole)
        minX = Math.min(minX, x)
        minY = Math.min(minY, y)
        maxX = Math.max(maxX, x + _num(s.widthRole))
        maxY = Math.max(maxY, y + _num(s.heightRole))
    }
    return Qt.size(maxX - minX, maxY - minY)
}

function maxResolution(screens) {
    var l = _list(screens)
    var w = 0, h = 0
    for (var i = 0; i < l.length; ++i) {
        var s = l[i] || {}
        w = Math.max(w, _num(s.widthRole))
        h = Math.max(h, _num(s.heightRole))
    }
    return Qt.size(w, h)
}

function areaWidthForColumns(columns) {
    if (columns <= 4) return 230
    if (columns === 5) return 260
    if (columns === 6) return 310
    if (columns === 7) return 360
    return 410
}

function areaHeightForRows(rows) {
    if (rows <= 2) return 70
    if (rows >= 8) return 310
    return 110 + (rows - 3) * 40
}

// The map area by how many screens fit across and down the desktop.
function displayArea(boundary, largest) {
    if (boundary.width <= 0 || boundary.height <= 0 || largest.width <= 0 || largest.height <= 0)
        return Qt.size(0, 0)
    var columns = Math.ceil(boundary.width / largest.width)
    var rows = Math.ceil(boundary.height / largest.height)
    return Qt.size(areaWidthForColumns(columns), areaHeightForRows(rows))
}

// The desktop scaled into the area keeping its width-to-height ratio.
function displayBoundary(boundary, area) {
    if (boundary.width <= 0 || boundary.height <= 0 || area.width <= 0 || area.height <= 0)
        return Qt.size(0, 0)
    var ratio = boundary.width / boundary.height
    if (ratio > area.width / area.height)
        return Qt.size(area.width, area.width / ratio)
    return Qt.size(area.height * ratio, area.height)
}
