.pragma library

// A KvLayout's cells in index order, read through its cell repeater: their rectangles
// [x, y, width, height] and the items placed in them.
function rects(layout) {
    var out = []
    var cells = layout.reptLayoutCells
    for (var i = 0; i < cells.count; ++i) {
        var c = cells.itemAt(i)
        out.push([c.x, c.y, c.width, c.height])
    }
    return out
}

function items(layout) {
    var out = []
    for (var i = 0; i < layout.reptLayoutCells.count; ++i)
        out.push(layout.getCellItem(i))
    return out
}
