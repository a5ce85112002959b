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
            PathPolyline {
                path: [Qt.point(0, sector.height / 2), Qt.point(root.distance, 1),
                       Qt.point(root.distance, sector.height - 1), Qt.point(0, sector.height / 2)]
            }
        }
    }

    // the handles at the ends of the far edge
    function makeHandles() {
        for (var side of [-1, 1]) {
            var handle = makePart("FOVAdjustPoint.qml", frame, { objectName: side < 0 ? "upperHandle" : "lowerHandle" })
            handle.cx = Qt.binding(function () { return root.distance })
            handle.cy = Qt.binding(side < 0 ? function () { return -root.halfSpan } : function () { return root.halfSpan })
            handle.dragged.connect(function (px, py) { root.setAngleFrom(py) })
        }
    }
}
