import QtQuick 2.15

// The week's cells: 7 day columns and 24 hour rows, a 1-pixel line after each cell.
Rectangle {
    id: root

    property int columnNum: 7
    property int rowNum: 24
    property real cellWidth: (width - columnNum + 1) / columnNum
    property real cellHeight: (height - rowNum) / rowNum
    property color cellColor: "#f5f5f5"
    property color lineColor: "#d0d0d0"

    color: lineColor

    Repeater {
        model: root.columnNum * root.rowNum
        Rectangle {
            x: (index % root.columnNum) * (root.cellWidth + 1)
            y: Math.floor(index / root.columnNum) * (root.cellHeight + 1)
            width: root.cellWidth
            height: root.cellHeight
            color: root.cellColor
        }
    }
}
