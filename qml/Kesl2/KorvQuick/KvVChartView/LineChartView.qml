import QtQuick 2.15

// A line chart drawn on a 2-D canvas: axes, grid, labels, line and area series, and hover reports.
// Fill a series' `data` and call requestPaint():
//
//   LineChartView {
//       id: chart
//       axisX.max: 59; axisX.tickCount: 7
//       Component.onCompleted: {
//           var s = chart.addLineSeries("cpu", "white", 1.5, false)
//           s.data = [[0, 10], [1, 12]]
//           chart.requestPaint()
//       }
//   }
//
// Every stroke goes through `drawingTool`; a repaint costs one pass over every point of every series,
// a mouse move one pass over the points until the first within reach.
Canvas {
    id: chart

    property alias viewModel: model
    property QtObject drawingTool: DrawingTool {}
    property alias canvasWidth: model.canvasWidth
    property alias canvasHeight: model.canvasHeight
    property alias backgroundColor: model.backgroundColor
    property alias plotAreaColor: model.plotAreaColor
    property alias plotAreaPadding: model.plotAreaPadding
    property alias gridColor: model.gridColor
    property alias axisX: model.axisX
    property alias axisY: model.axisY

    // The mouse left every point of every series.
    signal closeHoverTip()

    width: model.canvasWidth
    height: model.canvasHeight

    LineChartViewModel { id: model }
    Component { id: lineSeriesMaker; LineSeries {} }
    Component { id: areaSeriesMaker; AreaSeries {} }

    // A new line series kept by the chart (drawn after the earlier ones); `showPoints` is true unless
    // given false.
    function addLineSeries(name, color, lineWidth, showPoints) {
        var series = lineSeriesMaker.createObject(chart, {
            name: name, color: color, lineWidth: String(lineWidth),
            showPoints: showPoints === undefined ? true : !!showPoints })
        model.lineSeriesList = model.lineSeriesList.concat([series])
        return series
    }
    function addAreaSeries(name, color) {
        var series = areaSeriesMaker.createObject(chart, { name: name, color: color })
        model.areaSeriesList = model.areaSeriesList.concat([series])
        return series
    }
    function removeAllSeries() {
        var all = model.lineSeriesList.concat(model.areaSeriesList)
        model.lineSeriesList = []
        model.areaSeriesList = []
        all.forEach(function (s) { s.destroy() })
    }
    function mapToPosition(point) { return model.mapToPosition(point) }

    // The canvas positions of the points, read by index: a caller slides its window of points with
    // shift() and push(), and the engine's concat() of such an array leaves holes at its end.
    function _positions(data) {
        var positions = []
        for (var i = 0; i < data.length; ++i)
            positions.push(model.mapToPosition(data[i]))
        return positions
    }
    function _paintAxis(tool, axis, along, labelAt) {
        if (axis.showAxis)
            tool.drawLine(along[0], along[1], model.axisColor, model.axisLineWidth)
        if (!axis.showLabel)
            return
        var labels = model.tickLabels(axis)
        for (var i = 0; i < labels.length; ++i)
            tool.drawText(axis.labelFontSize, axis.labelFontName, axis.labelFontColor, labels[i], labelAt(i))
    }
    function _paintGrid(tool) {
        var p = model.plotAreaPadding, g = model.gridPadding
        var top = p - g, bottom = model.canvasHeight - p + g, left = p - g, right = model.canvasWidth - p + g
        var i
        for (i = 0; i < model.tickXCount; ++i) {
            var x = p + i * model.tickXWidth
            tool.drawLine(Qt.point(x, top), Qt.point(x, bottom), model.gridColor, 1)
        }
        for (i = 0; i < model.tickYCount; ++i) {
            var y = model.canvasHeight - p - i * model.tickYHeight
            tool.drawLine(Qt.point(left, y), Qt.point(right, y), model.gridColor, 1)
        }
    }
    // Draws the whole chart through the tool, in order: erase, background, plot area, x axis, y axis,
    // grid, line series, area series.
    function paintWith(tool) {
        var p = model.plotAreaPadding, w = model.canvasWidth, h = model.canvasHeight
        var bottomLeft = Qt.point(p, h - p)
        tool.eraseCanvas()
        tool.drawRectangle(Qt.point(0, 0), w, h, model.backgroundColor)
        tool.drawRectangle(Qt.point(p, p), w - 2 * p, h - 2 * p, model.plotAreaColor)
        _paintAxis(tool, model.axisX, [bottomLeft, Qt.point(w - p, h - p)],
                   function (i) { return model.xLabelPosition(i) })
        _paintAxis(tool, model.axisY, [bottomLeft, Qt.point(p, p)],
                   function (i) { return model.yLabelPosition(i) })
        _paintGrid(tool)
        model.lineSeriesList.forEach(function (s) {
            var points = _positions(s.data)
            if (points.length > 1)
                tool.drawPath(points, s.lineWidth, s.color)
            if (s.showPoints)
                points.forEach(function (q) { tool.drawCircle(q, model.pointRadius, s.color) })
        })
        model.areaSeriesList.forEach(function (s) {
            if (s.data.length === 0)
                return
            var closed = _positions(s.data)
            closed.push(model.mapToPosition([model.axisX.max, 0]), model.mapToPosition([model.axisX.min, 0]))
            tool.drawPathFill(closed, s.color)
        })
    }
    // The last series added that has a point within the hover buffer of (x, y) reports its first such
    // point; with none, the hover tip closes.
    function _hoverAt(x, y) {
        var list = model.lineSeriesList
        for (var i = list.length - 1; i >= 0; --i) {
            var data = list[i].data
            for (var j = 0; j < data.length; ++j) {
                var q = model.mapToPosition(data[j])
                if (Math.sqrt((q.x - x) * (q.x - x) + (q.y - y) * (q.y - y)) <= model.hoverBuffer) {
                    list[i].hovered(data[j])
                    return
                }
            }
        }
        closeHoverTip()
    }

    onPaint: {
        drawingTool.context = getContext("2d")
        paintWith(drawingTool)
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onEntered: chart._hoverAt(mouseX, mouseY)
        onPositionChanged: chart._hoverAt(mouse.x, mouse.y)
    }
}
