import QtQuick 2.15

// The geometry of the canvas line chart: the canvas, the plot area inside `plotAreaPadding`, the two
// axes and the series. With the defaults (1480 x 320, padding 40), x 0..59 in 7 ticks and y 0..100 in
// 3 ticks, the point (0, 0) lies at (40, 280), (59, 100) at (1440, 40) and (29.5, 50) at (740, 160).
//
// An axis whose ticks have no spacing (fewer than two ticks, or the maximum equal to the minimum, as
// a count axis over no events is) has no ticks, grid lines or labels, and every value maps to the
// axis' start: the bottom or left edge of the plot area.
QtObject {
    id: model

    property int canvasWidth: 1480
    property int canvasHeight: 320
    property color backgroundColor: "#363636"
    property color plotAreaColor: "#363636"
    property real plotAreaPadding: 40
    property color gridColor: Qt.rgba(1, 1, 1, 0.1)
    property ValueAxis axisX: ValueAxis {}
    property ValueAxis axisY: ValueAxis {}

    property var lineSeriesList: []
    property var areaSeriesList: []
    readonly property int axisLabelPadding: 20
    readonly property int gridPadding: 0
    readonly property int hoverBuffer: 5
    readonly property color axisColor: Qt.rgba(1, 1, 1, 0.3)
    readonly property int axisLineWidth: 2
    readonly property int pointRadius: 3

    readonly property real plotWidth: canvasWidth - 2 * plotAreaPadding
    readonly property real plotHeight: canvasHeight - 2 * plotAreaPadding
    readonly property int tickXCount: ticksOf(axisX)
    readonly property int tickYCount: ticksOf(axisY)
    readonly property real tickXWidth: tickXCount > 0 ? plotWidth / (tickXCount - 1) : 0
    readonly property real tickYHeight: tickYCount > 0 ? plotHeight / (tickYCount - 1) : 0

    // (max - min) / (tickCount - 1), or 0 when the ticks would have no spacing.
    function intervalOf(axis) {
        var interval = (Number(axis.max) - Number(axis.min)) / (axis.tickCount - 1)
        return (axis.tickCount >= 2 && isFinite(interval) && interval !== 0) ? interval : 0
    }
    // The ticks the axis draws: tickCount, or none when they would have no spacing.
    function ticksOf(axis) {
        return intervalOf(axis) !== 0 ? axis.tickCount : 0
    }
    // The tick values, min + i x interval.
    function tickValues(axis) {
        var interval = intervalOf(axis), values = []
        for (var i = 0; i < ticksOf(axis); ++i)
            values.push(Number(axis.min) + i * interval)
        return values
    }
    function tickLabels(axis) {
        return tickValues(axis).map(function (v) { return axis.labelOf(v) })
    }
    // Tick steps from the axis' start to the value; 0 on an axis without ticks.
    function _steps(axis, value) {
        var interval = intervalOf(axis)
        return interval !== 0 ? (Number(value) - Number(axis.min)) / interval : 0
    }
    // The canvas position of a point [x, y] (or {x, y}).
    function mapToPosition(point) {
        var x = point.x !== undefined ? point.x : point[0]
        var y = point.y !== undefined ? point.y : point[1]
        return Qt.point(plotAreaPadding + _steps(axisX, x) * tickXWidth,
                        canvasHeight - plotAreaPadding - _steps(axisY, y) * tickYHeight)
    }
    function xLabelPosition(i) {
        return Qt.point(plotAreaPadding + i * tickXWidth, canvasHeight - plotAreaPadding + axisLabelPadding)
    }
    function yLabelPosition(i) {
        return Qt.point(plotAreaPadding - axisLabelPadding, canvasHeight - plotAreaPadding - i * tickYHeight)
    }
}
