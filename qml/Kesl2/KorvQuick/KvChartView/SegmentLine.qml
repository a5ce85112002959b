import QtQuick 2.15

// A straight line from `begin` to `end` (positions in the parent), `lineWidth` thick.
Rectangle {
    property point begin
    property point end
    property real lineWidth: 2

    x: begin.x
    y: begin.y - height / 2
    width: Math.sqrt((end.x - begin.x) * (end.x - begin.x) + (end.y - begin.y) * (end.y - begin.y))
    height: lineWidth
    radius: lineWidth / 2
    transformOrigin: Item.Left
    rotation: Math.atan2(end.y - begin.y, end.x - begin.x) * 180 / Math.PI
}
