import QtQuick 2.15
import "."

// A camera that sees all round: a circle of radius `distance`.
FOVBase {
    id: root
    fovType: 2

    function inside(x, y) { return x * x + y * y <= distance * distance }

    Rectangle {
        objectName: "fovShape"
        x: -root.distance
        y: -root.distance
        width: 2 * root.distance
        height: width
        radius: root.distance
        color: EMapStyle.fovFill
        border.color: EMapStyle.globalColor
        border.width: 1
    }
}
