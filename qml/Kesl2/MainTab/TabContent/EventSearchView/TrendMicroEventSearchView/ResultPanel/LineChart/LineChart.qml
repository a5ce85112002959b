import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../../../../KorvQuick/KvVChartView" as Kv
import "../.."
import "."

// The trend of the last search (320 high): at the left a total per searched event type, at the right
// one line per searched type through its count in every bucket of the search's time frame, and a tip
// beside the point under the mouse. `rebuild()` draws it again from the view model.
//   LineChart { viewModel: vm; width: parent.width }
Item {
    id: root

    property var viewModel: null
    readonly property alias chart: chart
    readonly property alias statisticTable: statistics
    readonly property alias hoverTip: tip
    readonly property alias trendModel: trend
    // what was drawn last (see LineChartViewModel.build), and the series by type label
    property var drawn: null
    property var series: ({})
    readonly property int statisticWidth: 200

    // the colour of each event type's line
    function colorOf(typeId) {
        switch (Number(typeId)) {
        case TrendMicroEventType.bruteForceAttack: return "#2FB7CD"
        case TrendMicroEventType.cyberAttack: return "#0B719A"
        default:
            return (Preferences.settings.style && Preferences.settings.style.common
                    && Preferences.settings.style.common.importantHintColor) || "#f5a623"
        }
    }
    // the searched types, in the order of the type list
    function _types() {
        var vm = viewModel
        if (!vm)
            return []
        var ids = (vm.searchedOnce ? vm.searchedTypeIds : vm.eventTypeIdList).map(String)
        return TrendMicroEventType.list.filter(function (t) { return ids.indexOf(String(t.id)) >= 0 })
    }
    function _bounds() {
        var vm = viewModel
        if (vm.searchedOnce)
            return [vm.startDateTime, vm.endDateTime]
        return vm.readTimeRange()
    }
    function rebuild() {
        tip.visible = false
        chart.removeAllSeries()
        series = ({})
        if (!viewModel) {
            drawn = null
            chart.requestPaint()
            return
        }
        var types = _types()
        var bounds = _bounds()
        var d = trend.build(viewModel.eventList, types.map(function (t) { return t.name }), bounds[0], bounds[1])
        chart.axisX.min = d.start
        chart.axisX.max = d.end
        chart.axisX.tickCount = d.ticks
        chart.axisX.format = d.unit.format
        chart.axisY.min = 0
        chart.axisY.max = 1.1 * d.maxCount
        chart.axisY.tickCount = 5
        var made = {}
        var stats = []
        types.forEach(function (t) {
            var s = chart.addLineSeries(t.name, colorOf(t.id), 2)
            s.data = d.points[t.name]
            s.hovered.connect(function (point) { root.showTip(s, point) })
            made[t.name] = s
            stats.push({ name: t.name, color: String(colorOf(t.id)), total: d.totals[t.name] })
        })
        series = made
        statistics.statistics = stats
        drawn = d
        chart.requestPaint()
    }
    // The tip right of the point, or left of it when it would leave the chart.
    function showTip(s, point) {
        var p = chart.mapToPosition(point)
        var x = point.x !== undefined ? point.x : point[0]
        var y = point.y !== undefined ? point.y : point[1]
        tip.dateText = new Date(x).toLocaleString(Qt.locale("en"), "yyyy/MM/dd")
        tip.typeName = s.name
        tip.count = Math.round(y)
        var gap = 10
        var left = p.x + gap + tip.width > chart.width ? p.x - gap - tip.width : p.x + gap
        tip.x = chart.x + left
        tip.y = Math.max(0, Math.min(chart.height - tip.height, p.y - tip.height / 2))
        tip.visible = true
    }

    height: 320

    LineChartViewModel { id: trend }

    StatisticTable {
        id: statistics
        objectName: "statisticTable"
        width: root.statisticWidth
        height: parent.height
    }
    Kv.LineChartView {
        id: chart
        objectName: "trendChart"
        x: root.statisticWidth
        canvasWidth: Math.max(100, root.width - root.statisticWidth)
        canvasHeight: root.height
        axisX: Kv.DateTimeAxis { tickCount: 2 }
        // counts at ticks of a tenth of the largest: labels with one decimal where they need it
        axisY: Kv.ValueAxis { tickCount: 5; max: 0; format: function (v) { return Math.round(v * 10) / 10 } }
        onCloseHoverTip: tip.visible = false
    }
    HoverTip {
        id: tip
        objectName: "hoverTip"
        z: 2
    }
}
