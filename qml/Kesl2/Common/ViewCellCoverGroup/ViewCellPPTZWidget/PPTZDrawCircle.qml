import QtQuick 2.15

// A circle drawn by dragging: the press sets the centre, the drag the radius (the smaller of the
// pointer's horizontal and vertical distances from the centre). A release after a drag reports it.
Item {
    id: root
    objectName: "pptzDrawCircle"

    property point center: Qt.point(0, 0)
    property int radius: 0

    signal completed(point center, int radius)

    MouseArea {
        anchors.fill: parent
        onPressed: {
            root.center = Qt.point(mouse.x, mouse.y)
            root.radius = 0
        }
        onPositionChanged: root.radius = Math.round(Math.min(Math.abs(mouse.x - root.center.x),
                                                             Math.abs(mouse.y - root.center.y)))
        onReleased: if (root.radius > 0) root.completed(root.center, root.radius)
    }

    Rectangle {
        objectName: "pptzCircle"
        visible: root.radius > 0
        x: root.center.x - root.radius
        y: root.center.y - root.radius
        width: root.radius * 2
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: "#44a8f6"
    }
}
