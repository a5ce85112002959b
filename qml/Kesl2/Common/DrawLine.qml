import QtQuick 2.15

// A set of line segments in one colour and width (the map views connect points with it). Every
// paint draws the whole set afresh, so drawLines([]) leaves an empty canvas.
Canvas {
    id: root

    property int lineWidth: 2
    property color lineColor: "#00000000"

    // adds one segment to the set
    function drawLine(start, end) {
        core.lines.push([start, end])
        requestPaint()
    }

    // replaces the set by an array of [start, end] pairs
    function drawLines(lines) {
        core.lines = (lines || []).slice()
        requestPaint()
    }

    QtObject {
        id: core
        property var lines: []
    }

    onVisibleChanged: if (visible) requestPaint()
    // the set is drawn in these: a change shows on the lines already there
    onLineColorChanged: requestPaint()
    onLineWidthChanged: requestPaint()
    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        ctx.lineWidth = lineWidth
        ctx.strokeStyle = lineColor
        ctx.beginPath()
        core.lines.forEach(function (l) {
            if (!l || !l[0] || !l[1])
                return
            ctx.moveTo(l[0].x, l[0].y)
            ctx.lineTo(l[1].x, l[1].y)
        })
        ctx.stroke()
    }
}
