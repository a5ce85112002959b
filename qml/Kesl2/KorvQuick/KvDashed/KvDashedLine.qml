import QtQuick 2.15

// A dashed line along the item's longer side.
Canvas {
    id: root
    property color color: "#80ffffff"
    property real dashLength: 4
    property real gapLength: 3
    property real lineWidth: 1

    implicitWidth: 100
    implicitHeight: lineWidth
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        ctx.fillStyle = color
        var horizontal = width >= height
        var length = horizontal ? width : height
        for (var p = 0; p < length; p += dashLength + gapLength) {
            var d = Math.min(dashLength, length - p)
            if (horizontal)
                ctx.fillRect(p, 0, d, height)
            else
                ctx.fillRect(0, p, width, d)
        }
    }
}
