.pragma library

// Colour checks of screenshots (grabImage results): a colour as 0-255 channels, closeness channel
// by channel, and pixels of an item's rectangle in the picture of `scene`.

function channels(c) {
    return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
}

// every channel of c within step of the expected colour (a colour or a colour text)
function near(c, expected, step) {
    var a = channels(c), e = channels(Qt.lighter(expected, 1.0))
    for (var i = 0; i < 3; ++i)
        if (Math.abs(a[i] - e[i]) > step)
            return false
    return true
}

function pixelOf(img, scene, item, x, y) {
    var p = item.mapToItem(scene, x, y)
    return img.pixel(Math.round(p.x), Math.round(p.y))
}

// Some pixel of the item's rectangle (x, y, w, h in its coordinates) near the colour: text and
// pictures are drawn with smoothed edges, so their colour shows only at some pixels.
function anyNear(img, scene, item, x, y, w, h, colour, step) {
    for (var i = x; i < x + w; ++i)
        for (var j = y; j < y + h; ++j)
            if (near(pixelOf(img, scene, item, i, j), colour, step))
                return true
    return false
}

// The brightest pixel of the item's rectangle (by the sum of its channels), as channels.
function brightest(img, scene, item, x, y, w, h) {
    var best = [0, 0, 0]
    for (var i = x; i < x + w; ++i)
        for (var j = y; j < y + h; ++j) {
            var c = channels(pixelOf(img, scene, item, i, j))
            if (c[0] + c[1] + c[2] > best[0] + best[1] + best[2])
                best = c
        }
    return best
}
