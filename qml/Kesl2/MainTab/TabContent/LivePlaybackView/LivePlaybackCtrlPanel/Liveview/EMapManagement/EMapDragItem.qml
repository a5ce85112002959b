import QtQuick 2.15
import "../../../../../../Common/Topology/LogicalTree"
import "../DeviceGroup/LogicalTree"

// The picture of maps dragged out of the e-map tree: the device tree's drag picture with the map's
// name and icon, carrying the logical-tree drag key so that the video panel takes it.
Loader {
    id: root

    property string name: ""
    property url imageSource: ""
    property int dragNum: 1
    property int maxCell: 1
    property bool dragActive: false

    width: 200
    height: 40
    active: true
    Drag.active: dragActive
    Drag.keys: [LogicalTreeDragAndDrop.key]
    Drag.supportedActions: Qt.CopyAction
    Drag.proposedAction: Qt.CopyAction
    Drag.hotSpot.x: width / 2
    Drag.hotSpot.y: height / 2

    // dropped, it fades out in 100 ms before its maker destroys it
    Behavior on opacity { NumberAnimation { duration: 100 } }

    sourceComponent: DragDeviceTarget {
        name: root.name
        imgSrc: root.imageSource
        dragNum: root.dragNum
        maxCell: root.maxCell
        add: true
        swap: false
    }
}
