import QtQuick 2.15

// An arrow of `length` from `beginPoint` pointing along `rotation` (radians, 0 to the right,
// clockwise on screen): drawn in a frame turned about the begin point, so the head is always made
// of the same two slash vectors. render() answers the tip in canvas coordinates.
QtObject {
    property var beginPoint: ({ x: 0, y: 0 })
    property real rotation: Math.PI / 2
    property color strokeColor: "#ffffff"
    property int strokeWidth: 1
    property real length: 20
    // the head's strokes from the tip, in the arrow's frame (the arrow points along +x)
    property var leftSlash: ({ x: -8, y: -5 })
    property var rightSlash: ({ x: -8, y: 5 })

    function setPresetParameter(begin, r, colour, width, len) {
        if (begin !== undefined)
            beginPoint = begin
        if (r !== undefined)
            rotation = r
        if (colour !== undefined)
            strokeColor = colour
        if (width !== undefined)
            strokeWidth = width
        if (len !== undefined)
            length = len
    }

    function tip() {
        return { x: beginPoint.x + length * Math.cos(rotation), y: beginPoint.y + length * Math.sin(rotation) }
    }

    function render(ctx) {
        ctx.save()
        ctx.translate(beginPoint.x, beginPoint.y)
        ctx.rotate(rotation)
        ctx.lineWidth = strokeWidth
        ctx.strokeStyle = strokeColor
        ctx.lineCap = "round"
        ctx.beginPath()
        ctx.moveTo(0, 0)
        ctx.lineTo(length, 0)
        ctx.moveTo(length, 0)
        ctx.lineTo(length + leftSlash.x, leftSlash.y)
        ctx.moveTo(length, 0)
        ctx.lineTo(length + rightSlash.x, rightSlash.y)
        ctx.stroke()
        ctx.restore()
        return tip()
    }
}
