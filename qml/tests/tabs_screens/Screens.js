.pragma library

// Desktops as the screen-information plug-in describes them.
function screen(id, x, y, w, h, nx, ny) {
    return { idRole: id, xRole: x, yRole: y, widthRole: w, heightRole: h, normalizeXRole: nx, normalizeYRole: ny }
}

var one = [screen(0, 0, 0, 1920, 1080, 0, 0)]
var two = [screen(0, 0, 0, 1920, 1080, 0, 0), screen(1, 1920, 0, 1920, 1080, 1920, 0)]
var three = [screen(0, 0, 0, 1920, 1080, 0, 0), screen(1, 1920, 0, 1920, 1080, 1920, 0),
             screen(2, 3840, 0, 1920, 1080, 3840, 0)]
// The second screen stands left of the primary one.
var leftOfPrimary = [screen(0, 0, 0, 1920, 1080, 1920, 0), screen(1, -1920, 0, 1920, 1080, 0, 0)]

function columns(n) {
    var l = []
    for (var i = 0; i < n; ++i)
        l.push(screen(i, i * 1920, 0, 1920, 1080, i * 1920, 0))
    return l
}
function rows(n) {
    var l = []
    for (var i = 0; i < n; ++i)
        l.push(screen(i, 0, i * 1080, 1920, 1080, 0, i * 1080))
    return l
}
