import QtQuick 2.15

// The four edge handles of a schedule region. A drag on an edge reports the pointer in the
// coordinates of `surface`; the region moves that edge.
Item {
    id: root

    property Item surface: null
    property real thickness: 5

    signal edgePressed()
    signal edgeMoved(string edge, real surfaceX, real surfaceY)
    signal edgeReleased(string edge)

    Repeater {
        model: [
            { edge: "top", shape: Qt.SizeVerCursor },
            { edge: "bottom", shape: Qt.SizeVerCursor },
            { edge: "left", shape: Qt.SizeHorCursor },
            { edge: "right", shape: Qt.SizeHorCursor }
        ]
        MouseArea {
            readonly property string edge: modelData.edge
            readonly property bool vertical: edge === "top" || edge === "bottom"
            objectName: "scheduleRegionEdge_" + edge
            x: edge === "right" ? root.width - root.thickness : 0
            y: edge === "bottom" ? root.height - root.thickness : 0
            width: vertical ? root.width : root.thickness
            height: vertical ? root.thickness : root.height
            cursorShape: modelData.shape
            acceptedButtons: Qt.LeftButton
            preventStealing: true
            onPressed: root.edgePressed()
            onPositionChanged: {
                var p = mapToItem(root.surface, mouse.x, mouse.y)
                root.edgeMoved(edge, p.x, p.y)
            }
            onReleased: root.edgeReleased(edge)
        }
    }
}
