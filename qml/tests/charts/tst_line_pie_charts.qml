import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvChartView"
import "qrc:/Kesl2/KorvQuick/KvChartView/ChartValues.js" as ChartValues

// The line and pie charts on Qt Charts, and the value texts' grouping.
TestCase {
    id: tc
    name: "KvLineAndPieCharts"
    width: 800
    height: 500
    visible: true
    when: windowShown

    Component { id: lineMaker; LineChartWithAxes {} }
    Component { id: pieMaker; KvPieChart { width: 500; height: 500 } }
    SignalSpy { id: pairSpy; signalName: "pairLineHovered" }
    SignalSpy { id: enterSpy; signalName: "pointEntered" }
    SignalSpy { id: exitSpy; signalName: "pointExited" }
    SignalSpy { id: sliceSpy; signalName: "sliceHovered" }

    function ready(chart) {
        benchControl.waitForFrame(chart)
        tryVerify(function () { return chart.plotArea.width > 0 })
        return chart
    }
    function cleanup() {
        [pairSpy, enterSpy, exitSpy, sliceSpy].forEach(function (s) { s.clear(); s.target = null })
    }
    function argsOf(spy, i) { return Array.prototype.slice.call(spy.signalArguments[i]) }

    function test_group_thousands_data() {
        return [
            { tag: "small", value: 999, text: "999" }, { tag: "thousand", value: 1000, text: "1,000" },
            { tag: "1200", value: 1200, text: "1,200" }, { tag: "millions", value: 12345678, text: "12,345,678" },
            { tag: "negative with fraction", value: -1234.5, text: "-1,234.5" }, { tag: "zero", value: 0, text: "0" }
        ]
    }
    function test_group_thousands(data) {
        compare(ChartValues.groupThousands(data.value), data.text)
    }

    function test_line_chart() {
        var chart = ready(createTemporaryObject(lineMaker, tc))
        var low = chart.addSeries(chart.hours, chart.counts, [{ x: 0, y: 10 }, { x: 4, y: 20 }, { x: 8, y: 30 }], "low")
        var high = chart.addSeries(chart.hours, chart.counts, [[0, 80], [5, 1200], [10, 70]], "high")
        compare(chart.count, 2)
        compare(low.name, "low")
        compare(low.count, 3)
        // Texts: a whole series, then max/min across the chart.
        chart.showTextBySeries(high, true)
        compare(chart.getVisibleTextList(1).map(function (t) { return t.text }), ["80", "1,200", "70"])
        compare(chart.getVisibleTextList(0), [])
        chart.showTextBySeries(high, false)
        chart.isMaxMinShowMode = true
        compare(chart.getVisibleTextList(0), [{ index: 0, text: "10" }])
        compare(chart.getVisibleTextList(1), [{ index: 1, text: "1,200" }])

        // Between x 4 and 8 on the low line: the focus line lies over that segment.
        pairSpy.target = chart; enterSpy.target = chart; exitSpy.target = chart
        var at = chart.mapToPosition(Qt.point(6, 25), low)
        mouseMove(chart, at.x, at.y)
        tryVerify(function () { return pairSpy.count > 0 })
        var pair = argsOf(pairSpy, pairSpy.count - 1)
        verify(pair[0] === low)
        compare([pair[1].x, pair[1].y, pair[2].x, pair[2].y], [4, 20, 8, 30])
        var focus = findChild(chart, "focusLine")
        verify(focus.visible)
        var a = chart.mapToPosition(Qt.point(4, 20), low), b = chart.mapToPosition(Qt.point(8, 30), low)
        fuzzyCompare(focus.begin.x, a.x, 0.01); fuzzyCompare(focus.end.y, b.y, 0.01)
        compare(enterSpy.count, 0)
        // On the point (8, 30): entered once, left when the mouse goes on.
        var p = chart.mapToPosition(Qt.point(8, 30), low)
        mouseMove(chart, p.x - 2, p.y + 1)
        tryCompare(enterSpy, "count", 1)
        compare([argsOf(enterSpy, 0)[1].x, argsOf(enterSpy, 0)[1].y], [8, 30])
        mouseMove(chart, p.x - 1, p.y)
        compare(enterSpy.count, 1)
        mouseMove(chart, at.x, at.y)
        tryCompare(exitSpy, "count", 1)
        verify(argsOf(exitSpy, 0)[0] === low)

        chart.showHoverLine(high, 5)
        var line = findChild(chart, "hoverLine")
        verify(line.visible)
        fuzzyCompare(line.x + line.width / 2, chart.mapToPosition(Qt.point(5, 0), high).x, 0.01)
        compare(line.height, chart.plotArea.height)
        chart.hideHoverLine()
        verify(!line.visible)
    }

    function test_pie_chart() {
        var chart = ready(createTemporaryObject(pieMaker, tc))
        var online = chart.addSlice("Online", 30)
        chart.addSlice("Offline", 10)
        chart.addSlice("Unknown", 20)
        compare(chart.series.count, 3)
        verify(chart.findSlice("Offline") === chart.getSlice(1))
        verify(chart.findSlice("Nowhere") === null)
        verify(chart.getSlice(7) === null)
        chart.showLabel(2, true)
        verify(chart.getSlice(2).labelVisible)
        chart.showLabel(2, false)
        verify(!chart.getSlice(2).labelVisible)
        verify(chart.removeSlice(chart.getSlice(2)))
        compare(chart.series.count, 2)

        // The first slice starts at 12 o'clock and covers three quarters: hover at its middle.
        sliceSpy.target = chart
        var own = String(online.color)
        var centre = Qt.point(chart.plotArea.x + chart.plotArea.width / 2, chart.plotArea.y + chart.plotArea.height / 2)
        var r = Math.min(chart.plotArea.width, chart.plotArea.height) / 4
        mouseMove(chart, centre.x + r * Math.cos(Math.PI / 4), centre.y + r * Math.sin(Math.PI / 4))
        tryCompare(sliceSpy, "count", 1)
        var hover = argsOf(sliceSpy, 0)
        verify(hover[0] === online)
        compare(hover[1], true)
        fuzzyCompare(hover[2].x, centre.x + r * Math.cos(Math.PI / 4), 1)
        verify(online.exploded)
        verify(String(online.color) !== own)
        verify(online.color.hslLightness > Qt.lighter(own, 1.0).hslLightness)
        mouseMove(chart, 2, 2)
        tryCompare(sliceSpy, "count", 2)
        compare(argsOf(sliceSpy, 1)[1], false)
        verify(!online.exploded)
        compare(String(online.color), own)
        chart.clearAllSlice()
        compare(chart.series.count, 0)
    }
}
