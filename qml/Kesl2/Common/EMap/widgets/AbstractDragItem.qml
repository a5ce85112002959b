import QtQuick 2.15
import ".."
import "../FOVLib.js" as FOVLib

// What every map item shares: its anchor on the picture, selection, clicks, dragging in edit mode
// and the delete badge. A kind puts its look inside (the item takes the look's size) and, for a
// field of view, makes `flatItem` on the picture.
//
//   AbstractDragItem { Camera { ... } }   // placed by the canvas: foot (bottom middle) on the anchor
Item {
    id: root

    property Item flatMap: null
    property Item flatItem: null
    property int footHeight: 24
    property real originalX: 0
    property real originalY: 0
    property bool editMode: false
    property bool selected: false
    property Component template: null
    // A link waits this long before a click counts, so that a double click wins.
    property int clickDelay: 0
    // the fov_type values that give this kind a field of view
    property var fovTypes: []
    readonly property bool isDragging: mouse.drag.active
    readonly property alias containsMouse: mouse.containsMouse
    // the document record: {widgetType, props, originalX, originalY}
    property var widgetInfo: ({})
    default property alias content: body.data

    signal itemSelected(var item)
    signal itemUnselected(var item)
    signal itemClicked(var item)
    signal itemDoubleClicked(var item)
    signal clicked(var mouse)
    signal doubleClicked(var mouse)
    signal killSelf(var widget)
    signal pressed(var mouse)
    signal entered()
    signal exited()

    // the look is the first child; the kinds' other children (tips, connections) take no room
    width: body.children.length > 0 ? body.children[0].width : 0
    height: body.children.length > 0 ? body.children[0].height : 0
    z: selected ? 2 : 1

    onSelectedChanged: if (!selected) itemUnselected(root)

    function select() {
        selected = true
        itemSelected(root)
    }

    // The anchor again from where the foot now stands (after a drag).
    function updateOriginalCoord() {
        if (!flatMap || !parent)
            return
        var p = parent.mapToItem(flatMap.pictureLayer, x + width / 2, y + height)
        originalX = p.x
        originalY = p.y
        var info = widgetInfo
        info.originalX = p.x
        info.originalY = p.y
        widgetInfo = info
        if (typeof updateFlatItemCoord === "function")
            updateFlatItemCoord()
    }

    // The field of view of a camera or link, drawn on the picture at (x, y): the shape of the
    // record's fov_type, none for another type. In edit mode what the shape's handles set is kept
    // in the record.
    function createFlatItem(mapItem, x, y) {
        if (flatItem)
            flatItem.destroy()
        flatItem = null
        var props = widgetInfo.props || {}
        var shape = fovTypes.indexOf(props.fov_type) >= 0 ? FOVLib.shapeOf(props.fov_type) : null
        if (!shape || !mapItem)
            return null
        var component = Qt.createComponent("../" + shape.component)
        flatItem = component.createObject(mapItem, {
            x: x, y: y, editMode: editMode,
            distance: FOVLib.clampDistance(props.fov_type, props.fov_distance),
            angle: typeof props.fov_angle === "number" ? FOVLib.clampAngle(props.fov_angle) : 45,
            // only a sector points somewhere
            rotationAngle: props.fov_type === 1 && typeof props.fov_rotation === "number" ? props.fov_rotation : 0 })
        if (!flatItem)
            return null
        flatItem.edited.connect(function () {
            var info = root.widgetInfo
            info.props.fov_distance = root.flatItem.distance
            info.props.fov_angle = root.flatItem.angle
            info.props.fov_rotation = root.flatItem.rotationAngle
            root.widgetInfo = info
        })
        return flatItem
    }

    // Another fov_type: the old shape goes, the new one is made.
    function setFovType(type) {
        var info = widgetInfo
        info.props.fov_type = type
        widgetInfo = info
        if (flatItem)
            createFlatItem(flatItem.parent, originalX, originalY)
    }

    function updateFlatItemCoord() {
        if (!flatItem)
            return
        flatItem.x = originalX
        flatItem.y = originalY
    }

    onEditModeChanged: if (flatItem) flatItem.editMode = editMode

    function report() {
        select()
        itemClicked(root)
    }

    Item { id: body }

    Rectangle {
        objectName: "selectionFrame"
        width: root.width + 4
        height: root.height + 4
        x: -2
        y: -2
        visible: root.selected
        color: "transparent"
        border.color: EMapStyle.globalColor
        border.width: 2
        radius: 3
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        drag.target: root.editMode ? root : null
        drag.threshold: 2
        // the item stays under the pointer, threshold included
        drag.smoothed: false
        onEntered: root.entered()
        onExited: root.exited()
        onPressed: root.pressed(mouse)
        onReleased: if (drag.active) root.updateOriginalCoord()
        // the field of view follows the foot while dragging
        onPositionChanged: if (drag.active && root.flatItem) {
            var p = root.parent.mapToItem(root.flatMap.pictureLayer, root.x + root.width / 2, root.y + root.height)
            root.flatItem.x = p.x
            root.flatItem.y = p.y
        }
        onClicked: {
            root.clicked(mouse)
            if (root.clickDelay > 0)
                clickTimer.restart()
            else
                root.report()
        }
        onDoubleClicked: {
            clickTimer.stop()
            root.doubleClicked(mouse)
            root.itemDoubleClicked(root)
        }
    }

    Timer {
        id: clickTimer
        interval: root.clickDelay
        onTriggered: root.report()
    }

    // Edit mode: the badge that removes the item (made only in edit mode: a map holds many items).
    Loader {
        x: root.width - 8
        y: -8
        z: 3
        active: root.editMode
        sourceComponent: Rectangle {
            objectName: "deleteBadge"
            width: 16
            height: 16
            radius: 8
            color: "#e5484d"
            visible: mouse.containsMouse || badgeArea.containsMouse
            Text {
                anchors.centerIn: parent
                text: "\u00d7"
                color: "white"
                font.pixelSize: 14
            }
            MouseArea {
                id: badgeArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.killSelf(root)
            }
        }
    }
}
