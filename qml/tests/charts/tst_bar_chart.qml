import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvChartView"

// The bar chart on Qt Charts: grouped value texts, the average line and its glide, the text modes
// and their guard, the largest value's categories, hover reports and colours, set handling.
TestCase {
    id: tc
    name: "KvBarChart"
    width: 800
    height: 500
    visible: true
    when: windowShown

    Component {
        id: chartMaker
        KvBarChart { width: 800; height: 500; categories: ["Mon", "Tue", "Wed"] }
    }
    SignalSpy { id: hoverSpy; signalName: "hoverBar" }
    SignalSpy { id: averageSpy; signalName: "averageLineChanged" }
    SignalSpy { id: pressSpy; signalName: "mousePressed" }
    SignalSpy { id: releaseSpy; signalName: "mouseReleased" }

    readonly property string modeError:
        "[ERROR]Invalid show rule. There is only one can be true between isMaxMinShowMode & isAllValueShowMode."

    function makeChart() {
        var chart = createTemporaryObject(chartMaker, tc)
        benchControl.waitForFrame(chart)
        tryVerify(function () { return chart.plotArea.width > 0 })
        return chart
    }
    function cleanup() {
        [hoverSpy, averageSpy, pressSpy, releaseSpy].forEach(function (s) { s.clear(); s.target = null })
    }
    function args(i) { return Array.prototype.slice.call(hoverSpy.signalArguments[i]) }
    function visibleTexts(chart, set) {
        return chart.getVisibleTextList(set).map(function (t) { return t.text })
    }
    function textItems(chart) {
        var found = []
        function walk(item) {
            for (var i = 0; i < item.children.length; ++i) {
                if (item.children[i].objectName === "valueText" && item.children[i].visible)
                    found.push(item.children[i])
                walk(item.children[i])
            }
        }
        walk(chart)
        return found
    }

    function test_value_texts_and_modes() {
        var chart = makeChart()
        chart.addSet("A", [1200, 5, 300])
        compare(visibleTexts(chart, 0), [])
        chart.isAllValueShowMode = true
        compare(visibleTexts(chart, 0), ["1,200", "5", "300"])
        compare(textItems(chart).map(function (t) { return t.text }).sort(), ["1,200", "300", "5"])
        chart.isAllValueShowMode = false
        chart.isMaxMinShowMode = true
        compare(visibleTexts(chart, 0), ["1,200", "5"])
        // The invalid value (-1) is no minimum.
        chart.addSet("B", [-1, 40, 1200])
        compare(visibleTexts(chart, 0), ["1,200", "5"])
        compare(visibleTexts(chart, 1), ["1,200"])
        // Both modes at once: refused with the log line, the earlier mode stays.
        benchControl.clearConsole()
        chart.isAllValueShowMode = true
        verify(benchControl.consoleMessages().indexOf(modeError) >= 0, benchControl.consoleMessages())
        compare(chart.isAllValueShowMode, false)
        compare(chart.isMaxMinShowMode, true)
        compare(visibleTexts(chart, 0), ["1,200", "5"])
        // A set shown by hand shows every text whatever the mode.
        chart.isMaxMinShowMode = false
        chart.showValue(chart.getBarSet(1), true)
        compare(visibleTexts(chart, 1), ["-1", "40", "1,200"])
        compare(visibleTexts(chart, 0), [])
        // A text stands over its bar.
        var item = textItems(chart).filter(function (t) { return t.text === "40" })[0]
        var top = chart.mapToPosition(Qt.point(1 + chart.series.barWidth / 4, 40), chart.series)
        fuzzyCompare(item.x + item.width / 2, top.x, 1)
        verify(item.y + item.height <= top.y, item.y + " " + top.y)
    }

    function test_average_line() {
        var chart = makeChart()
        averageSpy.target = chart
        chart.addSet("A", [1200, 5, 300])
        compare(chart.averageValue, 502)
        compare(averageSpy.count, 1)
        compare(averageSpy.signalArguments[0][0], 502)
        var line = findChild(chart, "averageLine")
        var move = findChild(chart, "averageLineMove")
        compare(move.easing.type, Easing.OutCirc)
        var at = function (v) { return chart.mapToPosition(Qt.point(0, v), chart.series).y - line.height / 2 }
        tryVerify(function () { return Math.abs(line.y - at(502)) < 0.5 }, 3000)
        // Invalid values (-1) stay out of the mean; the line glides to the new place.
        chart.getBarSet(0).values = [100, -1, 300]
        tryCompare(chart, "averageValue", 200)
        compare(averageSpy.count, 2)
        verify(move.running)
        tryVerify(function () { return !move.running && Math.abs(line.y - at(200)) < 0.5 }, 3000)
        chart.showAverageLine(false)
        verify(!line.visible)
        chart.showAverageLine(true)
        verify(line.visible)
        chart.clearAllSets()
        verify(isNaN(chart.averageValue))
        verify(!line.visible)
    }

    function test_max_value_labels_and_sets() {
        var chart = makeChart()
        chart.addSet("A", [300, 12, 300])
        chart.addSet("B", [1, 2, 3])
        compare(chart.getMaxValueXLabel(0), "Mon,Wed")
        compare(chart.getMaxValueXLabel(1), "Wed")
        compare(chart.getMaxValueXLabel(5), "")
        compare(chart.getBarSet(1).label, "B")
        verify(chart.removeSet(0))
        compare(chart.series.count, 1)
        compare(chart.getBarSet(0).label, "B")
        verify(!chart.removeSet(3))
        chart.clearAllSets()
        compare(chart.series.count, 0)
        compare(chart.getVisibleTextList(0), [])
    }

    function test_hover() {
        var chart = makeChart()
        hoverSpy.target = chart
        var set = chart.addSet("A", [1200, 5, 300])
        var own = String(set.color)
        var bar = chart.mapToPosition(Qt.point(0, 600), chart.series)
        mouseMove(chart, bar.x, bar.y)
        tryCompare(hoverSpy, "count", 1)
        compare(args(0).slice(0, 3), [true, 0, 1200])
        verify(hoverSpy.signalArguments[0][3] === set)
        compare(args(0).slice(4), [true, false])
        tryVerify(function () { return String(set.color) === String(chart.style.hoverBarColor) })
        var small = chart.mapToPosition(Qt.point(1, 2), chart.series)
        mouseMove(chart, small.x, small.y)
        tryVerify(function () { return hoverSpy.count >= 3 })
        var last = args(hoverSpy.count - 1)
        compare(last.slice(0, 3), [true, 1, 5])
        compare(last.slice(4), [false, true])
        // Pressing and releasing a bar.
        pressSpy.target = chart; releaseSpy.target = chart
        mousePress(chart, bar.x, bar.y)
        mouseRelease(chart, bar.x, bar.y)
        tryCompare(pressSpy, "count", 1)
        tryCompare(releaseSpy, "count", 1)
        mouseMove(chart, 5, 5)
        tryVerify(function () { return String(set.color) === own })
    }
}
