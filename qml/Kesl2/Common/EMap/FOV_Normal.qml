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

    function setAngleFrom(py) {
        angle = FOVLib.angleFromHandle(py, distance)
        edited()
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
