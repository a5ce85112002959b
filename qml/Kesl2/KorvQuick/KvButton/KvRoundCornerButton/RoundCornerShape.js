.pragma library

// The outline of a rectangle whose corners in `mask` (top-left 1, top-right 2, bottom-left 4,
// bottom-right 8) are rounded with radius r; the other corners come out square.
function fill(ctx, x, y, w, h, r, mask, color) {
    function rc(bit) { return (mask & bit) ? r : 0 }
    ctx.reset()
    ctx.fillStyle = color
    ctx.beginPath()
    ctx.moveTo(x + rc(1), y)
    ctx.lineTo(x + w - rc(2), y)
    ctx.quadraticCurveTo(x + w, y, x + w, y + rc(2))
    ctx.lineTo(x + w, y + h - rc(8))
    ctx.quadraticCurveTo(x + w, y + h, x + w - rc(8), y + h)
    ctx.lineTo(x + rc(4), y + h)
    ctx.quadraticCurveTo(x, y + h, x, y + h - rc(4))
    ctx.lineTo(x, y + rc(1))
    ctx.quadraticCurveTo(x, y, x + rc(1), y)
    ctx.closePath()
    ctx.fill()
}
