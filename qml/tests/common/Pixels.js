.pragma library

// Colour checks of screenshots (grabImage results): a colour as 0-255 channels, closeness channel
// by channel, and pixels of an item's rectangle in the picture of `scene`.

// a pixel read from a grab, a colour or a colour name as 0..255 channels
function channels(c) {
    var q = Qt.lighter(c, 1.0)
    return [Math.round(q.r * 255), Math.round(q.g * 255), Math.round(q.b * 255)]
}

function within(a, e, step) {
    for (var i = 0; i < 3; ++i)
        if (Math.abs(a[i] - e[i]) > step)
            return false
    return true
}

// every channel of c within step of the expected colour (a colour or a colour text)
function near(c, expected, step) {
    return within(channels(c), channels(expected), step)
}

// "" when the picture's pixel under the item's point (x, y) is within tolerance (default 10) of the
// expected colour in every channel; otherwise where it is and what it has, for the failure message.
function mismatch(img, scene, item, x, y, expected, tolerance) {
    var p = item.mapToItem(scene, x, y)
    var px = Math.floor(p.x), py = Math.floor(p.y)
    var got = channels(img.pixel(px, py))
    if (within(got, channels(expected), tolerance === undefined ? 10 : tolerance))
        return ""
    return "at " + px + "," + py + ": " + got + " not " + expected
}

function pixelOf(img, scene, item, x, y) {
    var p = item.mapToItem(scene, x, y)
    return img.pixel(Math.round(p.x), Math.round(p.y))
}

// The pixels of the picture under the item's rectangle (x, y, w, h in its coordinates; the item
// may be turned by a multiple of 90 degrees), each handed to visit(channels) until it answers true.
function scan(img, scene, item, x, y, w, h, visit) {
    var a = item.mapToItem(scene, x, y), b = item.mapToItem(scene, x + w, y + h)
    var x0 = Math.round(Math.min(a.x, b.x)), x1 = Math.round(Math.max(a.x, b.x))
    var y0 = Math.round(Math.min(a.y, b.y)), y1 = Math.round(Math.max(a.y, b.y))
    for (var i = x0; i < x1; ++i)
        for (var j = y0; j < y1; ++j)
            if (visit(channels(img.pixel(i, j))))
                return true
    return false
}

// Some pixel of the item's rectangle near the colour: text and pictures are drawn with smoothed
// edges, so their colour shows only at some pixels.
function anyNear(img, scene, item, x, y, w, h, colour, step) {
    var e = channels(Qt.lighter(colour, 1.0))
    return scan(img, scene, item, x, y, w, h, function (c) { return within(c, e, step) })
}

// The brightest pixel of the item's rectangle (by the sum of its channels), as channels.
function brightest(img, scene, item, x, y, w, h) {
    var best = [0, 0, 0]
    scan(img, scene, item, x, y, w, h, function (c) {
        if (c[0] + c[1] + c[2] > best[0] + best[1] + best[2])
            best = c
        return false
    })
    return best
}

// The test case `tc` fails unless the pixel under the item's point is the colour (see mismatch).
function expectAt(tc, img, item, x, y, colour, what, tolerance) {
    var m = mismatch(img, tc, item, x, y, colour, tolerance)
    tc.verify(m === "", what + " " + m)
}

// The test case `tc` fails unless some pixel of the item's rectangle is near the colour.
function expectDrawn(tc, img, item, colour, step, what) {
    tc.verify(anyNear(img, tc, item, 0, 0, item.width, item.height, colour, step), what + ": no " + colour)
}
