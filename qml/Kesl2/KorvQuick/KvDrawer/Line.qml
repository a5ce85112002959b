import QtQuick 2.15

// A stroked path through the points in order.
BasePolyGeometry {
    function setPresetParameter(points, colour, width) {
        setBasePresetParameter(points, colour, width)
    }

    function render(ctx) {
        if (!hasPoints(1, "PloyLine"))
            return
        ctx.save()
        ctx.lineWidth = strokeWidth
        ctx.strokeStyle = strokeColor
        tracePath(ctx)
        ctx.stroke()
        ctx.restore()
    }
}
