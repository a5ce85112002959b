import QtQuick 2.15
import QtCharts 2.3

// A line chart on Qt Charts: series of sorted points on axes the user gives, value texts (max/min
// or all-values modes, or a whole series), the focus line over the part of a line under the mouse
// and a vertical hover line:
//
//   KvLineChart {
//       id: chart
//       ValueAxis { id: hours; min: 0; max: 23 }
//       ValueAxis { id: counts; min: 0; max: 100 }
//       Component.onCompleted: chart.addSeries(hours, counts, [{x: 0, y: 4}, {x: 1, y: 9}], "Events")
//   }
//
// Hovering the plot area finds, on each series, the two points around the mouse's x, takes the
// series whose line passes nearest the mouse, lays the focus line over that segment and reports it
// (pairLineHovered); the nearer point of the two, when within reach, is entered (pointEntered) and
// left (pointExited). A mouse move costs a binary search per series.
KvValueChart {
    id: chart

    property var _lines: []    // the series added, in order
    property var _points: []   // their points, [{x, y}] by series
    property var _shownLines: []
    property var _entered: null  // {series, point} under the mouse

    signal pairLineHovered(var series, point begin, point end)
    signal pointEntered(var series, point point)
    signal pointExited(var series, point point)
    // Qt Charts' own hover of a line: the point of the line under the mouse.
    signal lineHovered(var series, point point, bool state)

    function _pointOf(p) {
        return Qt.point(p.x !== undefined ? p.x : p[0], p.y !== undefined ? p.y : p[1])
    }
    // Adds a line of the points (sorted by x; {x, y} or [x, y]) on the two axes; returns it.
    function addSeries(horizontalAxis, verticalAxis, sortedPointsArray, label) {
        var series = createSeries(ChartView.SeriesTypeLine, label, horizontalAxis, verticalAxis)
        var points = sortedPointsArray.map(_pointOf)
        series.color = style.setColors[(_lines.length) % style.setColors.length]
        series.width = style.lineWidth
        points.forEach(function (p) { series.append(p.x, p.y) })
        series.hovered.connect(function (point, state) { chart.lineHovered(series, point, state) })
        _lines = _lines.concat([series])
        _points = _points.concat([points])
        refreshTexts()
        return series
    }
    // Every point of the series shows its text (or goes back to what the mode shows).
    function showTextBySeries(series, isShow) {
        _shownLines = _shownLines.filter(function (s) { return s !== series })
        if (isShow)
            _shownLines = _shownLines.concat([series])
        refreshTexts()
    }
    // The vertical hover line at x value `value` of the series' axis.
    function showHoverLine(series, value) {
        hoverLine.x = mapToPosition(Qt.point(value, 0), series).x - hoverLine.width / 2
        hoverLine.visible = true
    }
    function hideHoverLine() { hoverLine.visible = false }

    function _seriesOf(ownerIndex) { return _lines[ownerIndex] }
    function _entries() {
        var entries = []
        _lines.forEach(function (series, s) {
            var shown = _shownLines.indexOf(series) >= 0
            _points[s].forEach(function (p, i) {
                entries.push({ ownerIndex: s, index: i, x: p.x, value: p.y, shown: shown })
            })
        })
        return entries
    }
    // The index i with points[i].x <= x <= points[i + 1].x, or -1.
    function _segmentAt(points, x) {
        var lo = 0, hi = points.length - 1
        if (points.length < 2 || x < points[0].x || x > points[hi].x)
            return -1
        while (hi - lo > 1) {
            var mid = (lo + hi) >> 1
            if (points[mid].x <= x) lo = mid; else hi = mid
        }
        return lo
    }
    function _leavePoint() {
        if (_entered) {
            var left = _entered
            _entered = null
            pointExited(left.series, left.point)
        }
    }
    function _hoverAt(pos) {
        var best = null
        _lines.forEach(function (series, s) {
            var points = _points[s]
            var i = _segmentAt(points, mapToValue(pos, series).x)
            if (i < 0)
                return
            var a = mapToPosition(points[i], series), b = mapToPosition(points[i + 1], series)
            var t = b.x !== a.x ? (pos.x - a.x) / (b.x - a.x) : 0
            var distance = Math.abs(a.y + t * (b.y - a.y) - pos.y)
            if (!best || distance < best.distance)
                best = { series: series, i: i, a: a, b: b, distance: distance, points: points }
        })
        if (!best) {
            focusLine.visible = false
            _leavePoint()
            return
        }
        focusLine.begin = best.a
        focusLine.end = best.b
        focusLine.visible = true
        pairLineHovered(best.series, best.points[best.i], best.points[best.i + 1])
        var nearA = Math.abs(pos.x - best.a.x) <= Math.abs(pos.x - best.b.x)
        var point = best.points[nearA ? best.i : best.i + 1], at = nearA ? best.a : best.b
        var reach = Math.sqrt((pos.x - at.x) * (pos.x - at.x) + (pos.y - at.y) * (pos.y - at.y))
        if (reach > style.pointHoverRadius) {
            _leavePoint()
        } else if (!_entered || _entered.series !== best.series || _entered.point !== point) {
            _leavePoint()
            _entered = { series: best.series, point: point }
            pointEntered(best.series, point)
        }
    }

    HoverHandler {
        id: pointer
        onPointChanged: if (hovered) chart._hoverAt(point.position)
        onHoveredChanged: if (!hovered) { focusLine.visible = false; chart._leavePoint() }
    }
    SegmentLine {
        id: focusLine
        objectName: "focusLine"
        visible: false
        color: chart.style.focusLineColor
        lineWidth: chart.style.focusLineWidth
    }
    Rectangle {
        id: hoverLine
        objectName: "hoverLine"
        visible: false
        y: chart.plotArea.y
        width: chart.style.hoverLineWidth
        height: chart.plotArea.height
        color: chart.style.hoverLineColor
    }
}
