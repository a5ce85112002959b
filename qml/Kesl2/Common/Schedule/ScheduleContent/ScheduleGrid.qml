import QtQuick 2.15

// The week's cells: 7 day columns and 24 hour rows, a 1-pixel line after each cell (lines over
// one background rather than an item per cell: the grid is made with every schedule panel).
Rectangle {
    id: root

    property int columnNum: 7
    property int rowNum: 24
    property real cellWidth: (width - columnNum + 1) / columnNum
    property real cellHeight: (height - rowNum) / rowNum
    property color cellColor: "#f5f5f5"
    property color lineColor: "#d0d0d0"

    color: cellColor

    // after each day but the last
    Repeater {
        model: root.columnNum - 1
        Rectangle {
            x: (index + 1) * (root.cellWidth + 1) - 1
            width: 1
            height: root.height
            color: root.lineColor
        }
    }
    // after each hour
    Repeater {
        model: root.rowNum
        Rectangle {
            y: (index + 1) * (root.cellHeight + 1) - 1
            width: root.width
            height: 1
            color: root.lineColor
        }
    }
}
