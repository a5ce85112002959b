import QtQuick 2.15
import "ArrowLabels.js" as ArrowLabels

// A line from the first to the last point with a head of two 10-pixel strokes at the last point,
// optionally labelled "out" at the head and "in" at the tail.
BasePolyGeometry {
    property bool showText: false
    readonly property real headLength: 10
    readonly property real headAngle: Math.PI / 6

    function setPresetParameter(points, colour, width, withText) {
        setBasePresetParameter(points, colour, width)
        showText = withText === true
    }

    function render(ctx) {
        if (!hasPoints(2, "Arrow"))
            return
        var a = pointList[0]
        var b = pointList[pointList.length - 1]
        var back = Math.atan2(a.y - b.y, a.x - b.x)
        ctx.save()
        ctx.lineWidth = strokeWidth
        ctx.strokeStyle = strokeColor
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.beginPath()
        ctx.moveTo(a.x, a.y)
        ctx.lineTo(b.x, b.y)
        ;[back + headAngle, back - headAngle].forEach(function (t) {
            ctx.moveTo(b.x, b.y)
            ctx.lineTo(b.x + headLength * Math.cos(t), b.y + headLength * Math.sin(t))
        })
        ctx.stroke()
        ctx.restore()
        if (showText) {
            ArrowLabels.draw(ctx, qsTr("out"), b, strokeColor)
            ArrowLabels.draw(ctx, qsTr("in"), a, strokeColor)
        }
    }
}
