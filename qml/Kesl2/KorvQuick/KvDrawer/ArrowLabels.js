.pragma library
// The labels of the arrows: where the way out and the way in of a line point.

function draw(ctx, text, at, colour) {
    ctx.save()
    ctx.fillStyle = colour
    ctx.font = "bold 12px sans-serif"
    ctx.textAlign = "center"
    ctx.textBaseline = "middle"
    ctx.fillText(text, at.x, at.y)
    ctx.restore()
}
