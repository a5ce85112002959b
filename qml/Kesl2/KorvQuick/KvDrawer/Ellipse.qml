import QtQuick 2.15

// A filled and outlined circle of `radius` around every point.
BasePolyGeometry {
    property color fieldColor: "transparent"
    property real radius: 3

    function setPresetParameter(points, borderColour, width, fieldColour, r) {
        setBasePresetParameter(points, borderColour, width)
        if (fieldColour !== undefined)
            fieldColor = fieldColour
        if (r !== undefined)
            radius = r
    }

    function render(ctx) {
        if (!hasPoints(1, "Ellipse"))
            return
        ctx.save()
        ctx.lineWidth = strokeWidth
        ctx.strokeStyle = strokeColor
        ctx.fillStyle = fieldColor
        pointList.forEach(function (p) {
            ctx.beginPath()
            ctx.arc(p.x, p.y, radius, 0, 2 * Math.PI, false)
            ctx.fill()
            ctx.stroke()
        })
        ctx.restore()
    }
}
