import QtQuick 2.15
import "."
import "FOVLib.js" as FOVLib

// What the field-of-view shapes share: the item sits on the camera point (it has no size), the
// shape is drawn in `frame`, turned by `rotationAngle` (clockwise, 0 pointing right), a press
// inside the shape reports clickInsideFOV(), and in edit mode the far-edge handle sets the
// distance (never under the type's minimum) and, where `rotatable`, the dial turns it. Every
// change the handles make is announced by edited().
Item {
    id: root
    property int fovType: 1
    property real distance: FOVLib.shapeOf(fovType).defaultDistance
    property real angle: 70
    property real rotationAngle: 0
    property bool editMode: false
    property bool rotatable: false
    readonly property real senseRange: 2 * distance
    readonly property alias frame: frame
    default property alias content: frame.data

    signal clickInsideFOV()
    signal edited()

    // Whether (x, y) of the frame is inside the shape; each shape says.
    function inside(x, y) { return false }

    Item {
        id: frame
        rotation: root.rotationAngle
        transformOrigin: Item.TopLeft

        MouseArea {
            x: -root.distance
            y: -root.distance
            width: 2 * root.distance
            height: 2 * root.distance
            onPressed: {
                if (root.inside(mouse.x + x, mouse.y + y))
                    root.clickInsideFOV()
                else
                    mouse.accepted = false
            }
        }
    }

    // the handles and the dial exist in edit mode only: a map holds many fields of view
    Loader {
        parent: frame
        z: 2
        active: root.editMode
        sourceComponent: FOVAdjustPoint {
            objectName: "distanceHandle"
            cx: root.distance
            cy: 0
            onDragged: {
                root.distance = FOVLib.clampDistance(root.fovType, px)
                root.edited()
            }
        }
    }

    Loader {
        active: root.editMode && root.rotatable
        sourceComponent: Rotator {
            objectName: "rotator"
            x: -radius
            y: -radius
            rotationAngle: root.rotationAngle
            onTurned: {
                root.rotationAngle = rotationAngle
                root.edited()
            }
        }
    }
}
