import QtQuick 2.15

// A dashed outline around the item (drop targets, selections).
Canvas {
    id: root
    property color color: "#80ffffff"
    property real dashLength: 4
    property real gapLength: 3
    property real lineWidth: 1

    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        ctx.fillStyle = color
        var step = dashLength + gapLength, w = lineWidth
        for (var x = 0; x < width; x += step) {
            var dx = Math.min(dashLength, width - x)
            ctx.fillRect(x, 0, dx, w)
            ctx.fillRect(x, height - w, dx, w)
        }
        for (var y = 0; y < height; y += step) {
            var dy = Math.min(dashLength, height - y)
            ctx.fillRect(0, y, w, dy)
            ctx.fillRect(width - w, y, w, dy)
        }
    }
}
