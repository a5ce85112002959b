import QtQuick 2.15

// The side of the zoom buttons of a cell: 0.45 of a third of the cell's height, 40 at the most;
// shown only as large as on a cell a fifth of a 768-px screen high, and only where the room between
// the top margin and the overview leaves them 5 px.
QtObject {
    property real cellHeight: 0
    property real overviewHeight: 0
    property real topMargin: 40
    readonly property int count: 3
    readonly property real buttonSize: Math.min(40, cellHeight * 0.45 / count)
    readonly property real offset: cellHeight - overviewHeight - topMargin - buttonSize * count
    readonly property bool shown: buttonSize >= 768 / 5 * 0.45 / count && offset >= 5
}
