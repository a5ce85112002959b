import QtQuick 2.15
import ".."
import "../FOVLib.js" as FOVLib

// What every map item shares: its anchor on the picture, its caption, selection, clicks, dragging
// in edit mode and the delete badge. A kind gives its marker (icon or input/output shape) as
// `marker`, a child it makes; the item is the caption over the marker, both centred, and takes
// their size. For a field of view the kind makes `flatItem` on the picture.
//
//   AbstractDragItem { caption: "Gate"; marker: icon; Image { id: icon; ... } }
//
// The canvas places it with its foot (the middle of its bottom edge) on its anchor.
//
// A map holds many items and each object costs its making: the item is its own mouse area (its
// pointer signals are the mouse area's), the caption and marker are its own children (no layout
// item between), and the parts needed only sometimes (the caption box, made once there is a
// caption; the selection frame, a link's click timer, the delete badge, a tip) are made on first
// use.
MouseArea {
    id: root

    // the map the item stands on, told of its clicks, selection, removal and size where the item
    // emits them (a map of a thousand items would otherwise connect six signals of each, or make a
    // handler for each: both cost its making as much again as a bare item)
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
    // (the drag is set up in edit mode only: outside it the item does not move)
    readonly property bool isDragging: editMode && drag.active
    // the document record: {widgetType, props, originalX, originalY}
    property var widgetInfo: ({})
    property string caption: ""
    // the icon or shape under the caption: a child of the kind, which centres it at captionHeight
    property Item marker: null
    property Item captionBox: null
    property Item selectionFrame: null
    property Item deleteBadge: null
    property QtObject clickTimer: null

    // (clicked, doubleClicked, pressed, entered, exited and containsMouse are the mouse area's)
    signal itemSelected(var item)
    signal itemUnselected(var item)
    signal itemClicked(var item)
    signal itemDoubleClicked(var item)
    signal killSelf(var widget)
    // a change of size, after which the canvas puts the foot back on the anchor
    signal resized(var item)

    // the caption over the marker, 2 pixels apart (an empty caption takes no room)
    readonly property real captionHeight: captionBox && captionBox.visible ? captionBox.height + 2 : 0
    width: Math.max(captionBox && captionBox.visible ? captionBox.width : 0, marker ? marker.width : 0)
    height: captionHeight + (marker ? marker.height : 0)
    z: selected ? 2 : 1
    hoverEnabled: true
    // set by the map once it has made the item (it places the item itself until then)
    property bool placedByMap: false
    // (the two handlers do the same: a function of the item would be made again for each item)
    onWidthChanged: {
        resized(root)
        if (flatMap && placedByMap)
            flatMap.itemResized(root)
    }
    onHeightChanged: {
        resized(root)
        if (flatMap && placedByMap)
            flatMap.itemResized(root)
    }
    // whoever asks for the item's removal (its delete badge or another) asks its map
    onKillSelf: if (flatMap) flatMap.clearWidget(widget)

    // A part of the item made when first needed, from a document beside this one.
    function make(file, props) {
        var url = Qt.resolvedUrl(file)
        var component = flatMap ? flatMap.componentOf(url) : Qt.createComponent(url)
        var made = component.createObject(root, props || {})
        if (!made && flatMap)
            flatMap.queries.error("AbstractDragItem: " + file + ": " + component.errorString())
        return made
    }

    onSelectedChanged: {
        if (selected && !selectionFrame)
            selectionFrame = make("SelectionFrame.qml")
        if (!selected) {
            itemUnselected(root)
            if (flatMap)
                flatMap.itemUnselected(root)
        }
    }
    Component.onCompleted: {
        makeCaptionBox()
        if (editMode)
            enterEditMode()
    }
    onCaptionChanged: makeCaptionBox()
    function makeCaptionBox() {
        if (captionBox || caption === "")
            return
        captionBox = make("Caption.qml")
        if (captionBox)
            captionBox.text = Qt.binding(function () { return root.caption })
    }

    function enterEditMode() {
        drag.target = root
        drag.threshold = 2
        // the item stays under the pointer, threshold included
        drag.smoothed = false
        if (!deleteBadge)
            deleteBadge = make("DeleteBadge.qml")
    }

    function select() {
        selected = true
        itemSelected(root)
        if (flatMap)
            flatMap.onItemSelected(root)
    }

    // The field of view of a camera or link, drawn on the picture at (x, y): the shape of the
    // record's fov_type, none for another type. In edit mode what the shape's handles set is kept
    // in the record.
    function createFlatItem(mapItem, x, y) {
        // a new shape keeps the old one's place in the map's layer
        var slot = flatItem ? flatItem.slot : -1
        dropFlatItem()
        var field = FOVLib.fieldOf(widgetInfo.widgetType, widgetInfo.props, x, y)
        if (!field || !mapItem)
            return null
        var file = Qt.resolvedUrl("../" + FOVLib.shapeOf(field.fovType).component)
        var component = flatMap ? flatMap.componentOf(file) : Qt.createComponent(file)
        flatItem = component.createObject(mapItem, {
            x: field.x, y: field.y, editMode: editMode,
            distance: field.distance, angle: field.angle, rotationAngle: field.rotationAngle, slot: slot })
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

    // The field of view goes at once: its deletion waits for the event loop, and until then the
    // map's layer would still draw it and give it its slot.
    function dropFlatItem() {
        if (!flatItem)
            return
        flatItem.slot = -1
        flatItem.culled = false
        flatItem.visible = false
        flatItem.destroy()
        flatItem = null
    }

    // Another fov_type: the old shape goes, the new one is made.
    function setFovType(type) {
        var info = widgetInfo
        info.props.fov_type = type
        widgetInfo = info
        if (flatItem)
            createFlatItem(flatItem.parent, originalX, originalY)
    }

    onEditModeChanged: {
        if (flatItem)
            flatItem.editMode = editMode
        if (editMode)
            enterEditMode()
        else if (drag.target)
            drag.target = null
    }

    function report() {
        select()
        itemClicked(root)
        if (flatMap)
            flatMap.itemClicked(root)
    }

    // the anchor again from where the foot now stands, the field of view on it
    onReleased: {
        if (!drag.active || !flatMap || !parent)
            return
        var p = parent.mapToItem(flatMap.pictureLayer, x + width / 2, y + height)
        originalX = p.x
        originalY = p.y
        var info = widgetInfo
        info.originalX = p.x
        info.originalY = p.y
        widgetInfo = info
        if (flatItem) {
            flatItem.x = originalX
            flatItem.y = originalY
        }
    }
    // the field of view follows the foot while dragging
    onPositionChanged: if (drag.active && flatItem) {
        var p = parent.mapToItem(flatMap.pictureLayer, x + width / 2, y + height)
        flatItem.x = p.x
        flatItem.y = p.y
    }
    onClicked: {
        if (clickDelay > 0) {
            if (!clickTimer) {
                clickTimer = make("ItemTimer.qml", { interval: clickDelay })
                clickTimer.triggered.connect(report)
            }
            clickTimer.restart()
        } else {
            report()
        }
    }
    onDoubleClicked: {
        if (clickTimer)
            clickTimer.stop()
        itemDoubleClicked(root)
        if (flatMap)
            flatMap.itemDoubleClicked(root)
    }
}
