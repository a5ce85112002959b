import QtQuick 2.15
import "."

// What the browser's area and map cells share: the cell's colours by state and the name box at
// the bottom; `contentHeight` is the room above the name.
Rectangle {
    id: frame

    property var cell: null
    readonly property alias nameBox: name
    readonly property real contentHeight: name.y - 10

    color: cell && cell.selected ? "#3a5f7f" : (cell && cell.hovered ? "#3a3f44" : "#2a2d31")
    border.color: cell && cell.selected ? "#3498db" : "#3a3f44"
    border.width: 1

    MapNameBox {
        id: name
        cell: frame.cell
        x: 6
        width: parent.width - 12
        y: parent.height - height - 4
        z: 1
    }
}
