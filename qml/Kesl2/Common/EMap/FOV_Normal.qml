import QtQuick 2.15
import QtQuick.Shapes 1.15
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

    // A shape rather than a painted canvas: its triangles share one vertex-coloured material with
    // every other field of view, so a map of many sectors draws in a few batches instead of one
    // texture each, and nothing is painted when it is made.
    Shape {
        id: sector
        objectName: "fovShape"
        x: 0
        y: -root.halfSpan - 1
        width: root.distance + 1
        height: 2 * root.halfSpan + 2
        ShapePath {
            fillColor: EMapStyle.fovFill
            strokeColor: EMapStyle.globalColor
            strokeWidth: 1
            startX: 0
            startY: sector.height / 2
            PathLine { x: root.distance; y: 1 }
            PathLine { x: root.distance; y: sector.height - 1 }
            PathLine { x: 0; y: sector.height / 2 }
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
