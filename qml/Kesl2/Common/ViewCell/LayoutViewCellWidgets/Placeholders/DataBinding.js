.pragma library
// Stands for the data-integration test of a camera until the data sources are read for real:
// the data-source list is taken as records carrying the node ids of their cameras.
function isBindingCamera(plugin, nodeID) {
    if (!plugin || !nodeID)
        return false
    var sources = plugin.getDataSourceModel()
    if (!Array.isArray(sources))
        return false
    return sources.some(function (source) {
        return !!source && Array.isArray(source.cameras) && source.cameras.indexOf(nodeID) >= 0
    })
}
