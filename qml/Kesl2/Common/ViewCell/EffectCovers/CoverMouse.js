.pragma library
// The cell's part of the mouse on a dewarp cover: a press selects the cell and records where a
// drag starts, a move with the button down asks for the dragged cell once it leaves the cell, the
// release ends the drag. Points go out in the cover's coordinates.

function pressed(cover, view, mouse) {
    cover.requireSelectedCell()
    var p = view.mapToItem(cover, mouse.x, mouse.y)
    cover.setDragNDropCellInfo(p.x, p.y)
}

function moved(cover, view, mouse) {
    if (!(mouse.buttons & Qt.LeftButton))
        return
    var p = view.mapToItem(cover, mouse.x, mouse.y)
    cover.createAndDraggingDNDCellItemIfNotInCell(p.x, p.y)
}

function released(cover) { cover.destroyDragNDropCellItem() }

// A layout scheme of cellNum cells; the one-cell layout when the rectangles are unusable.
function scheme(cellNum, cellRect, fallback) {
    var ok = Array.isArray(cellRect) && cellRect.length > 0 && cellRect.every(function (r) {
        return Array.isArray(r) && r.length === 4 && r.every(function (v) { return typeof v === "number" && isFinite(v) })
    })
    return ok ? { cellnumber: cellRect.length, cellRect: cellRect } : fallback
}

// The value of a list at i, or the default when it has none there.
function at(list, i, fallback) {
    return Array.isArray(list) && typeof list[i] === "number" && isFinite(list[i]) ? list[i] : fallback
}

// The value lists {pan, tilt, zoom} with view i's current values; null when they hold them already.
function withView(lists, i, view) {
    if (lists.pan[i] === view.pan && lists.tilt[i] === view.tilt && lists.zoom[i] === view.zoom)
        return null
    var out = { pan: lists.pan.slice(), tilt: lists.tilt.slice(), zoom: lists.zoom.slice() }
    out.pan[i] = view.pan
    out.tilt[i] = view.tilt
    out.zoom[i] = view.zoom
    return out
}

// The index of the repeater's item under a point of the cover; -1 for none.
function itemUnder(repeater, cover, item, mouse) {
    var p = item.mapToItem(cover, mouse.x, mouse.y)
    var under = -1
    for (var i = 0; i < repeater.count; ++i) {
        var c = repeater.itemAt(i)
        if (p.x >= c.x && p.y >= c.y && p.x < c.x + c.width && p.y < c.y + c.height)
            under = i
    }
    return under
}

// Strokes the outlines [{index, points}] that shown(index) keeps, lit(index) in the hover colour.
function paintOutlines(ctx, list, shown, lit) {
    ctx.lineWidth = 3
    for (var k = 0; k < list.length; ++k) {
        var o = list[k]
        if (!shown(o.index) || o.points.length < 3)
            continue
        ctx.strokeStyle = lit(o.index) ? "#44a8f6" : "#ffffff"
        ctx.beginPath()
        ctx.moveTo(o.points[0].x, o.points[0].y)
        for (var j = 1; j < o.points.length; ++j)
            ctx.lineTo(o.points[j].x, o.points[j].y)
        ctx.closePath()
        ctx.stroke()
    }
}

// Whether a point lies inside a polygon (even-odd rule).
function contains(points, x, y) {
    var inside = false
    for (var i = 0, j = points.length - 1; i < points.length; j = i++) {
        var a = points[i], b = points[j]
        if ((a.y > y) !== (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside
    }
    return inside
}

// The first outline [{index, points}] around a point; -1 for none.
function outlineAt(list, x, y) {
    for (var k = 0; k < list.length; ++k) {
        if (contains(list[k].points, x, y))
            return list[k].index
    }
    return -1
}

// Which outlines show: one alone after a wheel step or while its view is hovered, else all.
// state: {wheelOnly, hoveredView, whole} (whole: the cell the outlines are drawn on).
function outlineShown(i, state) {
    if (state.wheelOnly >= 0)
        return i === state.wheelOnly
    if (state.hoveredView >= 0 && state.hoveredView !== state.whole)
        return i === state.hoveredView
    return true
}
