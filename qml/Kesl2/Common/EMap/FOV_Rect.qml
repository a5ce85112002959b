import QtQuick 2.15
import "."

// The sensing area of a link: a square `senseRange` wide around the link's point.
FOVBase {
    id: root
    fovType: 3

    function inside(x, y) { return Math.abs(x) <= distance && Math.abs(y) <= distance }

    Rectangle {
        objectName: "fovShape"
        x: -root.distance
        y: -root.distance
        width: root.senseRange
        height: width
        color: EMapStyle.fovFill
        border.color: EMapStyle.globalColor
        border.width: 1
    }
}
