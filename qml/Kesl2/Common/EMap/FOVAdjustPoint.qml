import QtQuick 2.15
import "."

// A handle of a field of view in edit mode, centred on (cx, cy) of its parent; dragging it reports
// where the pointer is, in the parent, and the shape decides what that sets.
Rectangle {
    id: root
    property real cx: 0
    property real cy: 0
    signal dragged(real px, real py)

    width: 10
    height: 10
    radius: 5
    x: cx - width / 2
    y: cy - height / 2
    color: "#ffffff"
    border.color: EMapStyle.globalColor
    border.width: 2

    MouseArea {
        anchors.fill: parent
        anchors.margins: -4
        preventStealing: true
        onPositionChanged: if (pressed) {
            var p = mapToItem(root.parent, mouse.x, mouse.y)
            root.dragged(p.x, p.y)
        }
    }
}
