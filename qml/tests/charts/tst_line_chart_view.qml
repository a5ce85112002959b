import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvVChartView"

// The canvas line chart: axis data, mapping, paint order read back from a recording drawing tool,
// series drawing, hover reports, and axes whose ticks have no spacing.
TestCase {
    id: tc
    name: "LineChartView"
    width: 1500
    height: 340
    visible: true
    when: windowShown

    Component { id: chartMaker; LineChartView {} }
    Component { id: recorderMaker; RecordingDrawingTool {} }
    Component { id: valueAxisMaker; ValueAxis {} }
    Component { id: timeAxisMaker; DateTimeAxis {} }
    SignalSpy { id: hoverSpyA; signalName: "hovered" }
    SignalSpy { id: hoverSpyB; signalName: "hovered" }
    SignalSpy { id: closeSpy; signalName: "closeHoverTip" }

    property var recorder

    // The dashboard's geometry: x 0..59 in 7 ticks, y 0..100 in 3 ticks, default canvas.
    function makeChart() {
        var chart = createTemporaryObject(chartMaker, tc)
        chart.axisX.max = 59
        chart.axisX.tickCount = 7
        chart.axisY.max = 100
        chart.axisY.tickCount = 3
        recorder = createTemporaryObject(recorderMaker, tc)
        chart.drawingTool = recorder
        return chart
    }
    // Repaints through the recorder and hands back what was drawn.
    function paint(chart) {
        recorder.calls = []
        chart.requestPaint()
        tryVerify(function () { return recorder.calls.length > 0 })
        return recorder
    }
    function cleanup() {
        hoverSpyA.clear(); hoverSpyB.clear(); closeSpy.clear()
        hoverSpyA.target = null; hoverSpyB.target = null; closeSpy.target = null
    }
    function comparePoint(actual, x, y, what) {
        fuzzyCompare(actual.x, x, 1e-9, what + " x")
        fuzzyCompare(actual.y, y, 1e-9, what + " y")
    }

    function test_axis_labels_data() {
        return [
            { tag: "0..100 in 3", min: 0, max: 100, ticks: 3, labels: ["0", "50", "100"] },
            { tag: "0..59 in 7", min: 0, max: 59, ticks: 7, labels: ["0", "9", "19", "29", "39", "49", "59"] },
            { tag: "no ticks", min: 0, max: 59, ticks: 0, labels: [] },
            { tag: "one tick", min: 0, max: 59, ticks: 1, labels: [] },
            { tag: "max equal to min", min: 0, max: 0, ticks: 5, labels: [] },
            { tag: "own format", min: 0, max: 1, ticks: 3, format: function (v) { return v.toFixed(1) + "%" },
              labels: ["0.0%", "0.5%", "1.0%"] }
        ]
    }
    function test_axis_labels(data) {
        var chart = makeChart()
        var axis = createTemporaryObject(valueAxisMaker, tc, { min: data.min, max: data.max, tickCount: data.ticks })
        if (data.format)
            axis.format = data.format
        compare(chart.viewModel.tickLabels(axis), data.labels)
    }

    function test_date_time_axis_labels() {
        var chart = makeChart()
        var start = new Date(2026, 0, 5, 8, 0, 0), end = new Date(2026, 0, 5, 10, 0, 0)
        var axis = createTemporaryObject(timeAxisMaker, tc, { min: start, max: end, tickCount: 3 })
        compare(chart.viewModel.tickLabels(axis), ["2026-01-05 08:00:00", "2026-01-05 09:00:00", "2026-01-05 10:00:00"])
        axis.format = "ddd hh:mm AP"
        compare(chart.viewModel.tickLabels(axis), ["Mon 08:00 AM", "Mon 09:00 AM", "Mon 10:00 AM"])
        // Points on a time axis give their x as dates or milliseconds.
        chart.axisX = axis
        comparePoint(chart.mapToPosition([new Date(2026, 0, 5, 9, 0, 0), 0]), 740, 280, "date")
        comparePoint(chart.mapToPosition([end.getTime(), 0]), 1440, 280, "milliseconds")
    }

    function test_mapping() {
        var chart = makeChart()
        compare(chart.width, 1480)
        compare(chart.height, 320)
        comparePoint(chart.mapToPosition([0, 0]), 40, 280, "(0, 0)")
        comparePoint(chart.mapToPosition([59, 100]), 1440, 40, "(59, 100)")
        comparePoint(chart.mapToPosition(Qt.point(29.5, 50)), 740, 160, "(29.5, 50)")
        var texts = paint(chart).of("drawText")
        compare(texts.length, 7 + 3)
        for (var i = 0; i < 7; ++i) {
            comparePoint(texts[i].args[4], 40 + i * 1400 / 6, 300, "x label " + i)
            compare(texts[i].args[3], ["0", "9", "19", "29", "39", "49", "59"][i])
            compare(texts[i].args.slice(0, 3).map(String), ["12px", "Roboto", "#ffffff"])
        }
        for (i = 0; i < 3; ++i)
            comparePoint(texts[7 + i].args[4], 20, 280 - i * 120, "y label " + i)
    }

    function test_paint_order() {
        var chart = makeChart()
        var line = chart.addLineSeries("line", "white", 2, false)
        line.data = [[0, 10], [30, 50], [59, 20]]
        var area = chart.addAreaSeries("area", Qt.rgba(0.2, 0.59, 0.85, 0.1))
        area.data = [[0, 10], [30, 50], [59, 20]]
        var r = paint(chart)
        var grid = [].concat(Array(7).fill("drawLine"), Array(3).fill("drawLine"))
        compare(r.names(), [].concat(["eraseCanvas", "drawRectangle", "drawRectangle",
                                       "drawLine"], Array(7).fill("drawText"),
                                      ["drawLine"], Array(3).fill("drawText"),
                                      grid, ["drawPath", "drawPathFill"]))
        var c = r.calls
        compare(c[1].args.slice(1).map(String), ["1480", "320", "#363636"])
        comparePoint(c[2].args[0], 40, 40, "plot area corner")
        compare(c[2].args.slice(1).map(String), ["1400", "240", "#363636"])
        // The axes: the bottom and the left edge of the plot area, width 2, rgba 1, 1, 1, 0.3.
        comparePoint(c[3].args[0], 40, 280, "x axis start"); comparePoint(c[3].args[1], 1440, 280, "x axis end")
        compare(c[3].args.slice(2).map(String), [String(Qt.rgba(1, 1, 1, 0.3)), "2"])
        comparePoint(c[11].args[0], 40, 280, "y axis start"); comparePoint(c[11].args[1], 40, 40, "y axis end")
        compare(c[11].args.slice(2).map(String), [String(Qt.rgba(1, 1, 1, 0.3)), "2"])
        var gridCalls = c.slice(15, 25)
        comparePoint(gridCalls[1].args[0], 40 + 1400 / 6, 40, "second vertical grid line")
        comparePoint(gridCalls[8].args[1], 1440, 160, "middle horizontal grid line")
        gridCalls.forEach(function (g) { compare(g.args.slice(2).map(String), [String(Qt.rgba(1, 1, 1, 0.1)), "1"]) })
        compare(c[25].args.slice(1).map(String), ["2", "#ffffff"])
        compare(c[25].args[0].length, 3)
        // The area is closed along 0 from the x axis' maximum back to its minimum.
        var fill = c[26].args[0]
        compare(fill.length, 5)
        comparePoint(fill[3], 1440, 280, "closing (max, 0)")
        comparePoint(fill[4], 40, 280, "closing (min, 0)")

        chart.axisX.showAxis = false
        chart.axisY.showLabel = false
        r = paint(chart)
        compare(r.of("drawText").length, 7)
        compare(r.of("drawLine").length, 1 + 7 + 3)
        comparePoint(r.of("drawLine")[0].args[1], 40, 40, "only the y axis line")
    }

    function test_series_edge_cases_data() {
        return [
            { tag: "one point", data: [[10, 10]], showPoints: true, expect: ["drawCircle"] },
            { tag: "one point, no dots", data: [[10, 10]], showPoints: false, expect: [] },
            { tag: "two points with dots", data: [[10, 10], [20, 30]], showPoints: true,
              expect: ["drawPath", "drawCircle", "drawCircle"] },
            { tag: "empty line", data: [], showPoints: true, expect: [] },
            { tag: "empty area", area: true, data: [], expect: [] },
            { tag: "one-point area", area: true, data: [[10, 10]], expect: ["drawPathFill"] }
        ]
    }
    function test_series_edge_cases(data) {
        var chart = makeChart()
        var s = data.area ? chart.addAreaSeries("a", "red") : chart.addLineSeries("l", "red", 1, data.showPoints)
        s.data = data.data
        var names = paint(chart).names()
        compare(names.slice(names.lastIndexOf("drawLine") + 1), data.expect)
        if (data.expect[0] === "drawCircle")
            compare(recorder.of("drawCircle")[0].args[1], 3)
    }

    // The dashboard slides its window of points with shift() and push() on one array; once the
    // engine has compiled the paint (a few repaints in), its concat() of such an array leaves holes at
    // the end: the area's path must still hold every point.
    function test_area_of_a_sliding_window() {
        var chart = makeChart()
        var data = []
        for (var i = 0; i < 60; ++i)
            data.push([i, 50])
        var area = chart.addAreaSeries("fill", "blue")
        for (var step = 0; step < 12; ++step) {
            data.shift()
            data.push([60 + step, 50])
            chart.axisX.min = step + 1
            chart.axisX.max = 60 + step
            area.data = data
            var fill = paint(chart).of("drawPathFill")[0].args[0]
            compare(fill.length, 62)
            for (var j = 0; j < fill.length; ++j)   // (every() would pass over holes)
                verify(fill[j] !== undefined && isFinite(fill[j].x) && isFinite(fill[j].y), "step " + step + " point " + j)
            comparePoint(fill[59], 1440, 160, "newest point")
        }
    }

    function test_add_and_remove_series() {
        var chart = makeChart()
        var s = chart.addLineSeries("cpu", "#ff0000", 1.5)
        compare(s.showPoints, true)
        compare(s.name, "cpu")
        compare(s.lineWidth, "1.5")
        compare(String(s.color), "#ff0000")
        compare(chart.viewModel.lineSeriesList, [s])
        s.data = [[1, 1], [2, 2]]
        chart.addAreaSeries("fill", "blue").data = [[1, 1]]
        chart.removeAllSeries()
        compare(chart.viewModel.lineSeriesList.length, 0)
        compare(chart.viewModel.areaSeriesList.length, 0)
        var names = paint(chart).names()
        verify(names.indexOf("drawPath") < 0 && names.indexOf("drawPathFill") < 0
               && names.indexOf("drawCircle") < 0, names)
    }

    function test_hover() {
        var chart = makeChart()
        var first = chart.addLineSeries("first", "white", 1)
        var second = chart.addLineSeries("second", "red", 1)
        first.data = [[0, 0], [30, 50], [59, 100]]
        second.data = [[10, 20], [30, 50]]
        hoverSpyA.target = first
        hoverSpyB.target = second
        closeSpy.target = chart
        benchControl.waitForFrame(chart)
        mouseMove(chart, 200, 200)
        compare(closeSpy.count, 1)
        var shared = chart.mapToPosition([30, 50])
        mouseMove(chart, shared.x + 3, shared.y - 3)
        compare(hoverSpyB.count, 1)
        compare(hoverSpyB.signalArguments[0][0], [30, 50])
        compare(hoverSpyA.count, 0)
        compare(closeSpy.count, 1)
        // Only the first series has a point at (59, 100); 6 pixels away is out of reach.
        var end = chart.mapToPosition([59, 100])
        mouseMove(chart, end.x - 4, end.y)
        compare(hoverSpyA.count, 1)
        compare(hoverSpyA.signalArguments[0][0], [59, 100])
        mouseMove(chart, end.x - 6, end.y)
        compare(closeSpy.count, 2)
        compare(hoverSpyA.count + hoverSpyB.count, 2)
    }

    // A count axis over no events runs 0..0, and an x axis may have a single tick: nothing is NaN,
    // every point lies on the plot area's bottom or left edge, no tick, grid line or label is drawn
    // on such an axis and nothing is logged.
    function test_axes_without_tick_spacing() {
        var chart = makeChart()
        chart.axisY.max = 0
        chart.axisY.tickCount = 5
        chart.axisX.tickCount = 1
        chart.addLineSeries("count", "white", 1).data = [[0, 0], [30, 0], [59, 0]]
        chart.addAreaSeries("fill", "blue").data = [[0, 0], [59, 0]]
        benchControl.clearConsole()
        var r = paint(chart)
        r.calls.forEach(function (c) {
            JSON.stringify(c.args, function (k, v) {
                if (typeof v === "number")
                    verify(isFinite(v), c.call + " " + k + " " + v)
                return v
            })
        })
        compare(r.of("drawText").length, 0)
        compare(r.of("drawLine").length, 2)  // the two axis lines, no grid
        ;[[0, 0], [30, 0], [59, 0], [12, 7]].forEach(function (pt) {
            comparePoint(chart.mapToPosition(pt), 40, 280, JSON.stringify(pt))
        })
        r.of("drawCircle").forEach(function (c) { comparePoint(c.args[0], 40, 280, "dot") })
        compare(benchControl.consoleMessages().filter(function (m) { return /error|NaN/i.test(m) }), [])
        // A proper axis beside it is unchanged.
        chart.axisX.tickCount = 7
        comparePoint(chart.mapToPosition([59, 0]), 1440, 280, "x with ticks again")
    }
}
