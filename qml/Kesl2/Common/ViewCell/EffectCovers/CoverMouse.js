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
