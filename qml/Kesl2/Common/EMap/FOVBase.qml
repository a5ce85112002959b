import QtQuick 2.15
import Kesl2.Items 1.0
import "."
import "FOVLib.js" as FOVLib

// What the field-of-view shapes share: the item sits on the camera point (it has no size) in the
// map's FieldOfViewLayer, which draws the shape of its `fovType` (turned by `rotationAngle`,
// clockwise, 0 pointing right) together with every other field of view of the map and reports a
// press inside it by clickInsideFOV(). In edit mode the far-edge handle sets the distance (never
// under the type's minimum) and, where `rotatable`, the dial turns it; the handles sit in `frame`,
// which turns with the shape. Every change the handles make is announced by edited().
FieldOfView {
    id: root
    distance: FOVLib.shapeOf(fovType).defaultDistance
    property bool editMode: false
    property bool rotatable: false
    readonly property alias frame: frame

    signal edited()

    Item {
        id: frame
        rotation: root.rotationAngle
        transformOrigin: Item.TopLeft
    }

    // The handles and the dial exist in edit mode only, made on entering it and gone on leaving it:
    // a map holds many fields of view, and each object costs its making.
    // (null until edit mode: an empty list here would be a binding of each field of view)
    property var editParts: null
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
        var made = editParts !== null && editParts.length > 0
        if (editMode === made)
            return
        for (var i = 0; made && i < editParts.length; ++i)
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
