import QtQuick 2.15

// A link of the diagram: a bar of width 1 from p1 to p2, turned about p1.
Rectangle {
    property var p1: ({ x: 0, y: 0 })
    property var p2: ({ x: 0, y: 0 })
    readonly property real length: Math.sqrt((p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y))

    x: p1.x
    y: p1.y
    width: length
    height: 1
    color: "#5a5f64"
    antialiasing: true
    transformOrigin: Item.TopLeft
    rotation: Math.atan2(p2.y - p1.y, p2.x - p1.x) * 180 / Math.PI
}
