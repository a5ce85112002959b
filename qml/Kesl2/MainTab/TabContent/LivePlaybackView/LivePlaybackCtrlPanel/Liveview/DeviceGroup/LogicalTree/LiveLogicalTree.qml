import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQml.Models 2.15
import "../../../../../../../Common/TreeView"
import "../../../../../../../Common"
import "../../../../../../../Common/Topology/LogicalTree"
import "../../../../../../../js/Common.js" as Common
import "../../../../../../../js/DiDoQryCtrl.js" as DiDoQryCtrl
import "../../../../../../../js/DisconnectedSubstationNamesGetter.js" as DisconnectedStations
import "."

// The device tree of the live side panel (also the tree of the input/output section): one row
// per station folder, camera, input or output, single selection, dark look. Every top-level row is
// opened fully when the tree is made and after the plug-in changed the tree. Rows report through
// the tree's signals; an output switch that the device refused marks its row until it is switched
// again.
Tree {
    id: root

    property var topologyMgtPlugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    property var deviceManagerPlugin: typeof DeviceManagerPlugin !== "undefined" ? DeviceManagerPlugin : null
    property string filterText: ""
    property var didoQryCtrl: null
    property bool showJoystickNumbers: false
    property int showTipInterval: 1000
    property int rowHeight: 40
    // ids (idRole) of the outputs whose last switch failed
    property var failedOutputs: []
    property var disconnectedStationNames: []
    property bool tipShown: false
    // whether the tree opens every top-level row when it is made and when its model changes
    property bool expandOnChange: true

    signal openRightClickMenu(var pos, string treeID)
    signal playCamera(string cameraID)
    signal playToReplaceCamera(var camIDList)
    signal itemSelected(var index)
    signal dragStarted()
    signal dragFinished()
    signal showTip(var posInView, string id)
    signal showWarningTip(var posInView, var stationNames)
    signal hideTip()

    function _valid(index) { return index !== undefined && index !== null && index.valid === true }

    // Every top-level row, opened to the bottom.
    function expandRootItem() {
        if (!model)
            return
        for (var r = 0; r < model.rowCount(); ++r)
            expandAll(model.index(r, 0))
    }
    function collapseRootItem() {
        if (!model)
            return
        for (var r = 0; r < model.rowCount(); ++r)
            collapse(model.index(r, 0))
    }
    // Opens the parents of idx, selects it and scrolls to it.
    function expandAndSelect(idx) {
        if (!_valid(idx))
            return false
        var parents = []
        for (var p = idx.parent; _valid(p); p = p.parent)
            parents.unshift(p)
        parents.forEach(function (pi) { expand(pi) })
        selection.setCurrentIndex(idx, ItemSelectionModel.ClearAndSelect)
        scrollToModelIndex(idx)
        itemSelected(idx)
        return true
    }
    // A left click on a row: a row with children opens or closes; the row becomes the selection.
    function rowClicked(idx) {
        if (!_valid(idx))
            return
        if (model.rowCount(idx) > 0) {
            if (isExpanded(idx))
                collapse(idx)
            else
                expand(idx)
        }
        selection.setCurrentIndex(idx, ItemSelectionModel.ClearAndSelect)
        itemSelected(idx)
    }
    function refreshDisconnectedStations() {
        disconnectedStationNames = DisconnectedStations.getDisconnectedSubstationNames()
    }

    // The output of row idx goes to the level `rising`; its failure mark goes until the answer.
    function switchOutput(idx, rising) {
        if (!_valid(idx))
            return false
        var id = String(model.data(idx, LogicalTreeRoles.idRole))
        var target = core.outputOf(idx)
        core.mark(id, false)
        core.pending[target.key] = id
        if (!doControl.setDO(target.outputId, rising)) {
            delete core.pending[target.key]
            core.mark(id, true)
            return false
        }
        return true
    }

    selectionMode: SelectionMode.SingleSelection
    frameVisible: false
    style: TreeStyleDark { darkCollapseBranch: false }
    rowDelegate: RowDelegate { height: root.rowHeight }
    itemDelegate: ItemDelegate { view: root; height: root.rowHeight }

    TableViewColumn { role: "dataRole" }

    onShowTip: tipShown = true
    onShowWarningTip: tipShown = true
    onHideTip: tipShown = false
    onModelChanged: if (expandOnChange) Qt.callLater(expandRootItem)
    Component.onCompleted: {
        refreshDisconnectedStations()
        if (expandOnChange)
            Qt.callLater(expandRootItem)
    }

    QtObject {
        id: core

        property var pending: ({})

        function mark(id, failed) {
            var list = root.failedOutputs.filter(function (f) { return f !== id })
            if (failed)
                list.push(id)
            root.failedOutputs = list
        }
        // The output's own id (its device's node id, "_DO_" and its number) and the key its answer
        // comes back with: device id, relay path and output number as the output control sends them.
        function outputOf(idx) {
            var nodeId = String(root.model.data(idx, LogicalTreeRoles.cameraNodeIDRole) || "")
            var number = root.model.data(idx, LogicalTreeRoles.didoIndexRole)
            var outputId = nodeId + "_DO_" + number
            var deviceId = Common.getCameraId(outputId)
            var relayPath = Common.getRelayPath(outputId)
            var stationId = relayPath === "" ? deviceId : relayPath + "/" + deviceId
            if (DiDoQryCtrl.qryIsStationWithDiDo(stationId)) {
                relayPath = stationId
                deviceId = "__self__"
            }
            var index = DiDoQryCtrl.qryDiDoIndex(outputId)
            return { outputId: outputId, key: key(deviceId, relayPath, index + 1) }
        }
        function key(deviceId, relayPath, doIndex) {
            return String(deviceId) + "|" + String(relayPath || "") + "|" + String(doIndex)
        }
    }
    DeviceDOControl { id: doControl }

    Connections {
        target: root.deviceManagerPlugin
        ignoreUnknownSignals: true
        function onSetDOResp(success, deviceId, relayPath, doIndex) {
            var k = core.key(deviceId, relayPath, doIndex)
            var id = core.pending[k]
            if (id === undefined)
                return
            delete core.pending[k]
            core.mark(id, !success)
        }
    }
    Connections {
        target: root.topologyMgtPlugin
        ignoreUnknownSignals: true
        function onBeginChangeLogicalTree() { root.collapseRootItem() }
        function onEndChangeLogicalTree() { root.expandRootItem() }
        function onStandardNodeInserted() { root.expandRootItem() }
        function onLogicalTreeFolderInserted() { root.expandRootItem() }
        function onStationConnectionStatusChanged() { root.refreshDisconnectedStations() }
        function onStationRemoved() { root.refreshDisconnectedStations() }
    }
    Connections {
        target: root.flickableItem
        function onContentYChanged() { root.hideTip() }
    }
}
