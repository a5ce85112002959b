import QtQuick 2.15
import "../../KorvQuick/KvTreeView"
import "../../Common"
import "../../Common/Loading"
import "../../Common/Topology"
import "../../Common/TreeView/SelectionTree"
import "../../fonts"
import "."

// One node of a settings page's device tree: a hover cover, a check mark on selected rows (when
// the page asks for it), the node's icon or a busy mark while the page works on it, the failover
// mark, the name and a rename box shown in its place. The row's value is the node's record.
BaseTreeNode2 {
    id: root

    property int indentation: 30
    property int scrollbarSize: 19
    property int showTipInterval: 1000
    property string filterString: view ? view.filterString : ""
    property var nonEditableNodeType: view ? view.nonEditableNodeType : []
    property bool canRename: true
    property bool checkBoxVisible: false
    // the type of the station rows (the GPS tree numbers its types otherwise)
    property int stationType: TopologyNodeType.station
    // the icon of a node the page is not working on
    property string noStatusIcon: connected ? "../../img/icon_global_camera.svg"
                                            : "../../img/icon_global_camera_Disconnected.svg"

    readonly property var dataMap: rowStyleData && rowStyleData.value && typeof rowStyleData.value === "object"
                                   ? rowStyleData.value : ({})
    readonly property string cameraName: core.text(dataMap.nameRole)
    readonly property bool isSelected: !!rowStyleData && rowStyleData.selected === true
    readonly property bool isExpanded: !!rowStyleData && rowStyleData.isExpanded === true
    readonly property bool hasChildren: !!rowStyleData && rowStyleData.hasChildren === true
    readonly property bool connected: dataMap.connectedRole === true
    readonly property int nodeType: core.number(dataMap.nodeTypeRole)
    readonly property var nodeId: dataMap.idRole !== undefined && dataMap.idRole !== null ? dataMap.idRole : -1
    readonly property string relayPath: core.text(dataMap.relayPathRole)
    readonly property int processingStatus: core.number(dataMap.processingStatusRole)
    readonly property bool redundantServer: dataMap.redundantServerRole === true
    readonly property bool takenOver: dataMap.takenOverRole === true
    readonly property bool isStation: nodeType === stationType
    readonly property bool editable: (nonEditableNodeType || []).indexOf(nodeType) < 0
    readonly property bool hoveredCoverVisible: area.containsMouse
    readonly property bool loadingIconVisible: !isStation && processingStatus === ProcessingStatus.loading
    readonly property string iconSource: {
        if (isStation) {
            if (redundantServer)
                return connected ? "../../img/icon_global_Station_redundant.svg"
                                 : "../../img/icon_global_Station_redundant_Disconnected_dark.svg"
            return connected ? "../../img/icon_global_Station.svg" : "../../img/icon_global_Station_Disconnected_dark.svg"
        }
        switch (processingStatus) {
        case ProcessingStatus.loading:
            return ""
        case ProcessingStatus.success:
            return "../../img/icon_global_done.svg"
        case ProcessingStatus.failed:
            return "../../img/icon_global_warning.svg"
        }
        return noStatusIcon
    }
    readonly property alias renameBox: renameBox

    signal rename(var id, string newName)
    signal openRightClickMenu(var posInView, var renameFunc)
    signal showTip(var posInView, var id)
    signal hideTip()

    // Opens the rename box on the node when its type and the page allow renaming.
    function openRenameBox() {
        if (!editable || !canRename)
            return false
        renameInput.text = cameraName
        renameBox.visible = true
        renameInput.forceActiveFocus()
        renameInput.selectAll()
        return true
    }
    function closeRenameBox() {
        core.finishing = true
        renameBox.visible = false
        core.finishing = false
        core.focusTree()
    }

    height: _GProperty_.kvTreeView.rowHeight

    onRename: if (view) view.rename(nodeType, id, newName)
    onOpenRightClickMenu: if (view) view.openRightClickMenu(nodeType, posInView, renameFunc, nodeId)
    onShowTip: if (view) view.showTip(nodeType, posInView, id)
    onHideTip: if (view) view.hideTip()

    QtObject {
        id: core
        property bool finishing: false

        // Back to the tree (the box keeps no focus of its own within it).
        function focusTree() {
            renameInput.focus = false
            if (root.view)
                root.view.forceActiveFocus()
        }
        function text(v) { return v === undefined || v === null ? "" : String(v) }
        function number(v) { return v === undefined || v === null || v === "" ? -1 : Number(v) }
        // Leaving the box renames when the text changed and is not empty.
        function commit() {
            if (finishing || !renameBox.visible)
                return
            var name = renameInput.text
            finishing = true
            renameBox.visible = false
            finishing = false
            if (name !== "" && name !== root.cameraName)
                root.rename(root.nodeId, name)
        }
    }

    // Hover, the tip after a rest and the right button; left presses go on to the tree.
    MouseArea {
        id: area
        objectName: "deviceRowMouse"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onEntered: tipTimer.restart()
        onPositionChanged: if (tipTimer.running) tipTimer.restart()
        onExited: {
            tipTimer.stop()
            root.hideTip()
        }
        onWheel: {
            tipTimer.stop()
            root.hideTip()
            wheel.accepted = false
        }
        onPressed: {
            if (mouse.button !== Qt.RightButton) {
                mouse.accepted = false
                return
            }
            tipTimer.stop()
            root.hideTip()
            if (!root.editable)
                return
            if (!root.isSelected && root.view)
                root.view.selectNode(root.nodeId)
            root.openRightClickMenu(mapToItem(root.view, mouse.x, mouse.y), root.openRenameBox)
        }

        Timer {
            id: tipTimer
            interval: root.showTipInterval
            onTriggered: {
                if (area.containsMouse)
                    root.showTip(area.mapToItem(root.view, area.mouseX, area.mouseY), root.nodeId)
            }
        }
    }

    Rectangle {
        objectName: "deviceRowHoverCover"
        anchors.fill: parent
        color: "#ffffff"
        opacity: 0.08
        visible: root.hoveredCoverVisible
    }
    Image {
        id: checkMark
        objectName: "deviceRowCheckMark"
        x: 2
        width: 16
        height: 16
        anchors.verticalCenter: parent.verticalCenter
        sourceSize: Qt.size(16, 16)
        source: "../../img/icon_global_checked.svg"
        visible: root.checkBoxVisible && root.isSelected
    }
    Item {
        id: iconBox
        x: root.checkBoxVisible ? checkMark.x + checkMark.width + 4 : 2
        width: 24
        height: parent.height
        Image {
            objectName: "deviceRowIcon"
            width: 24
            height: 24
            anchors.centerIn: parent
            sourceSize: Qt.size(24, 24)
            source: root.iconSource
            visible: !root.loadingIconVisible && source != ""
        }
        LoadingSmall {
            objectName: "deviceRowBusy"
            anchors.centerIn: parent
            visible: root.loadingIconVisible
        }
    }
    FailoverIconTip {
        id: failover
        objectName: "deviceRowFailover"
        x: iconBox.x + iconBox.width + 4
        anchors.verticalCenter: parent.verticalCenter
        width: takeover ? implicitWidth : 0
        takeover: root.takenOver
        isStation: root.isStation
        cameraType: dataMap.camTypeRole !== undefined ? Number(dataMap.camTypeRole) : 0
    }
    SelectionRowName {
        id: nameText
        objectName: "deviceRowName"
        x: failover.x + failover.width + 4
        filterString: root.filterString
        text: root.cameraName
        visible: !renameBox.visible
    }
    Rectangle {
        id: renameBox
        objectName: "deviceRowRenameBox"
        x: nameText.x
        width: Math.max(60, root.width - x - 4)
        height: parent.height - 6
        anchors.verticalCenter: parent.verticalCenter
        visible: false
        color: "#ffffff"
        border.color: "#44a8f6"
        border.width: 1
        TextInput {
            id: renameInput
            objectName: "deviceRowRenameInput"
            x: 4
            width: parent.width - 8
            anchors.verticalCenter: parent.verticalCenter
            color: "#1b1b1b"
            selectByMouse: true
            clip: true
            font.family: RobotoRegular.name
            font.pixelSize: 14
            Keys.onEscapePressed: root.closeRenameBox()
            // Enter ends the renaming as losing the focus does, and hands the focus back to the tree
            Keys.onReturnPressed: {
                core.commit()
                core.focusTree()
            }
            Keys.onEnterPressed: {
                core.commit()
                core.focusTree()
            }
            onActiveFocusChanged: if (!activeFocus) core.commit()
        }
    }
}
