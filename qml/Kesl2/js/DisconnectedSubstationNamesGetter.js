.import "DeviceQueryTypes.js" as T
.import "TreeViewCtrl.js" as TreeViewCtrl

// Names of the disconnected stations of the topology plug-in's standard topology, depth first from
// the invisible root (each station before the stations under it); [] without the plug-in.
function getDisconnectedSubstationNames() {
    if (typeof TopologyMgtPlugin === "undefined" || !TopologyMgtPlugin)
        return []
    var model = TopologyMgtPlugin.getStandardTopologyModel()
    var names = []
    TreeViewCtrl.traversalAll(model, null, function (index) {
        var rec = model.data(index, T.TopologyTreeRoles.dataRole)
        if (rec && rec.nodeTypeRole === T.TopologyNodeType.station && rec.connectedRole === false)
            names.push(rec.nameRole)
    })
    return names
}
