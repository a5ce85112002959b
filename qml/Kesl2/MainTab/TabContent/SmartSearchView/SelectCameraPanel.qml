import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQml.Models 2.15
import "../../../Common/TreeView"
import "../../../Common/Tooltip"
import "../../../Common/Topology/LogicalTree"
import "../../../Common/Topology/LogicalTree/ModelUtil.js" as ModelUtil
import "."

// The camera tree of the smart search: one camera at a time. A click opens or closes the row and
// chooses it when it is a camera; the tree follows changes of the logical tree with its root
// collapsed while they happen.
Tree {
    id: root

    property var topologyMgtPlugin: typeof TopologyMgtPlugin === "undefined" ? null : TopologyMgtPlugin
    property var deviceManagerPlugin: null
    property string filterText: ""
    property var didoQryCtrl: null
    property bool showJoystickNumbers: false
    // the camera node id of the chosen camera; "" for none
    property string selectedCamera: ""
    property int showTipInterval: 1000

    signal itemSelected(var index)
    signal showTip(var posInView, var id)
    signal hideTip()

    function _valid(idx) { return idx !== undefined && idx !== null && idx.valid === true }
    function isCameraIndex(idx) {
        return _valid(idx) && model.data(idx, LogicalTreeRoles.typeRole) === LogicalTreeTypes.camera
    }
    // Opens or closes a row with children.
    function expandTreeIndex(idx) {
        if (!_valid(idx) || model.rowCount(idx) === 0)
            return
        if (isExpanded(idx))
            collapse(idx)
        else
            expandItem(idx)
    }
    function selectTreeIndex(idx) {
        if (!_valid(idx))
            return
        selection.setCurrentIndex(idx, ItemSelectionModel.ClearAndSelect)
        selectedCamera = String(model.data(idx, LogicalTreeRoles.cameraNodeIDRole))
        itemSelected(idx)
    }
    // Opens the rows above the index and chooses it.
    function expandAndSelect(index) {
        if (!_valid(index))
            return
        ModelUtil.getAllParentIndices(model, index).reverse().forEach(function (p) { expand(p) })
        _nudge()
        selectTreeIndex(index)
    }
    function expandAndSelectNode(nodeId) {
        if (!model)
            return false
        // a node id the tree does not hold finds nothing (and asks the model nothing more)
        if (!_valid(ModelUtil.indexFromCameraNodeID(model, nodeId)))
            return false
        var index = ModelUtil.indexFromID(model, ModelUtil.treeIdFromCameraNodeID(model, nodeId))
        if (!_valid(index))
            return false
        expandAndSelect(index)
        scrollToModelIndex(index)
        return true
    }

    selectionMode: SelectionMode.SingleSelection
    frameVisible: false
    style: TreeStyleDark {}
    rowDelegate: RowDelegate { height: 40 }
    itemDelegate: ItemDelegate { view: root }

    onClicked: {
        expandTreeIndex(index)
        if (isCameraIndex(index))
            selectTreeIndex(index)
        else
            _keepCameraSelected()
    }

    TableViewColumn { role: "dataRole" }

    // A row rested on for showTipInterval: its name beside the pointer.
    onShowTip: {
        var idx = ModelUtil.indexFromID(model, id)
        if (!_valid(idx))
            return
        rowTip.text = String(model.data(idx, LogicalTreeRoles.nameRole))
        rowTip.arrowDirection = rowTip.direct.up
        rowTip.arrowX = posInView.x
        rowTip.arrowY = posInView.y + 12
        rowTip.show()
    }
    onHideTip: rowTip.hide()

    Tooltip {
        id: rowTip
        objectName: "cameraRowTip"
        visible: false
        z: 1000
    }

    Connections {
        target: root.flickableItem
        function onContentYChanged() { root.hideTip() }
    }
    Connections {
        target: root.topologyMgtPlugin
        ignoreUnknownSignals: true
        function onBeginChangeLogicalTree() { root.collapseRootItem() }
        function onEndChangeLogicalTree() { root.expandRootItem() }
        function onStandardNodeInserted() { root._expandFirstRow() }
        function onLogicalTreeFolderInserted() { root._expandFirstRow() }
    }
    // A folder is opened, not chosen: the chosen camera stays the selection.
    function _keepCameraSelected() {
        var idx = selectedCamera === "" ? undefined : ModelUtil.indexFromCameraNodeID(model, selectedCamera)
        if (_valid(idx))
            selection.setCurrentIndex(idx, ItemSelectionModel.ClearAndSelect)
        else
            selection.clear()
    }
    function _expandFirstRow() {
        if (model && model.rowCount() > 0)
            expandItem(model.index(0, 0))
    }
}
