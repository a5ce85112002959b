import QtQuick 2.15
import QtCharts 2.3
import "ChartValues.js" as ChartValues
import "../KvDashed"

// A bar chart on Qt Charts with value texts (digits grouped by three), max/min or all-values text
// modes, an average line and hover colours:
//
//   KvBarChart {
//       categories: ["Mon", "Tue", "Wed"]
//       isMaxMinShowMode: true
//       Component.onCompleted: addSet("Events", [1200, 5, 300])   // average line at 502
//   }
//
// The average is the rounded mean of every bar above the style's invalid value; the line glides to
// it (out-circ) whenever the sets change or the plot area moves.
KvValueChart {
    id: chart

    property alias categories: xAxis.categories
    property alias axisX: xAxis
    property alias axisY: yAxis
    readonly property alias series: barSeries
    // The rounded mean shown by the average line (NaN: no valid bar).
    readonly property real averageValue: _average

    property real _average: NaN
    property var _shownSets: []
    property var _colors: []   // [{set, color}]: each set's own colour, back after a hover

    signal hoverBar(bool status, int index, real value, var barset, bool isMaxValue, bool isMinValue)
    signal mousePressed()
    signal mouseReleased()
    signal averageLineChanged(real value)

    BarSeries {
        id: barSeries
        barWidth: chart.style.barWidth
        axisX: BarCategoryAxis {
            id: xAxis
            color: chart.style.axisColor
            gridVisible: false
            labelsColor: chart.style.labelColor
            labelsFont.family: chart.style.fontFamily
            labelsFont.pixelSize: chart.style.labelFontSize
        }
        axisY: ValueAxis {
            id: yAxis
            min: 0
            max: 1
            color: chart.style.axisColor
            gridLineColor: chart.style.gridColor
            labelsColor: chart.style.labelColor
            labelsFont.family: chart.style.fontFamily
            labelsFont.pixelSize: chart.style.labelFontSize
            labelFormat: "%d"
        }
        onHovered: chart._hover(status, index, barset)
        onPressed: chart.mousePressed()
        onReleased: chart.mouseReleased()
    }

    function addSet(label, valueList) {
        var set = barSeries.append(label, valueList)
        var color = style.setColors[(barSeries.count - 1) % style.setColors.length]
        set.color = color
        set.borderColor = "transparent"
        _colors = _colors.concat([{ set: set, color: color }])
        // Replacing a set's values removes and adds them: one refresh after the lot.
        set.valueChanged.connect(_setsChangedLater)
        set.valuesAdded.connect(_setsChangedLater)
        set.valuesRemoved.connect(_setsChangedLater)
        _setsChanged()
        return set
    }
    function removeSet(index) {
        var set = barSeries.at(index)
        if (!set)
            return false
        _colors = _colors.filter(function (c) { return c.set !== set })
        _shownSets = _shownSets.filter(function (s) { return s !== set })
        barSeries.remove(set)
        _setsChanged()
        return true
    }
    function getBarSet(index) { return barSeries.at(index) }
    function clearAllSets() {
        barSeries.clear()
        _colors = []
        _shownSets = []
        _setsChanged()
    }
    // Every bar of the set shows its text (or goes back to what the mode shows).
    function showValue(barset, isShow) {
        _shownSets = _shownSets.filter(function (s) { return s !== barset })
        if (isShow)
            _shownSets = _shownSets.concat([barset])
        refreshTexts()
    }
    function showAverageLine(isShow) { averageLine.shown = isShow }
    // The categories whose bar in set `index` holds that set's largest value, joined with ",".
    function getMaxValueXLabel(index) {
        var set = barSeries.at(index)
        if (!set)
            return ""
        var values = _valuesOf(set)
        var max = ChartValues.extremes(values, style.invalidValue).max
        return xAxis.categories.filter(function (c, i) { return values[i] === max }).join(",")
    }

    function _valuesOf(set) {
        return set.values.map(Number)
    }
    function _allValues() {
        var all = []
        for (var s = 0; s < barSeries.count; ++s)
            all = all.concat(_valuesOf(barSeries.at(s)))
        return all
    }
    // A bar's centre on the category axis: the sets share the category's bar width side by side.
    function _barCentre(category, setIndex) {
        var n = barSeries.count, w = barSeries.barWidth
        return category - w / 2 + (setIndex + 0.5) * w / n
    }
    function _entries() {
        var entries = []
        for (var s = 0; s < barSeries.count; ++s) {
            var set = barSeries.at(s), shown = _shownSets.indexOf(set) >= 0, values = _valuesOf(set)
            for (var i = 0; i < values.length; ++i)
                entries.push({ ownerIndex: s, index: i, x: _barCentre(i, s), value: values[i], shown: shown })
        }
        return entries
    }
    function _seriesOf(ownerIndex) { return barSeries }
    function _setsChangedLater() { Qt.callLater(_setsChanged) }
    function _setsChanged() {
        var all = _allValues()
        var top = ChartValues.extremes(all, style.invalidValue).max
        yAxis.max = isFinite(top) && top > 0 ? top * 1.2 : 1
        var average = ChartValues.roundedMean(all, style.invalidValue)
        if (average !== _average && !(isNaN(average) && isNaN(_average))) {
            _average = average
            averageLineChanged(average)
        }
        refreshTexts()
    }
    function _colorOf(set) {
        var own = _colors.filter(function (c) { return c.set === set })
        return own.length ? own[0].color : set.color
    }
    function _hover(status, index, barset) {
        hoverColor.stop()
        var target = status ? style.hoverBarColor : _colorOf(barset)
        if (style.animateHoverColor) {
            hoverColor.target = barset
            hoverColor.to = target
            hoverColor.start()
        } else {
            barset.color = target
        }
        var value = _valuesOf(barset)[index]
        var ends = ChartValues.extremes(_allValues(), style.invalidValue)
        hoverBar(status, index, value, barset, value === ends.max, value === ends.min)
    }

    // The y of a value in the plot area (given with what it depends on, so bindings follow them).
    function _lineY(plotArea, top, value) {
        return plotArea.height > 0 && !isNaN(value) ? mapToPosition(Qt.point(0, value), barSeries).y : 0
    }

    ColorAnimation { id: hoverColor; property: "color"; duration: chart.style.hoverColorDuration }

    KvDashedLine {
        id: averageLine
        objectName: "averageLine"
        property bool shown: true
        readonly property real targetY: chart._lineY(chart.plotArea, yAxis.max, chart._average) - height / 2
        visible: shown && !isNaN(chart._average)
        x: chart.plotArea.x
        width: chart.plotArea.width
        lineWidth: chart.style.averageLineWidth
        dashLength: chart.style.averageLineDash
        gapLength: chart.style.averageLineGap
        color: chart.style.averageLineColor
        y: targetY
        Behavior on y {
            NumberAnimation {
                objectName: "averageLineMove"
                duration: chart.style.averageLineDuration
                easing.type: Easing.OutCirc
            }
        }
    }
}
