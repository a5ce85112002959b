.pragma library

// A KvLayout's cells in index order, read through its cell repeater: their rectangles
// [x, y, width, height] and the items placed in them (the scheme's positions, parked ones left out).
function rects(layout) {
    var out = []
    var cells = layout.reptLayoutCells
    for (var i = 0; i < layout.positionCount; ++i) {
        var c = cells.itemAt(i)
        out.push([c.x, c.y, c.width, c.height])
    }
    return out
}

function items(layout) {
    var out = []
    for (var i = 0; i < layout.positionCount; ++i)
        out.push(layout.getCellItem(i))
    return out
}
