.pragma library

// Where a camera's video window opens on the map: beside its item, inside the panel, and never
// over another window's caption (a covered caption could no longer be dragged or closed).
//
//   ViewCellPosCtrl.setCellSize(w, h)
//   var p = ViewCellPosCtrl.initPosition(itemRect, panel.width, panel.height, activeWindowRects)

var widgetOffset = 5
var captionHeight = 30
var cellWidth = 300
var cellHeight = 300

function setCellSize(width, height) {
    cellWidth = width
    cellHeight = height
}

// item and the windows: {x, y, width, height} in the panel's coordinates. The windows are taken in
// the order given; a window moved under one caption is checked against the ones after it.
function initPosition(item, panelWidth, panelHeight, windows) {
    var x = item.x + item.width + widgetOffset
    var y = item.y + item.height + widgetOffset
    if (x + cellWidth > panelWidth)
        x = panelWidth - cellWidth
    if (y + cellHeight > panelHeight)
        y = panelHeight - cellHeight
    var list = windows || []
    for (var i = 0; i < list.length; ++i) {
        var w = list[i]
        var captionBottom = w.y + captionHeight
        var coversCaption = y < captionBottom && y + cellHeight > w.y
        var overlapsSideways = x + cellWidth > w.x && x < w.x + w.width
        if (coversCaption && overlapsSideways)
            y = captionBottom
    }
    return { x: x, y: y }
}
