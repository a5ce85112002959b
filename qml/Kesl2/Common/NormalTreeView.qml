import QtQuick 2.15
import KExtension.Preferences 1.0
import "../KorvQuick/KvTreeView"
import "../KorvQuick/KvScrollArea"
import "../js/NonSingletonCommon.js" as NonSingletonCommon

// The device tree: icons, recording marks, the focused row and the name filter's bookkeeping.
KvTreeView {
    id: root

    property string focusID: "undefined"
    property string filterText: ""
    // ids of the nodes added to the tree since the last clear, and of every node added (each once);
    // until the first clear both are one list
    property var curTreeNodeList: []
    property var filterNodeIDList: curTreeNodeList
    property bool isPlayback: false
    // read once for every row: each read of the preferences converts the whole document
    readonly property color recordingColor: {
        var s = Preferences.settings.style
        return s && s.common && s.common.recordingColor ? s.common.recordingColor : "#e02020"
    }
    // the ids listed in each, sorted (null: the filter list is still the other list). A sorted list
    // of ids costs a tenth of an object with a key per id, at 50,000 nodes, and less time to make.
    property var _curSorted: []
    property var _filterSorted: null

    signal nodeSelected(string nodeId, bool selected)
    signal textEntered(int index, string nodeName, string nodeId, string ip)
    signal textExited()

    function clearFilterNodeIDList() {
        filterNodeIDList = []
        _filterSorted = []
    }
    function defocusItem() {
        focusID = "undefined"
    }
    function checkIfTreeNodeSorted(rowPath, isCamera) {
        return NonSingletonCommon.checkIfTreeNodeSorted(isCamera, getColNode(rowPath))
    }
    function _registerNodes(ids) {
        var cur = _unlisted(_curSorted, ids)
        _curSorted = cur.sorted
        // the first ids (the whole tree) are the list itself, not copied one by one
        if (curTreeNodeList.length === 0)
            curTreeNodeList = cur.ids
        else
            for (var i = 0; i < cur.ids.length; ++i)
                curTreeNodeList.push(cur.ids[i])
        if (_filterSorted === null)
            return
        var f = _unlisted(_filterSorted, ids)
        _filterSorted = f.sorted
        for (var k = 0; k < f.ids.length; ++k)
            filterNodeIDList.push(f.ids[k])
    }
    // The ids not in the sorted list (each once, in the order given), and the sorted list with them.
    function _unlisted(sorted, ids) {
        var batch = ids.slice().sort()
        if (sorted.length === 0) {
            // the usual first call, the whole tree: nothing to merge when no id comes twice
            var twice = false
            for (var t = 1; t < batch.length && !twice; ++t)
                twice = batch[t] === batch[t - 1]
            if (!twice)
                return { ids: ids, sorted: batch }
        }
        var fresh = []
        for (var i = 0, j = 0; i < batch.length; ++i) {
            if (i > 0 && batch[i] === batch[i - 1])
                continue
            while (j < sorted.length && sorted[j] < batch[i])
                ++j
            if (j >= sorted.length || sorted[j] !== batch[i])
                fresh.push(batch[i])
        }
        if (fresh.length === 0)
            return { ids: [], sorted: sorted }
        var merged = []
        for (var a = 0, b = 0; a < sorted.length || b < fresh.length;)
            merged.push(b >= fresh.length || (a < sorted.length && sorted[a] < fresh[b]) ? sorted[a++] : fresh[b++])
        if (fresh.length === ids.length)
            return { ids: ids, sorted: merged }
        // in the order given: each fresh id where it first comes
        var taken = {}
        var ordered = []
        for (var k = 0; k < ids.length; ++k) {
            var id = ids[k]
            if (taken[id] !== true && _sortedHas(fresh, id)) {
                taken[id] = true
                ordered.push(id)
            }
        }
        return { ids: ordered, sorted: merged }
    }
    function _sortedHas(sorted, id) {
        var lo = 0
        var hi = sorted.length
        while (lo < hi) {
            var mid = (lo + hi) >> 1
            if (sorted[mid] < id)
                lo = mid + 1
            else
                hi = mid
        }
        return lo < sorted.length && sorted[lo] === id
    }

    importTreeNode: Component { NormalTreeNode {} }
    defaultExpandLevelList: [1]
    horizontalBarPolicy: ScrollBarType.disabled
}
