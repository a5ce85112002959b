.import "DeviceQueryTypes.js" as T
.import com.korvane.nodeindex 1.0 as NodeIndex

// Facts of a digital input or output by its node id, read from the main panel's models in a fixed
// order: camera inputs and outputs, external devices, station inputs and outputs; the first model
// holding a defined value answers. Nodes are found through each model's node index (NodeIndex.Nodes).

function _sources() {
    var p = typeof kesl2MainPanel !== "undefined" && kesl2MainPanel ? kesl2MainPanel : null
    if (!p)
        return []
    return [{ model: p.mdCameraDiDo, roles: T.CameraModelRoles },
            { model: p.mdExternalDevice, roles: T.ExtDevModelRoles },
            { model: p.mdStationDiDo, roles: T.CameraModelRoles }]
}

function _id(nodeID) {
    return (nodeID === undefined || nodeID === null) ? "" : String(nodeID)
}

function _value(nodeID, key, defaultValue) {
    var sources = _sources()
    for (var i = 0; i < sources.length; ++i) {
        var s = sources[i]
        if (!s.model || s.roles[key] === undefined)
            continue
        var idx = NodeIndex.Nodes.find(s.model, "idRole", _id(nodeID))
        if (!idx.valid)
            continue
        var v = idx.model.data(idx, s.roles[key])
        if (v !== undefined)
            return v
    }
    return defaultValue
}

function qryDiDoIndex(nodeID) { return _value(nodeID, "baseIndexRole", -1) }
function qryDiDoName(nodeID) { return _value(nodeID, "nameRole", "") }
function qryDiDoValue(nodeID) { return _value(nodeID, "valueRole", -1) }
function qryDiNum(nodeID) { return _value(nodeID, "diNumRole", 0) }

function qryIsStationWithDiDo(nodeID) {
    var p = typeof kesl2MainPanel !== "undefined" && kesl2MainPanel ? kesl2MainPanel : null
    if (!p || !p.mdStationDiDo)
        return false
    return NodeIndex.Nodes.contains(p.mdStationDiDo, "idRole", _id(nodeID))
}
