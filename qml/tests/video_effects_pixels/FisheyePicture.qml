import QtQuick 2.15

// A synthetic fisheye picture: a circle of concentric rings (every `ring` pixels, two colours)
// with a white cross through its centre, green around it (the dewarp's mask must black it out).
Canvas {
    id: root
    width: 480
    height: 360
    property real cx: 240
    property real cy: 180
    property real radius: 160
    property real ring: 16
    readonly property color inner: "#e6c828"
    readonly property color outer: "#283cc8"
    renderStrategy: Canvas.Immediate

    onPaint: {
        var ctx = getContext("2d")
        ctx.fillStyle = "#20c040"
        ctx.fillRect(0, 0, width, height)
        for (var r = Math.ceil(radius / ring) * ring; r > 0; r -= ring) {
            ctx.beginPath()
            ctx.fillStyle = (Math.round(r / ring) % 2) ? inner : outer
            ctx.arc(cx, cy, Math.min(r, radius), 0, 2 * Math.PI)
            ctx.fill()
        }
        ctx.fillStyle = "#ffffff"
        ctx.fillRect(cx - 2, cy - radius, 4, 2 * radius)
        ctx.fillRect(cx - radius, cy - 2, 2 * radius, 4)
    }
}
