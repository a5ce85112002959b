// One drawn polygon, rebuilt from the points of the canvas at every paint.

function Polygon(uid) {
    this.uid = uid
    this.pointList = []
    this.finished = false
    this.lineWidth = 2
    this.normalFillColor = Qt.rgba(1, 1, 1, 0.1)
    this.hoverFillColor = Qt.rgba(1, 1, 1, 0.1)
    this.normalStrokeColor = "#ffffff"
    this.hoverStrokeColor = "#35e57e"
    this.hovered = false
    this.pressed = false
    this.selected = false
}

function create(uid) {
    return new Polygon(uid)
}

Polygon.prototype.drawRawShape = function (ctx) {
    ctx.beginPath()
    if (this.pointList.length === 0)
        return
    ctx.moveTo(this.pointList[0].x, this.pointList[0].y)
    for (var i = 1; i < this.pointList.length; ++i)
        ctx.lineTo(this.pointList[i].x, this.pointList[i].y)
    if (this.finished)
        ctx.closePath()
}

Polygon.prototype.draw = function (ctx) {
    var lit = !this.finished || this.hovered || this.selected
    ctx.save()
    ctx.lineWidth = this.lineWidth
    ctx.lineCap = "round"
    ctx.lineJoin = "round"
    this.drawRawShape(ctx)
    ctx.fillStyle = lit ? this.hoverFillColor : this.normalFillColor
    ctx.fill()
    ctx.strokeStyle = lit ? this.hoverStrokeColor : this.normalStrokeColor
    ctx.stroke()
    ctx.restore()
}

// Even-odd ray casting over the vertices: answers the same whether or not the canvas has painted
// yet (the context is not needed).
Polygon.prototype.contains = function (x, y, ctx) {
    var pts = this.pointList
    var inside = false
    for (var i = 0, j = pts.length - 1; i < pts.length; j = i++) {
        if ((pts[i].y > y) !== (pts[j].y > y)
                && x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside
    }
    return inside
}

Polygon.prototype.toNormalState = function () {
    this.hovered = false
    this.pressed = false
    this.selected = false
}

// Where the delete button of the polygon goes: from its topmost vertex A (the first on ties) along
// the bisector of the angle at A, `dist` into the polygon. Null for fewer than three vertices.
Polygon.prototype.removeButtonCenter = function (dist) {
    var pts = this.pointList
    if (pts.length < 3)
        return null
    var ia = 0
    for (var i = 1; i < pts.length; ++i) {
        if (pts[i].y < pts[ia].y)
            ia = i
    }
    var a = pts[ia]
    var b = pts[(ia + pts.length - 1) % pts.length]
    var c = pts[(ia + 1) % pts.length]
    var ab = Math.hypot(b.x - a.x, b.y - a.y)
    var ac = Math.hypot(c.x - a.x, c.y - a.y)
    var t = ab + ac > 0 ? ab / (ab + ac) : 0
    var d = { x: b.x + (c.x - b.x) * t, y: b.y + (c.y - b.y) * t }
    var ad = Math.hypot(d.x - a.x, d.y - a.y)
    // a flat corner has no inside direction: straight below
    if (ad === 0)
        return { x: a.x, y: a.y + dist }
    return { x: a.x + (d.x - a.x) * dist / ad, y: a.y + (d.y - a.y) * dist / ad }
}
