import QtQuick 2.15

// The bounds of a floating video window inside its host: a caption drag keeps part of the window
// reachable, a border drag keeps a usable size and the window inside the host.
//
//   var p = resize.dragTo(x, y, window.width, host.width)
//   var r = resize.resizeTo("left", geometry, dx, dy, host.width, host.height)
QtObject {
    // what stays inside the host horizontally while dragging by the caption
    property int keepInside: 50
    property int minSize: 32
    property int edgeMargin: 2

    function dragTo(x, y, width, hostWidth) {
        var nx = Math.min(Math.max(x, keepInside - width), hostWidth - keepInside)
        var ny = Math.max(y, edgeMargin)
        return { x: nx, y: ny }
    }

    // g: {x, y, width, height}; edge: "left", "right", "top", "bottom" (or two joined by "-", as
    // "top-left"); dx, dy: the move of the pointer since g.
    function resizeTo(edge, g, dx, dy, hostWidth, hostHeight) {
        var left = g.x, top = g.y, right = g.x + g.width, bottom = g.y + g.height
        var parts = String(edge).split("-")
        for (var i = 0; i < parts.length; ++i) {
            switch (parts[i]) {
            case "left":
                left = Math.min(Math.max(left + dx, edgeMargin), right - minSize)
                break
            case "right":
                right = Math.max(Math.min(right + dx, hostWidth), left + minSize)
                break
            case "top":
                top = Math.min(Math.max(top + dy, edgeMargin), bottom - minSize)
                break
            case "bottom":
                bottom = Math.max(Math.min(bottom + dy, hostHeight), top + minSize)
                break
            }
        }
        return { x: left, y: top, width: right - left, height: bottom - top }
    }
}
