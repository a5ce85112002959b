import QtQuick 2.15
import QtCharts 2.3

// A pie chart on Qt Charts whose slices lighten and explode while hovered:
//
//   KvPieChart {
//       id: pie
//       onSliceHovered: tip.show(slice.label, mousePos)
//       Component.onCompleted: { pie.addSlice("Online", 40); pie.addSlice("Offline", 2) }
//   }
ChartView {
    id: chart

    readonly property QtObject style: _GProperty_.kvChartView
    readonly property alias series: pie
    property var _colors: []   // [{slice, color}]: each slice's own colour, back after a hover

    signal sliceHovered(var slice, bool state, point mousePos)

    antialiasing: true
    legend.visible: false
    backgroundColor: style.backgroundColor
    backgroundRoundness: 0

    PieSeries {
        id: pie
        holeSize: chart.style.pieHoleSize
        onHovered: chart._hover(slice, state)
    }
    HoverHandler { id: pointer }

    function addSlice(label, value) {
        var slice = pie.append(label, value)
        var color = style.setColors[(pie.count - 1) % style.setColors.length]
        slice.color = color
        slice.borderColor = style.backgroundColor
        slice.labelColor = style.labelColor
        slice.labelFont.family = style.fontFamily
        slice.labelFont.pixelSize = style.labelFontSize
        slice.explodeDistanceFactor = style.pieExplodeDistance
        _colors = _colors.concat([{ slice: slice, color: color }])
        return slice
    }
    function removeSlice(slice) {
        _colors = _colors.filter(function (c) { return c.slice !== slice })
        return pie.remove(slice)
    }
    function clearAllSlice() {
        _colors = []
        pie.clear()
    }
    function findSlice(label) { return pie.find(label) }
    function getSlice(index) { return pie.at(index) }
    function showLabel(index, isShow) {
        var slice = pie.at(index)
        if (slice)
            slice.labelVisible = isShow
    }
    function _hover(slice, state) {
        var own = _colors.filter(function (c) { return c.slice === slice })
        var color = own.length ? own[0].color : slice.color
        slice.color = state ? Qt.lighter(color, style.pieHoverLighter) : color
        slice.exploded = state
        sliceHovered(slice, state, pointer.point.position)
    }
}
