import QtQuick 2.15
import QtCharts 2.3
import "ChartValues.js" as ChartValues

// The ground of the bar and line charts: the style (_GProperty_.kvChartView), the two exclusive text
// modes and the value texts over the bars or points. A chart fills `_entries()` with one entry per
// bar or point: {ownerIndex, index, x, value, shown}, `x` and `value` in the series'
// own coordinates; refreshTexts() places the texts again. Entries are plain values (the texts'
// model keeps no pointer to a set or series that may go); `_seriesOf(ownerIndex)` names the series
// whose axes place them.
ChartView {
    id: chart

    // Only the largest value and the smallest valid one show their texts.
    property bool isMaxMinShowMode: false
    // Every value shows its text.
    property bool isAllValueShowMode: false

    readonly property QtObject style: _GProperty_.kvChartView
    property var _texts: []
    property bool _maxMinAccepted: false
    property bool _allAccepted: false

    antialiasing: true
    legend.visible: false
    backgroundColor: style.backgroundColor
    plotAreaColor: style.plotAreaColor
    backgroundRoundness: 0
    margins { left: 0; right: 0; top: 0; bottom: 0 }

    function _entries() { return [] }
    function _seriesOf(ownerIndex) { return series(ownerIndex) }

    function refreshTexts() {
        _texts = ChartValues.markVisible(_entries(), style.invalidValue, _maxMinAccepted, _allAccepted)
    }
    // The texts a bar set or series (by its index) shows now: [{index, text}].
    function getVisibleTextList(ownerIndex) {
        return _texts.filter(function (t) { return t.ownerIndex === ownerIndex && t.visible })
                     .map(function (t) { return { index: t.index, text: t.text } })
    }
    // Both modes at once are refused; the modes stay as they were.
    function _acceptModes() {
        if (isMaxMinShowMode && isAllValueShowMode) {
            console.log("[ERROR]Invalid show rule. There is only one can be true between isMaxMinShowMode & isAllValueShowMode.")
            isMaxMinShowMode = _maxMinAccepted
            isAllValueShowMode = _allAccepted
            return
        }
        _maxMinAccepted = isMaxMinShowMode
        _allAccepted = isAllValueShowMode
        refreshTexts()
    }
    onIsMaxMinShowModeChanged: _acceptModes()
    onIsAllValueShowModeChanged: _acceptModes()
    Component.onCompleted: _acceptModes()

    Repeater {
        model: chart._texts
        Text {
            objectName: "valueText"
            readonly property point anchor: chart.plotArea.width > 0
                                            ? chart.mapToPosition(Qt.point(modelData.x, modelData.value),
                                                                 chart._seriesOf(modelData.ownerIndex))
                                            : Qt.point(0, 0)
            visible: modelData.visible
            text: modelData.text
            color: chart.style.valueTextColor
            font.family: chart.style.fontFamily
            font.pixelSize: chart.style.valueFontSize
            x: anchor.x - width / 2
            y: anchor.y - height - chart.style.valueTextOffset
        }
    }
}
