.pragma library

// Colour checks of the pixel suites: colours (a pixel read from a grab, a colour, or a colour name)
// as 0..255 channels, and whether two are within a step of each other in every channel.

function channels(c) {
    var q = Qt.lighter(c, 1.0)
    return [Math.round(q.r * 255), Math.round(q.g * 255), Math.round(q.b * 255)]
}

function near(c, expected, step) {
    var a = channels(c), e = channels(expected)
    for (var i = 0; i < 3; ++i)
        if (Math.abs(a[i] - e[i]) > step)
            return false
    return true
}
