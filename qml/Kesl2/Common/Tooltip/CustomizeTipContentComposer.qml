import QtQuick 2.15
import "../Topology"
import "../Topology/LogicalTree"
import "../../js/QryCtrl.js" as QryCtrl
import "../../js/StdModelUtility.js" as StdModelUtility

// The lines of a device tip for the row of `id` in a tree: the logical tree, the device tree
// (standard topology) or a GPS list. Every function gives [] for an id the model does not hold.
Item {
    id: root

    // The row's record: from a tree view (found on the id role, record at dataRole) or from a list
    // model of the tree-model library (found by id, child models included).
    function _row(model, id, dataRole) {
        if (!model || id === undefined || id === null)
            return undefined
        if (typeof model.FindItem === "function") {
            var item = model.FindItem(String(id), true)
            if (!item)
                return undefined
            var rec = item.getData(dataRole)
            return (rec && typeof rec === "object") ? rec : { nameRole: item.getData("nameRole"),
                                                              hostRole: item.getData("hostRole") }
        }
        var idx = StdModelUtility.findIndex(model, null, TopologyTreeRoles.idRole, String(id))
        if (!idx)
            return undefined
        var r = model.data(idx, dataRole)
        return (r && typeof r === "object") ? r : undefined
    }

    function _text(v) {
        return (v === undefined || v === null) ? "" : String(v)
    }

    // A field of the camera: the row's own, else the camera model's.
    function _camField(row, nodeID, key) {
        if (row[key] !== undefined && row[key] !== null)
            return _text(row[key])
        var m = typeof kesl2MainPanel !== "undefined" && kesl2MainPanel ? kesl2MainPanel.mdCamInfoModel : null
        return m ? _text(m.FindItemValue(String(nodeID), key)) : ""
    }

    function _kind(row) {
        if (row.nodeTypeRole === TopologyNodeType.camera)
            return "camera"
        if (row.nodeTypeRole === TopologyNodeType.removedCamera)
            return "removed"
        if (row.nodeTypeRole === undefined && row.typeRole === LogicalTreeTypes.camera)
            return "camera"
        return "other"
    }

    function _address(row, nodeID) {
        var ip = row.ipRole !== undefined ? _text(row.ipRole) : QryCtrl.qryDeviceIp(nodeID)
        var port = row.portRole !== undefined ? _text(row.portRole) : _text(QryCtrl.qryDevicePort(nodeID))
        return ip + ":" + port
    }

    function _brand(row, nodeID) {
        var b = QryCtrl.qryDeviceBrandName(nodeID)
        return b !== "" ? b : _text(row.brandRole)
    }

    function _sdkReference(nodeID) {
        return "CID:" + nodeID + " RID:" + QryCtrl.qryLocationID(nodeID)
    }

    // Names of the stations above the node in the standard topology, from the top down.
    function _hierarchy(nodeID) {
        var tree = typeof kesl2MainPanel !== "undefined" && kesl2MainPanel ? kesl2MainPanel.mdStdTopologyModel : null
        var idx = QryCtrl.indexInStdTopologyModel(nodeID)
        var names = []
        if (!tree || !idx)
            return ""
        for (var p = idx.parent; p.valid; p = p.parent) {
            var rec = tree.data(p, TopologyTreeRoles.dataRole)
            if (rec && rec.nodeTypeRole === TopologyNodeType.station)
                names.unshift(_text(rec.nameRole))
        }
        return names.join(" > ")
    }

    function _logical(model, id, withSdk) {
        var row = _row(model, id, LogicalTreeRoles.dataRole)
        if (!row)
            return []
        var nodeID = _text(row.cameraNodeIDRole)
        switch (_kind(row)) {
        case "camera":
            var lines = [_text(row.nameRole), _address(row, nodeID), _brand(row, nodeID),
                         _camField(row, nodeID, "camModelRole")]
            if (withSdk)
                lines.push(nodeID === "" ? "" : qsTr("SDK reference: ") + _sdkReference(nodeID))
            return lines
        case "removed":
            return [_text(row.nameRole), _camField(row, nodeID, "camModelRole")]
        default:
            return [_text(row.nameRole)]
        }
    }

    function getContentFromLogicalTree(model, id) {
        return _logical(model, id, false)
    }

    function getContentFromLogicalTreeWithSDKRef(model, id) {
        return _logical(model, id, true)
    }

    function getContentFromDeviceTree(model, id) {
        var row = _row(model, id, TopologyTreeRoles.dataRole)
        if (!row)
            return []
        var nodeID = _text(row.nodeIDRole !== undefined ? row.nodeIDRole : id)
        if (_kind(row) === "camera")
            return [_text(row.nameRole), _address(row, nodeID), _brand(row, nodeID),
                    _camField(row, nodeID, "camModelRole")]
        var serial = _text(row.p2pSerialNumberRole)
        return [_text(row.nameRole), serial !== "" ? serial : _text(row.ipRole), _text(row.camModelRole)]
    }

    function getContentFromGPSModel(model, id) {
        var row = _row(model, id, "jsonValueRole")
        return row ? [_text(row.nameRole), _text(row.hostRole)] : []
    }

    function getContentForLivePlaybackTreeItem(model, id) {
        var row = _row(model, id, LogicalTreeRoles.dataRole)
        if (!row)
            return []
        var nodeID = _text(row.cameraNodeIDRole)
        function line(caption, value) { return caption + "\n" + value }
        switch (_kind(row)) {
        case "camera":
            return [line(qsTr("Name"), _text(row.nameRole)),
                    line(qsTr("IP:Port"), _address(row, nodeID)),
                    line(qsTr("Model name"), _camField(row, nodeID, "camModelRole")),
                    line(qsTr("Brand"), _brand(row, nodeID)),
                    line(qsTr("Device hierarchy"), _hierarchy(nodeID)),
                    line(qsTr("SDK reference"), _sdkReference(nodeID))]
        case "removed":
            return [line(qsTr("Name"), _text(row.nameRole)),
                    line(qsTr("Model name"), _camField(row, nodeID, "camModelRole"))]
        default:
            return [line(qsTr("Name"), _text(row.nameRole))]
        }
    }
}
