import QtQuick 2.15
import "../../../Common/EMap"

// A video window on a map that the operator moves by its caption and sizes by its borders, inside
// its host (the map panel).
//
//   ResizableMapVideoPanel { host: panel; widgetName: "camera_C_1"; x: 40; y: 60 }
MapVideoPanel {
    id: root

    property Item host: parent
    property string widgetName: ""
    property int borderWidth: 6
    readonly property alias resizeLogic: bounds

    signal geometryChangedByUser()

    // Restores the default size, then closes.
    function resetAndClose() {
        width = defaults.width
        height = defaults.height
        close()
    }
    function moveTo(x, y) {
        var p = bounds.dragTo(x, y, width, host ? host.width : 0)
        root.x = p.x
        root.y = p.y
    }
    function resizeBy(edge, start, dx, dy) {
        var g = bounds.resizeTo(edge, start, dx, dy, host ? host.width : 0, host ? host.height : 0)
        root.x = g.x
        root.y = g.y
        root.width = g.width
        root.height = g.height
    }

    width: defaults.width
    height: defaults.height

    DefaultViewCellProperties { id: defaults }
    ResizeLogic { id: bounds }

    property point _grab: Qt.point(0, 0)
    onCaptionPressed: _grab = Qt.point(x, y)
    onCaptionMoved: {
        var p = mapToItem(host, x, y)
        moveTo(p.x - _grab.x, p.y - _grab.y)
    }

    Repeater {
        model: [
            { edge: "left", x: 0, y: 1, w: 0, h: 1, shape: Qt.SizeHorCursor },
            { edge: "right", x: 1, y: 1, w: 0, h: 1, shape: Qt.SizeHorCursor },
            { edge: "top", x: 1, y: 0, w: 1, h: 0, shape: Qt.SizeVerCursor },
            { edge: "bottom", x: 1, y: 1, w: 1, h: 0, shape: Qt.SizeVerCursor }
        ]
        MouseArea {
            objectName: "resize_" + modelData.edge
            readonly property bool vertical: modelData.w === 0
            x: modelData.edge === "right" ? root.width - root.borderWidth : 0
            y: modelData.edge === "bottom" ? root.height - root.borderWidth : 0
            width: vertical ? root.borderWidth : root.width
            height: vertical ? root.height : root.borderWidth
            z: 10
            cursorShape: modelData.shape
            property var start: null
            property point pressAt: Qt.point(0, 0)
            onPressed: {
                root.cellClicked()
                start = { x: root.x, y: root.y, width: root.width, height: root.height }
                pressAt = mapToItem(root.host, mouse.x, mouse.y)
            }
            onPositionChanged: {
                if (!pressed || !start)
                    return
                var p = mapToItem(root.host, mouse.x, mouse.y)
                root.resizeBy(modelData.edge, start, p.x - pressAt.x, p.y - pressAt.y)
            }
            onReleased: start = null
        }
    }
}
