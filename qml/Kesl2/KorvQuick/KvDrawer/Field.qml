import QtQuick 2.15

// A closed path through the points, filled without an outline.
BasePolyGeometry {
    property color fieldColor: "transparent"

    function setPresetParameter(points, borderColour, width, fieldColour) {
        setBasePresetParameter(points, borderColour, width)
        if (fieldColour !== undefined)
            fieldColor = fieldColour
    }

    function render(ctx) {
        if (!hasPoints(1, "PloyField"))
            return
        ctx.save()
        ctx.fillStyle = fieldColor
        tracePath(ctx)
        ctx.closePath()
        ctx.fill()
        ctx.restore()
    }
}
