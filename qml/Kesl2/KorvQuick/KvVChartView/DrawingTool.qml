import QtQuick 2.15

// Every stroke of the canvas chart goes through here, over the 2-D context the chart hands in before
// painting. Positions are {x, y} canvas pixels; colours anything a context style accepts.
QtObject {
    property var context: null

    function eraseCanvas() {
        context.clearRect(0, 0, context.canvas.width, context.canvas.height)
    }
    function drawLine(begin, end, color, width) {
        drawPath([begin, end], width, color)
    }
    function drawRectangle(corner, w, h, color) {
        context.fillStyle = color
        context.fillRect(corner.x, corner.y, w, h)
    }
    function drawCircle(centre, r, color) {
        context.beginPath()
        context.arc(centre.x, centre.y, r, 0, 2 * Math.PI, false)
        context.fillStyle = color
        context.fill()
    }
    function _trace(points) {
        context.beginPath()
        context.moveTo(points[0].x, points[0].y)
        for (var i = 1; i < points.length; ++i)
            context.lineTo(points[i].x, points[i].y)
    }
    function drawPath(points, width, color) {
        _trace(points)
        context.lineWidth = Number(width)
        context.strokeStyle = color
        context.stroke()
    }
    function drawPathFill(points, color) {
        _trace(points)
        context.closePath()
        context.fillStyle = color
        context.fill()
    }
    // The text centred on `position` both ways; `pixelSize` as a CSS size ("12px").
    function drawText(pixelSize, fontName, color, text, position) {
        context.font = pixelSize + " \"" + fontName + "\""
        context.fillStyle = color
        context.textAlign = "center"
        context.textBaseline = "middle"
        context.fillText(text, position.x, position.y)
    }
}
