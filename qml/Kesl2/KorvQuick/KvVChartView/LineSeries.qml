import QtQuick 2.15

// A line of the canvas chart: `data` is an array of [x, y]; the chart draws a path through the
// points (when there are two or more) and a dot on each when `showPoints`. The chart emits
// `hovered(point)` when the mouse comes within a few pixels of one of them.
QtObject {
    property string name
    property string lineWidth: "1"
    property color color: "white"
    property var data: []
    property bool showPoints: true
    signal hovered(var point)
}
