import QtQuick 2.15

// Small questions about the recording groups, asked of the recording-management plug-in (nothing
// is known without it).
QtObject {
    id: root

    signal updated()

    function _plugin() {
        return typeof RecordingManagementPlugin !== "undefined" && RecordingManagementPlugin
               ? RecordingManagementPlugin : null
    }
    // Whether a recording group records this node.
    function isNodeIdExistInRecordingGroup(nodeId) {
        var p = _plugin()
        if (!p)
            return false
        var ids = p.getRecordingGroupIDList(nodeId)
        return !!ids && ids.length > 0
    }
    // Asks the plug-in to fetch the recording-group tree again.
    function updateData() {
        var p = _plugin()
        if (p)
            p.retrieveRecordingGroupTreeModel()
        root.updated()
    }
}
