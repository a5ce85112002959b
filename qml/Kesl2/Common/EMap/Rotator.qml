import QtQuick 2.15
import "."
import "FOVLib.js" as FOVLib

// The rotation dial of a field of view in edit mode: a ring around the camera point (the item's
// middle) with a knob where the shape points. Pressing or dragging on it turns the shape towards
// the pointer.
Item {
    id: root
    property real radius: 60
    property real rotationAngle: 0
    signal turned(real rotationAngle)

    width: 2 * radius
    height: 2 * radius

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.color: EMapStyle.globalColor
        border.width: 2
    }
    Rectangle {
        objectName: "rotatorKnob"
        width: 12
        height: 12
        radius: 6
        color: EMapStyle.globalColor
        x: root.radius + root.radius * Math.cos(root.rotationAngle * Math.PI / 180) - width / 2
        y: root.radius + root.radius * Math.sin(root.rotationAngle * Math.PI / 180) - height / 2
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        function turn(mouse) { root.turned(FOVLib.rotationFromDial(mouse.x - root.radius, root.radius - mouse.y)) }
        onPressed: turn(mouse)
        onPositionChanged: if (pressed) turn(mouse)
    }
}
