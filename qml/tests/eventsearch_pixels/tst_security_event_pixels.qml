import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView/TrendMicroEventSearchView"
import "../common/Pixels.js" as Pixels
import "../eventsearch/EventFlavourFixtures.js" as Fx

// Screenshots with colour and size checks of the security event search: the picture view after a
// one-day search of three types (labels with totals, a hover tip), the same after a search without
// events, and the wide table scrolled sideways beside the criteria hint.
TestCase {
    id: tc
    name: "SecurityEventPixels"
    width: 1500
    height: 900
    visible: true
    when: windowShown

    property var state: ({})

    Component { id: viewComponent; TrendMicroEventSearchView { width: 1500; height: 900 } }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }
    function init() {
        ;["EventSearchPlugin", "TopologyMgtPlugin", "ClientSettingsPlugin"].forEach(function (f) { benchControl.resetFake(f) })
        state = { rows: 0, settings: { trendMicro: true }, exportPath: "/home/op/Reports" }
    }
    function makeView() {
        Fx.install({ event: EventSearchPlugin, topology: TopologyMgtPlugin, settings: ClientSettingsPlugin }, modelFixture, state)
        var v = createTemporaryObject(viewComponent, tc)
        verify(v !== null)
        benchControl.waitForFrame(v)
        return v
    }
    function oneDay(v) {
        v.viewModel.readTimeRange = function () { return [new Date(2026, 11, 13, 0, 0).getTime(), new Date(2026, 11, 13, 23, 59).getTime()] }
        mouseClick(v.criteriaPanel.searchButton)
        tryCompare(v.viewModel, "state", "done")
        benchControl.waitForFrame(v)
    }
    function threeTypes() {
        var at = [[1, 10, 0], [1, 50, 0], [4, 5, 0], [9, 0, 1], [9, 20, 1], [9, 40, 1], [15, 0, 2], [22, 30, 0]]
        return at.map(function (a, i) { return Fx.securityEvent([2026, 12, 13, a[0], a[1]], a[2], i) })
    }

    function test_1_trend_with_three_types() {
        state.security = threeTypes()
        var v = makeView()
        oneDay(v)
        var lineChart = v.resultPanel.lineChart
        var chart = lineChart.chart
        verify(lineChart.visible)
        compare(lineChart.height, 320)
        var table = v.resultPanel.table
        verify(table.visible)
        var tableTop = table.mapToItem(tc, 0, 0).y
        verify(tableTop >= lineChart.mapToItem(tc, 0, 320).y, "the table under the chart: " + tableTop)
        // the tip over the brute-force line's 01:00 point
        var point = lineChart.series["Brute force attack"].data[1]
        compare(point[1], 2)
        var q = chart.mapToPosition(point)
        mouseMove(chart, q.x, q.y)
        tryCompare(lineChart.hoverTip, "visible", true)
        benchControl.waitForFrame(v)
        var img = grabImage(tc)
        save(img, "security_trend")
        // the chart area is 320 high: its background from the top row to the bottom row
        var background = String(chart.backgroundColor)
        Pixels.expectAt(tc, img, chart, 5, 1, background, "the chart's top row")
        Pixels.expectAt(tc, img, chart, 5, 318, background, "the chart's bottom row")
        // a brute-force point is drawn in its colour (the point of 04:00, away from the tip)
        var p4 = chart.mapToPosition(lineChart.series["Brute force attack"].data[4])
        Pixels.expectAt(tc, img, chart, p4.x, p4.y, "#2FB7CD", "a brute-force point")
        var p9 = chart.mapToPosition(lineChart.series["Cyber attack"].data[9])
        Pixels.expectAt(tc, img, chart, p9.x, p9.y, "#0B719A", "a cyber-attack point")
        var important = Preferences.settings.style.common.importantHintColor
        var p15 = chart.mapToPosition(lineChart.series["Quarantine event"].data[15])
        Pixels.expectAt(tc, img, chart, p15.x, p15.y, important, "a quarantine point")
        // the labels' colours and totals
        var labels = Fx.findAll(lineChart.statisticTable, "statisticLabel")
        compare(labels.length, 3)
        var swatches = labels.map(function (l) { return Fx.find(l, "statisticColour") })
        ;[["#2FB7CD", 0], ["#0B719A", 1], [important, 2]].forEach(function (c) {
            Pixels.expectAt(tc, img, swatches[c[1]], 6, 6, c[0], "label colour " + c[1])
        })
        compare(labels.map(function (l) { return Fx.find(l, "statisticTotal").text }), ["4", "3", "1"])
        Pixels.expectDrawn(tc, img, Fx.find(labels[0], "statisticTotal"), "#ffffff", 40, "a total's digits")
        // the tip: light, right of the point
        var tip = lineChart.hoverTip
        verify(tip.mapToItem(tc, 0, 0).x > chart.mapToItem(tc, q.x, 0).x)
        Pixels.expectAt(tc, img, tip, 3, tip.height / 2, "#f0f0f0", "the tip's background")
        Pixels.expectDrawn(tc, img, Fx.find(tip, "hoverTipCount"), "#202225", 60, "the tip's text")
    }

    function test_2_trend_without_events() {
        state.security = []
        var v = makeView()
        oneDay(v)
        var lineChart = v.resultPanel.lineChart
        var chart = lineChart.chart
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "security_trend_empty")
        // the three lines lie on the bottom edge of the plot: the last one drawn shows there
        var bottom = chart.canvasHeight - chart.plotAreaPadding
        var important = Preferences.settings.style.common.importantHintColor
        var last = chart.mapToPosition(lineChart.series["Quarantine event"].data[5])
        compare(last.y, bottom)
        Pixels.expectAt(tc, img, chart, last.x, last.y, important, "a flat point on the bottom edge")
        // above it the plot is empty
        Pixels.expectAt(tc, img, chart, last.x, bottom - 60, String(chart.plotAreaColor), "the plot above the lines", 20)
        compare(v.resultPanel.statePanel.state, "notFound")
        verify(v.resultPanel.statePanel.visible)
    }

    function test_3_wide_table_scrolled_sideways() {
        state.settings = { trendMicro: false }
        state.rows = 6
        var v = makeView()
        oneDay(v)
        var table = v.resultPanel.table
        verify(table.visible)
        tryVerify(function () { return table.getColumn(12).width !== 200 })
        var total = 0
        for (var c = 0; c < table.columnCount; ++c)
            total += table.getColumn(c).width
        verify(total > table.width, "the fourteen columns are wider than the table: " + total + " " + table.width)
        // the widths settle column by column on a loaded machine: scroll to the end until the last
        // column's title sits inside the table's right edge
        var flick = table.flickableItem
        var last = null
        tryVerify(function () {
            flick.contentX = Math.max(0, flick.contentWidth - flick.width)
            last = table.getTitleItem(table.columnCount - 1)
            if (!last || flick.contentX <= 0)
                return false
            var at = last.mapToItem(table, 0, 0)
            return at.x >= 0 && at.x + last.width <= table.width + 1
        }, 5000, "the last title is shown at the right")
        benchControl.waitForFrame(v)
        var img = grabImage(tc)
        save(img, "security_table_scrolled")
        Pixels.expectDrawn(tc, img, last, "#ffffff", 90, "the last title's text")
        // the criterion's hint shows over its empty tag box
        var hint = v.criteriaPanel.criteria.rows.itemAt(0).tagBox.txtHint
        compare(hint.text, "Maximum 3 criteria")
        verify(Pixels.anyNear(img, tc, hint, 0, 0, 25, hint.height, "#9f9f9f", 30), "the hint's first letters")
    }
}
