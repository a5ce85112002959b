import QtQuick 2.15

// The cells where smart search II detected activity, over a tile: the mask holds columns x rows
// values row after row, and each cell set to 1 shows as a rectangle.
Item {
    id: root

    property var areaList: []
    property int columns: 0
    property int rows: 0
    property color areaColor: "#4d30f25a"
    readonly property var activeCells: {
        var out = []
        var list = root.areaList || []
        var n = Math.min(list.length, root.columns * root.rows)
        for (var i = 0; i < n; ++i) {
            if (Number(list[i]) === 1)
                out.push(i)
        }
        return out
    }

    Repeater {
        model: root.columns > 0 && root.rows > 0 ? root.activeCells : []
        delegate: Rectangle {
            objectName: "detectedCell"
            readonly property real cellW: root.width / root.columns
            readonly property real cellH: root.height / root.rows
            x: (modelData % root.columns) * cellW
            y: Math.floor(modelData / root.columns) * cellH
            width: cellW
            height: cellH
            color: root.areaColor
            border.width: 0
        }
    }
}
