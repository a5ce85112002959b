import QtQuick 2.15
import QtQuick.Window 2.15
import "../../../../../../Common/InputBox"
import "../../../../../../Common/Image"
import "../../../../../../Common/Topology/LogicalTree/ModelUtil.js" as ModelUtil
import "../../../../../../js/IODeviceTreeUtil.js" as IODeviceTreeUtil
import "../DeviceGroup/LogicalTree"

// The "DI/DO" section of the live side panel: the inputs and outputs under their devices, with a
// filter box. The top-level rows open at start, the devices holding inputs or outputs stay closed.
FocusScope {
    id: root

    property var topologyMgtPlugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    readonly property alias tree: tree
    readonly property QtObject modelOwner: QtObject {}

    // Finds the device (relay path + "/" + device id, or the device id alone; exact case), opens
    // the tree to it, scrolls to it, selects it and clicks it.
    function selectExtDevNode(deviceId, relayPath) {
        var nodeID = relayPath ? String(relayPath) + "/" + String(deviceId) : String(deviceId)
        var idx = ModelUtil.indexFromCameraNodeID(tree.model, nodeID)
        if (!idx || !idx.valid)
            return false
        tree.expandAndSelect(idx)
        tree.rowClicked(idx)
        return true
    }

    onActiveFocusChanged: if (activeFocus) filterBox.forceActiveFocus()

    FilterInputBox {
        id: filterBox
        objectName: "ioDeviceFilter"
        x: 30
        y: 45
        width: Math.min(300, root.width - 60)
        height: 36
        hintText: qsTr("Search devices")
        onTextChanged: {
            if (tree.model && typeof tree.model.setFilter === "function")
                IODeviceTreeUtil.setFilterAndNoResultImageStatus(tree, text, noResult)
        }
    }
    LiveLogicalTree {
        id: tree
        objectName: "ioDeviceTree"
        expandOnChange: false
        x: 30
        y: filterBox.y + filterBox.height + 30
        width: Math.max(0, root.width - 30 - 11)
        height: Math.max(0, root.height - y - 20)
        rowHeight: Math.max(Math.round((root.Screen.height || 0) * 0.04), 40)
        model: root.topologyMgtPlugin ? root.topologyMgtPlugin.getLogicalTreeDioSortFilterModel(root.modelOwner) : null
        onModelChanged: Qt.callLater(core.fold)
        Component.onCompleted: Qt.callLater(core.fold)
    }
    ImageNotFound {
        id: noResult
        objectName: "ioDeviceNoResult"
        parent: tree
        showPos: 0.1
    }
    QtObject {
        id: core
        function fold() {
            tree.expandRootItem()
            IODeviceTreeUtil.collapseAllDIDOParentNodes(tree)
        }
    }
}
