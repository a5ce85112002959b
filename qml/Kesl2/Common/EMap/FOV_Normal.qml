import QtQuick 2.15
import "."
import "FOVLib.js" as FOVLib

// A camera's sector: a triangle from the camera point to a far edge `distance` away spanning
// `angle` (10 to 175 degrees), turned by `rotationAngle`. In edit mode the handles at the ends of
// the far edge set the angle and the dial turns it.
FOVBase {
    id: root
    fovType: 1
    rotatable: true
    readonly property real halfSpan: FOVLib.halfSpan(distance, angle)

    function inside(x, y) { return FOVLib.insideSector(x, y, distance, angle) }
    function setAngleFrom(py) {
        angle = FOVLib.angleFromHandle(py, distance)
        edited()
    }

    Canvas {
        id: sector
        objectName: "fovShape"
        x: 0
        y: -root.halfSpan - 1
        width: root.distance + 1
        height: 2 * root.halfSpan + 2
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.beginPath()
            ctx.moveTo(0, height / 2)
            ctx.lineTo(root.distance, 1)
            ctx.lineTo(root.distance, height - 1)
            ctx.closePath()
            ctx.fillStyle = EMapStyle.fovFill
            ctx.fill()
            ctx.lineWidth = 1
            ctx.strokeStyle = EMapStyle.globalColor
            ctx.stroke()
        }
    }

    Loader {
        active: root.editMode
        sourceComponent: Item {
            FOVAdjustPoint {
                objectName: "upperHandle"
                cx: root.distance
                cy: -root.halfSpan
                onDragged: root.setAngleFrom(py)
            }
            FOVAdjustPoint {
                objectName: "lowerHandle"
                cx: root.distance
                cy: root.halfSpan
                onDragged: root.setAngleFrom(py)
            }
        }
    }
}
