.pragma library
// Where a pop-up of a cell goes: the wanted point (in the coordinates of the item it is placed in,
// `anchor`), moved so that a pop-up of w x h stays inside `boundary` (no boundary: as wanted).

function inside(anchor, boundary, want, w, h) {
    if (!boundary)
        return want
    var b = boundary.mapToItem(anchor, 0, 0)
    return Qt.point(Math.max(b.x, Math.min(want.x, b.x + boundary.width - w)),
                    Math.max(b.y, Math.min(want.y, b.y + boundary.height - h)))
}
