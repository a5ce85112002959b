import QtQuick 2.15

// A rectangle drawn by dragging from one corner to the other; each press starts a new one. A
// release after a drag reports it.
Item {
    id: root
    objectName: "pptzDrawRectangle"

    property point first: Qt.point(0, 0)
    property point second: Qt.point(0, 0)
    readonly property rect rectangle: Qt.rect(Math.min(first.x, second.x), Math.min(first.y, second.y),
                                              Math.abs(second.x - first.x), Math.abs(second.y - first.y))

    signal completed(rect rectangle)

    MouseArea {
        anchors.fill: parent
        onPressed: {
            root.first = Qt.point(mouse.x, mouse.y)
            root.second = root.first
        }
        onPositionChanged: root.second = Qt.point(mouse.x, mouse.y)
        onReleased: {
            if (root.rectangle.width > 0 || root.rectangle.height > 0)
                root.completed(root.rectangle)
        }
    }

    Rectangle {
        objectName: "pptzRectangle"
        visible: root.rectangle.width > 0 || root.rectangle.height > 0
        x: root.rectangle.x
        y: root.rectangle.y
        width: root.rectangle.width
        height: root.rectangle.height
        color: "transparent"
        border.width: 2
        border.color: "#44a8f6"
    }
}
