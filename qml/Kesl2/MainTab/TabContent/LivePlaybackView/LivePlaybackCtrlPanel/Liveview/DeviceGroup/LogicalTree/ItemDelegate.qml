import QtQuick 2.15
import QtQuick.Window 2.15
import "../../../../../../../KorvQuick/KvTreeView"
import "../../../../../../../Common/Topology"
import "../../../../../../../Common/Topology/LogicalTree"
import "../../../../../../../Common/Button"
import "../../../../../../../fonts"
import "../../../../../../../js/TreeViewCtrl.js" as TreeViewCtrl
import "../../../../../../../Common/Topology/LogicalTree/ModelUtil.js" as ModelUtil
import "."

// One row of the live device tree: the joystick key, the icon (or the input/output button), the
// recording mark and the name, drawn in the medium font while it holds the tree's filter text.
// The row takes the pointer itself: a click expands or collapses and selects, a double click on a
// camera plays it, a right click on a folder opens the menu, and pressing and moving drags the row
// (its camera or the cameras under it) onto the video panel.
BaseTreeNode2 {
    id: root

    StyleDataControl { id: sd; styleDataSource: root.rowStyleData }

    readonly property string nodeID: sd.nodeID
    readonly property string nodeName: sd.nodeName
    readonly property int joystickKey: sd.joystickKey
    readonly property bool isRecording: sd.isRecording
    readonly property bool connected: sd.connected
    readonly property bool isExpanded: !!rowStyleData && rowStyleData.isExpanded === true
    readonly property int depth: rowStyleData && rowStyleData.depth !== undefined ? rowStyleData.depth : 0
    readonly property var treeID: sd.idRole
    readonly property var nodeType: value("nodeTypeRole")
    readonly property bool isDI: sd.typeRole === LogicalTreeTypes.digitalInput
    readonly property bool isDO: sd.typeRole === LogicalTreeTypes.digitalOutput
    readonly property bool isFolder: sd.typeRole === LogicalTreeTypes.folder
    readonly property bool isCamera: sd.typeRole === LogicalTreeTypes.camera
    readonly property bool isRoot: !!view && depth === 0 && nodeType === TopologyNodeType.station
                                   && value("parentStationIDRole") === ""
    readonly property var disconnectedStations: isRoot && view ? view.disconnectedStationNames : []
    readonly property bool nameMatches: !!view && view.filterText !== ""
                                        && nodeName.toLowerCase().indexOf(view.filterText.toLowerCase()) >= 0
    readonly property bool outputFailed: !!view && isDO && view.failedOutputs.indexOf(String(treeID)) >= 0
    readonly property string iconSource: {
        var img = _GProperty_.treeNodeImg
        if (isFolder)
            return isExpanded ? img.folder_exp : img.folder
        if (nodeType === TopologyNodeType.removedCamera || nodeType === TopologyNodeType.localDBCamera)
            return img.cameraPlay
        if (isCamera) {
            if (sd.camTypeRole === CameraTypeEnum.externalDevice)
                return connected ? "../../../../../../../img/icon_global_iobox.svg"
                                 : "../../../../../../../img/icon_global_iobox_dc.svg"
            var camType = sd.camTypeRole === CameraTypeEnum.multiAngle ? CameraTypeEnum.box : sd.camTypeRole
            var icon = TreeViewCtrl.getCameraIcon(camType, connected)
            if (icon)
                return icon
        }
        return "../../../../../../../img/icon_global_camera_Disconnected_dark.svg"
    }

    signal openRightClickMenu(var pos, string treeID)
    signal expandAndSelect(var pos, string treeID)
    signal playCamera(string cameraID)
    signal playToReplaceCamera(var camIDList)
    signal dragStarted()
    signal dragFinished()
    signal setDO(var idRole, var doIdx, bool rising)
    signal showTip(var posInView, string id)
    signal hideTip()

    height: 40

    onOpenRightClickMenu: if (view) view.openRightClickMenu(pos, treeID)
    onExpandAndSelect: if (view) view.rowClicked(rowStyleData.index)
    onPlayCamera: if (view) view.playCamera(cameraID)
    onPlayToReplaceCamera: if (view) view.playToReplaceCamera(camIDList)
    onDragStarted: if (view) view.dragStarted()
    onDragFinished: if (view) view.dragFinished()
    onSetDO: if (view) view.switchOutput(rowStyleData.index, rising)
    onShowTip: if (view) view.showTip(posInView, id)
    onHideTip: if (view) view.hideTip()

    Text {
        id: joystick
        objectName: "liveRowJoystickKey"
        x: 0
        width: visible ? implicitWidth + 6 : 0
        anchors.verticalCenter: parent.verticalCenter
        visible: !!root.view && root.view.showJoystickNumbers && root.joystickKey !== -1
        text: String(root.joystickKey)
        color: "#f5b800"
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
    Image {
        id: icon
        objectName: "liveRowIcon"
        x: joystick.width
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        anchors.verticalCenter: parent.verticalCenter
        visible: !(root.isDI || root.isDO)
        source: visible ? root.iconSource : ""
        Image {
            objectName: "liveRowRecording"
            width: 10
            height: 10
            sourceSize: Qt.size(10, 10)
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: root.isCamera && root.connected && root.isRecording
            source: visible ? "../../../../../../../img/viewcell/recording.svg" : ""
        }
    }
    DIDOButton {
        id: didoButton
        objectName: "liveRowDiDoButton"
        x: joystick.width + 2
        anchors.verticalCenter: parent.verticalCenter
        isDINode: root.isDI
        isDONode: root.isDO
        isDigitalTrigger: sd.didoValueRole === LogicalTreeDiDoValues.rising
        onClicked: {
            if (root.isDO)
                root.setDO(root.treeID, root.value("didoIndexRole"), !isDigitalTrigger)
        }
    }
    Text {
        id: label
        objectName: "liveRowName"
        x: icon.x + 24 + 8
        width: Math.max(0, root.width - x - (warning.visible ? warning.width + 8 : 4))
        anchors.verticalCenter: parent.verticalCenter
        text: root.nodeName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: root.nameMatches ? RobotoMedium.name : RobotoRegular.name
        font.weight: root.nameMatches ? Font.Medium : Font.Normal
        font.pixelSize: 14
    }
    Image {
        id: warning
        objectName: "liveRowStationWarning"
        width: 20
        height: 20
        sourceSize: Qt.size(20, 20)
        x: Math.min(label.x + label.implicitWidth + 8, root.width - width - 4)
        anchors.verticalCenter: parent.verticalCenter
        visible: root.disconnectedStations.length > 0
        source: visible ? "../../../../../../../img/icon_global_warning.svg" : ""
    }
    Rectangle {
        objectName: "liveRowOutputFailed"
        visible: root.outputFailed
        x: 0
        width: failedText.implicitWidth + 12
        height: 22
        radius: 2
        anchors.verticalCenter: parent.verticalCenter
        z: 2
        color: "#e5484d"
        Text {
            id: failedText
            anchors.centerIn: parent
            text: qsTr("Failed to apply")
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }

    MouseArea {
        id: area
        objectName: "liveRowMouseArea"
        anchors.fill: parent
        z: -1
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton

        property point pressPos: Qt.point(0, 0)
        property bool pressedLeft: false
        property var dragItem: null
        property var dragIds: []

        function overWarning() {
            return warning.visible && mouseX >= warning.x && mouseX < warning.x + warning.width
        }
        function restartTip() {
            if (root.view)
                root.view.hideTip()
            tipTimer.restart()
        }

        onEntered: tipTimer.restart()
        onPositionChanged: {
            // the tip follows a rest of the pointer: a move hides it and starts the wait again
            if (!pressedLeft) {
                restartTip()
                return
            }
            if (!dragItem && (Math.abs(mouse.x - pressPos.x) >= 5 || Math.abs(mouse.y - pressPos.y) >= 5))
                startDrag()
            if (dragItem)
                moveDrag()
        }
        onExited: {
            tipTimer.stop()
            root.hideTip()
        }
        onPressed: {
            tipTimer.stop()
            root.hideTip()
            if (mouse.button !== Qt.LeftButton)
                return
            pressedLeft = true
            pressPos = Qt.point(mouse.x, mouse.y)
        }
        onReleased: {
            pressedLeft = false
            if (dragItem)
                finishDrag()
        }
        onCanceled: {
            pressedLeft = false
            if (dragItem)
                finishDrag()
        }
        onClicked: {
            if (mouse.button === Qt.RightButton) {
                if (root.isFolder)
                    root.openRightClickMenu(mapToItem(null, mouse.x, mouse.y), String(root.treeID))
                return
            }
            if (dragItem)
                return
            root.expandAndSelect(Qt.point(mouse.x, mouse.y), String(root.treeID))
        }
        onDoubleClicked: {
            if (mouse.button === Qt.LeftButton && root.isCamera)
                root.playCamera(root.nodeID)
        }

        function host() {
            return root.Window.contentItem ? root.Window.contentItem : root.view
        }
        function startDrag() {
            var model = root.view.model
            var index = root.rowStyleData.index
            dragIds = root.isCamera ? [root.nodeID] : ModelUtil.getChildrenCameraID(model, index)
            dragItem = dragComponent.createObject(host(), {
                name: root.nodeName, imgSrc: root.iconSource, dragNum: Math.max(dragIds.length, 1),
                objectName: "liveTreeDragItem", z: 1000
            })
            if (!dragItem)
                return
            root.dragStarted()
            dragItem.Drag.active = true
        }
        function moveDrag() {
            var p = mapToItem(dragItem.parent, mouseX, mouseY)
            dragItem.x = Math.round(p.x - dragItem.width / 2)
            dragItem.y = Math.round(p.y - dragItem.height / 2)
            updateBadge()
        }
        // The layout panel under the pointer tells whether the cell holds a camera already
        function updateBadge() {
            if (!dragItem)
                return
            var target = dragItem.Drag.target
            var panel = target ? target.parent : null
            if (panel && typeof panel.getHoverIdx === "function") {
                var idx = panel.getHoverIdx(dragItem, Qt.point(dragItem.width / 2, dragItem.height / 2))
                var cell = idx >= 0 && typeof panel.getViewCellByIndex === "function" ? panel.getViewCellByIndex(idx) : null
                dragItem.swap = dragItem.dragNum === 1 && !!cell && !!cell.nodeID
                dragItem.add = idx >= 0 && !dragItem.swap
            } else {
                dragItem.add = false
                dragItem.swap = false
            }
        }
        function finishDrag() {
            var item = dragItem
            dragItem = null
            var action = item.Drag.drop()
            if (action !== Qt.IgnoreAction)
                root.playToReplaceCamera(dragIds)
            item.state = "fadeout"
            root.dragFinished()
        }

        Timer {
            id: tipTimer
            interval: root.view ? root.view.showTipInterval : 1000
            onTriggered: {
                if (!root.view || !area.containsMouse || area.pressed)
                    return
                var pos = area.mapToItem(root.view, area.mouseX, area.mouseY)
                if (area.overWarning())
                    root.view.showWarningTip(pos, root.disconnectedStations)
                else
                    root.showTip(pos, String(root.treeID))
            }
        }
    }

    Component {
        id: dragComponent
        DragDeviceTarget {
            Drag.keys: [LogicalTreeDragAndDrop.key]
            Drag.supportedActions: Qt.CopyAction
            Drag.proposedAction: Qt.CopyAction
            Drag.hotSpot.x: width / 2
            Drag.hotSpot.y: height / 2
            // the drop area under the picture is known once the drag's move reached it
            Drag.onTargetChanged: area.updateBadge()
        }
    }
}
