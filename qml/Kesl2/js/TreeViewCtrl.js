.import "DeviceQueryTypes.js" as T

// Tree walks and the icons of tree nodes. Icon paths come from the global properties' treeNodeImg
// group (`_GProperty_`), so a theme changes them in one place.

// Depth first over every row under parentMdIndex (the top level when null), each node before its
// children.
function traversalAll(model, parentMdIndex, func) {
    if (!model || typeof func !== "function")
        return
    var parent = (parentMdIndex !== undefined && parentMdIndex !== null) ? parentMdIndex : model.index(-1, -1)
    var n = model.rowCount(parent)
    for (var r = 0; r < n; ++r) {
        var idx = model.index(r, 0, parent)
        func(idx)
        traversalAll(model, idx, func)
    }
}

function _img() {
    return _GProperty_.treeNodeImg
}

function getStationIcon(connected, expanded) {
    var img = _img()
    if (!connected)
        return img.station_dc
    return expanded ? img.station_exp : img.station
}

function getNodeIcon(nodeType, camType, connected, isPlayback, expanded) {
    var playback = isPlayback === undefined ? false : isPlayback
    var img = _img()
    switch (nodeType) {
    case T.TopologyNodeType.station:
        return getStationIcon(connected, expanded)
    case T.TopologyNodeType.camera:
        return getCameraIcon(camType, playback ? true : connected)
    case T.TopologyNodeType.removedCamera:
        return img.cameraPlay
    case T.TopologyNodeType.folder:
    case T.TopologyNodeType.group:
        return expanded ? img.folderPlay_exp : img.folderPlay
    default:
        return ""
    }
}

function getCameraIcon(camType, connected) {
    var t = T.CameraTypeEnum
    var icons = {}
    icons[t.box] = "camera"
    icons[t.bullet] = "bullets"
    icons[t.miniBox] = "miniBox"
    icons[t.ptz_speedDome] = "ptz"
    icons[t.cube] = "cube"
    icons[t.mobileDome] = "mobileDome"
    icons[t.fisheye] = "panoramicFE"
    icons[t.fixedDome] = "fixedDome"
    icons[t.videoServer] = "vsOrNvr"
    var name = icons[camType]
    if (name === undefined)
        return ""
    return _img()[connected ? name : name + "_dc"]
}
