import QtQuick 2.15

// A numeric axis of the canvas line chart: `tickCount` ticks from `min` to `max` (0: no ticks), each
// labelled with `format(value)`.
//
//   ValueAxis { min: 0; max: 59; tickCount: 7 }   // labels 0, 9, 19, 29, 39, 49, 59
QtObject {
    // numbers, or dates on a time axis: the chart reads them through Number()
    property var min: 0
    property var max: 100
    property int tickCount: 5
    property var format: function (value) { return Math.floor(value) }
    property string labelFontName: "Roboto"
    property string labelFontSize: "12px"
    property color labelFontColor: "white"
    property bool showLabel: true
    property bool showAxis: true

    function labelOf(v) { return String(format(v)) }
}
