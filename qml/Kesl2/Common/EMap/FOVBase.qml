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

    // The handles and the dial exist in edit mode only, made on entering it and gone on leaving it:
    // a map holds many fields of view, and each object costs its making.
    property var editParts: []
    onEditModeChanged: updateEditParts()
    Component.onCompleted: updateEditParts()

    // A part of edit mode, made from a document beside this one into `parent`.
    function makePart(file, parent, props) {
        var part = Qt.createComponent(file).createObject(parent, props)
        if (part)
            editParts.push(part)
        return part
    }

    // The handles a shape adds to the far-edge handle and the dial (none here).
    function makeHandles() {}

    function updateEditParts() {
        if (editMode === (editParts.length > 0))
            return
        for (var i = 0; i < editParts.length; ++i)
            editParts[i].destroy()
        editParts = []
        if (!editMode)
            return
        var far = makePart("FOVAdjustPoint.qml", frame, { objectName: "distanceHandle", z: 2, cy: 0 })
        far.cx = Qt.binding(function () { return root.distance })
        far.dragged.connect(function (px, py) {
            root.distance = FOVLib.clampDistance(root.fovType, px)
            root.edited()
        })
        if (rotatable) {
            var dial = makePart("Rotator.qml", root, { objectName: "rotator" })
            dial.x = -dial.radius
            dial.y = -dial.radius
            dial.rotationAngle = Qt.binding(function () { return root.rotationAngle })
            dial.turned.connect(function (angle) {
                root.rotationAngle = angle
                root.edited()
            })
        }
        makeHandles()
    }
}
