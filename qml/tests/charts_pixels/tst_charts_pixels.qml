import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvVChartView"
import "qrc:/Kesl2/KorvQuick/KvChartView"
import "../charts"
import "../common/Pixels.js" as Pixels

// Screenshots of both chart kits as drawn on the display (Qt Charts draws its own parts), with
// colour checks at places the charts' own mappings give.
TestCase {
    id: tc
    name: "ChartsPixels"
    width: 1500
    height: 600
    visible: true
    when: windowShown

    // The page behind the charts: the canvas chart's background is see-through, so the padding
    // shows this colour and the plot area its own.
    Rectangle { anchors.fill: parent; color: "#101010" }

    Component {
        id: canvasMaker
        LineChartView {
            id: canvas
            property alias dot: dot
            backgroundColor: "transparent"
            axisX: DateTimeAxis {
                min: new Date(2026, 0, 5, 8, 0)
                max: new Date(2026, 0, 5, 9, 0)
                tickCount: 7
                format: "hh:mm"
            }
            axisY.max: 100
            axisY.tickCount: 3
            // The hover dot a view shows where a series reports the mouse.
            Rectangle {
                id: dot
                visible: false
                width: 10; height: 10; radius: 5
                color: "#f5b800"
            }
        }
    }
    Component {
        id: barMaker
        KvBarChart { width: 800; height: 500; categories: ["Mon", "Tue", "Wed", "Thu"] }
    }
    Component { id: lineMaker; LineChartWithAxes {} }
    Component { id: pieMaker; KvPieChart { width: 500; height: 500 } }

    function minutes(m) { return new Date(2026, 0, 5, 8, m).getTime() }
    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function verifyColour(image, x, y, expected, step, what) {
        var c = image.pixel(Math.round(x), Math.round(y))
        verify(Pixels.near(c, expected, step), what + " at " + Math.round(x) + "," + Math.round(y) + ": " + c + ", not " + expected)
    }
    // Whether some pixel of the box differs from the colour (text or a line drawn there).
    function drawnNear(image, x, y, half, colour) {
        for (var dx = -half; dx <= half; ++dx)
            for (var dy = -half; dy <= half; ++dy)
                if (!Pixels.near(image.pixel(Math.round(x + dx), Math.round(y + dy)), colour, 40))
                    return true
        return false
    }
    // Qt Charts draws its scene on a later frame: the picture once a known pixel shows its colour.
    function grabWhen(item, x, y, colour) {
        var image
        tryVerify(function () {
            image = grabImage(item)
            return Pixels.near(image.pixel(Math.round(x), Math.round(y)), colour, 12)
        }, 30000, "colour " + colour + " at " + Math.round(x) + "," + Math.round(y))
        return image
    }
    // The mouse leaves the previous test's place first: a chart made under it would start hovered.
    // A canvas chart made now paints once its canvas is available, a few turns of the event loop
    // later (a requestPaint() before that is dropped): it is ready once its plot area shows.
    function ready(chart) {
        mouseMove(chart, 1, 1)
        if (chart.plotArea !== undefined)
            tryVerify(function () { return chart.plotArea.width > 0 })
        benchControl.waitForFrame(chart, 500)
        if (chart.available !== undefined) // a Canvas
            grabWhen(chart, chart.plotAreaPadding + 5, chart.plotAreaPadding + 5, chart.plotAreaColor)
        return chart
    }

    function test_1_canvas_chart() {
        var chart = createTemporaryObject(canvasMaker, tc)
        var line = chart.addLineSeries("events", "white", 2, false)
        line.data = [[minutes(0), 20], [minutes(20), 50], [minutes(40), 50], [minutes(60), 80]]
        var area = chart.addAreaSeries("fill", Qt.rgba(0.2, 0.59, 0.85, 0.3))
        area.data = line.data
        line.hovered.connect(function (point) {
            var at = chart.mapToPosition(point)
            chart.dot.x = at.x - 5
            chart.dot.y = at.y - 5
            chart.dot.visible = true
        })
        chart.requestPaint()
        ready(chart)
        var hoverAt = chart.mapToPosition([minutes(40), 50])
        mouseMove(chart, hoverAt.x + 2, hoverAt.y + 2)
        tryVerify(function () { return chart.dot.visible })
        benchControl.waitForFrame(chart)
        var image = grabImage(chart)
        save(image, "canvas_line_area_hover")
        // The padding shows the page; the plot area is its own grey inside the 40 pixels.
        verifyColour(image, 20, 20, "#101010", 3, "padding")
        verifyColour(image, 45, 45, "#363636", 3, "plot area")
        verifyColour(image, 1435, 60, "#363636", 3, "plot area")
        // The white line between (20 min, 50) and (40 min, 50), and the hover dot on its end.
        var mid = chart.mapToPosition([minutes(30), 50])
        // (the area is drawn after the lines and tints their lower half: the row above the centre)
        verifyColour(image, mid.x, mid.y - 1, "#ffffff", 10, "line")
        verifyColour(image, hoverAt.x, hoverAt.y, "#f5b800", 10, "hover dot")
        // The area under the line is tinted blue over the grey.
        var under = chart.mapToPosition([minutes(50), 30])
        var c = Pixels.channels(image.pixel(Math.round(under.x), Math.round(under.y)))
        verify(c[2] > c[0] + 20, "area " + c)
        // Date-time labels under the x axis, value labels left of the y axis.
        verify(drawnNear(image, 40, 300, 12, "#101010"), "08:00 label")
        verify(drawnNear(image, 1440, 300, 12, "#101010"), "09:00 label")
        verify(drawnNear(image, 20, 40, 10, "#101010"), "100 label")
    }

    // A trend with no events: y axis 0..0; the flat line lies on the plot area's bottom edge and the
    // rest of the plot area stays clean.
    function test_2_canvas_chart_all_zero() {
        var chart = createTemporaryObject(canvasMaker, tc)
        chart.axisY.max = 0
        chart.axisY.tickCount = 5
        chart.addLineSeries("events", "white", 2, false).data = [[minutes(0), 0], [minutes(30), 0], [minutes(60), 0]]
        chart.requestPaint()
        ready(chart)
        var image = grabImage(chart)
        save(image, "canvas_all_zero")
        verifyColour(image, 740, 279, "#ffffff", 10, "flat line on the bottom edge")
        verifyColour(image, 700, 200, "#363636", 3, "plot area above the line")
        verifyColour(image, 700, 60, "#363636", 3, "plot area under the top edge")
        verify(!drawnNear(image, 20, 160, 10, "#101010"), "no y labels")
    }

    function test_3_bar_chart() {
        var chart = createTemporaryObject(barMaker, tc)
        chart.isMaxMinShowMode = true
        var set = chart.addSet("Events", [1200, 5, 300, 700])
        ready(chart)
        var line = findChild(chart, "averageLine")
        var averageY = chart.mapToPosition(Qt.point(0, chart.averageValue), chart.series).y
        tryVerify(function () { return Math.abs(line.y + line.height / 2 - averageY) < 0.5 }, 3000)
        var tallest = chart.mapToPosition(Qt.point(0, 600), chart.series)
        var image = grabWhen(chart, tallest.x + 6, tallest.y, set.color)
        save(image, "bar_average_max_min")
        // Each bar is its set's colour up to its value's height, and the plot area above it.
        var style = chart.style
        ;[[0, 1200], [2, 300], [3, 700]].forEach(function (b) {
            var top = chart.mapToPosition(Qt.point(b[0], b[1]), chart.series)
            var foot = chart.mapToPosition(Qt.point(b[0], 0), chart.series)
            var x = top.x + 6
            verifyColour(image, x, top.y + 3, set.color, 6, "bar " + b[0] + " below its top")
            verifyColour(image, x, (top.y + foot.y) / 2, set.color, 6, "bar " + b[0] + " middle")
            verify(!Pixels.near(image.pixel(Math.round(x), Math.round(top.y - 4)), set.color, 30), "bar " + b[0] + " above its top")
        })
        // The average line (502) crosses the plot area where no bar stands: between two bars.
        var gapX = (chart.mapToPosition(Qt.point(1.5, 0), chart.series).x)
        verify(drawnNear(image, gapX, averageY, 2, style.plotAreaColor), "average line")
        verifyColour(image, gapX, averageY, style.averageLineColor, 60, "average line colour")
        // The texts of the largest (1,200) and smallest (5) bars stand over them; 300 has none.
        var over = function (i, v) { var p = chart.mapToPosition(Qt.point(i, v), chart.series); return Qt.point(p.x, p.y - 18) }
        verify(drawnNear(image, over(0, 1200).x, over(0, 1200).y, 8, style.plotAreaColor), "1,200 text")
        verify(drawnNear(image, over(1, 5).x, over(1, 5).y, 8, style.plotAreaColor), "5 text")
        verify(!drawnNear(image, over(2, 300).x, over(2, 300).y, 8, style.plotAreaColor), "no 300 text")
    }

    function test_4_line_chart_hover_line() {
        var chart = createTemporaryObject(lineMaker, tc)
        var s = chart.addSeries(chart.hours, chart.counts, [[0, 10], [4, 60], [8, 30], [10, 40]], "events")
        ready(chart)
        chart.showHoverLine(s, 6)
        var at = chart.mapToPosition(Qt.point(4.5, 50), s)
        mouseMove(chart, at.x, at.y)
        tryVerify(function () { return findChild(chart, "focusLine").visible })
        benchControl.waitForFrame(chart)
        var image = grabImage(chart)
        save(image, "line_hover_line")
        var x = chart.mapToPosition(Qt.point(6, 0), s).x
        verifyColour(image, x, chart.plotArea.y + chart.plotArea.height * 0.9, chart.style.hoverLineColor, 10, "hover line")
        // The focus line lies over the hovered part of the line, from (4, 60) to (8, 30).
        var onSegment = chart.mapToPosition(Qt.point(5, 52.5), s)
        verifyColour(image, onSegment.x, onSegment.y, chart.style.focusLineColor, 10, "focus line")
        var offSegment = chart.mapToPosition(Qt.point(9, 35), s)
        verifyColour(image, offSegment.x, offSegment.y, s.color, 10, "line beside the focus")
    }

    function test_5_pie_exploded_slice() {
        var chart = createTemporaryObject(pieMaker, tc)
        var first = chart.addSlice("Online", 30)
        chart.addSlice("Offline", 10)
        ready(chart)
        var own = String(first.color)
        compare(own, String(chart.style.setColors[0]))
        var centre = Qt.point(chart.plotArea.x + chart.plotArea.width / 2, chart.plotArea.y + chart.plotArea.height / 2)
        var r = Math.min(chart.plotArea.width, chart.plotArea.height) / 4
        var inside = Qt.point(centre.x + r * Math.cos(Math.PI / 4), centre.y + r * Math.sin(Math.PI / 4))
        mouseMove(chart, inside.x, inside.y)
        tryVerify(function () { return first.exploded })
        var image = grabWhen(chart, inside.x, inside.y, Qt.lighter(own, chart.style.pieHoverLighter))
        save(image, "pie_exploded")
        verifyColour(image, inside.x, inside.y, Qt.lighter(own, chart.style.pieHoverLighter), 12, "lit slice")
        // The slice has moved out: the centre of the pie shows the gap, the other slice its colour.
        verify(!Pixels.near(image.pixel(Math.round(centre.x + 2), Math.round(centre.y + 2)), Qt.lighter(own, chart.style.pieHoverLighter), 12), "gap at the centre")
        verifyColour(image, centre.x - r * 0.6, centre.y - r * 0.6, chart.getSlice(1).color, 12, "other slice")
    }
}
