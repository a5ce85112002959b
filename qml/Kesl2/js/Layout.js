// The square layouts: squareLayoutMap[N] is the N x N layout (cells in row-major order, each
// rectangle [x, y, width, height] in fractions of the view). Element 0 is an empty object.

function _square(n) {
    var rects = []
    for (var i = 0; i < n * n; ++i)
        rects.push([(i % n) / n, Math.floor(i / n) / n, 1 / n, 1 / n])
    return { cellnumber: n * n, cellRect: rects }
}

var squareLayoutMap = (function () {
    var map = [{}]
    for (var n = 1; n <= 8; ++n)
        map.push(_square(n))
    return map
})()

// Fresh copies: callers change what they get.
function getLayout_1x1() { return _square(1) }
function getLayout_2x2() { return _square(2) }
function getLayout_3x3() { return _square(3) }
function getLayout_4x4() { return _square(4) }
function getLayout_5x5() { return _square(5) }
function getLayout_6x6() { return _square(6) }
function getLayout_7x7() { return _square(7) }
function getLayout_8x8() { return _square(8) }
