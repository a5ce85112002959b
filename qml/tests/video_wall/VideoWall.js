.pragma library

function screen(id, x, y, w, h) {
    return { idRole: id, xRole: x, yRole: y, widthRole: w, heightRole: h, normalizeXRole: x, normalizeYRole: y }
}
// Three screens in a row, small enough for the offscreen bench.
var three = [screen(0, 0, 0, 400, 300), screen(1, 400, 0, 400, 300), screen(2, 800, 0, 400, 300)]

// Permission numbers of the user-management plug-in.
var live = 0, alarmOperation = 3, eMapOperation = 5
