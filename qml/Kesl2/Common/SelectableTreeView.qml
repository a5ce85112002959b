import QtQuick 2.15
import "../KorvQuick/KvTreeView"
import "Topology"
import "../js/NonSingletonCommon.js" as NonSingletonCommon

// The device tree with a tri-state check box per node. The state lives in nodeSelectionMap, keyed
// by node id paths ("S_2", "S_2/C_1", "S_2/S_3/C_1"): a node's children are exactly the keys made
// of its id, "/" and one more part. An index of children by parent id keeps the parent updates
// from scanning the whole map at every step, and a change reaches only the rows whose entries it
// touched (a binding of every row on the map would re-run for every row at each change). Large
// objects are never shrunk with delete: each delete copies the object's layout.
KvTreeView {
    id: root

    property var nodeSelectionMap: ({})
    property var selectedCamIDList: []
    property var filterNodeIDList: []
    property string focusID: "undefined"
    property string filterText: ""

    property var _filterSet: ({})
    // parent id -> [child ids] of the map's keys; rebuilt when entries were removed
    property var _childIndex: ({})
    property bool _indexDirty: false
    // while a change is announced: the cameras added, and whether any left, applied to the list in
    // one go
    property bool _batching: false
    property var _batchAdded: []
    property bool _batchRemoved: false
    // the ids of selectedCamIDList (true while listed), for lookups; rebuilt when the list is set
    // from outside
    property var _selectedSet: ({})
    // node id -> its loaded row; ids whose entries changed since the last announce (null: all)
    property var _rows: ({})
    property var _touched: []
    property bool _ownListChange: false
    // ids of the camera and removed-camera nodes (the nodes that enter selectedCamIDList)
    property var _cameras: ({})
    // the map's keys sorted, and each key's place in the map's order; emptied when keys change
    property var _keysSorted: []
    property var _keyPlace: ({})

    onSelectedCamIDListChanged: {
        if (_ownListChange)
            return
        var s = {}
        for (var i = 0; i < selectedCamIDList.length; ++i)
            s[selectedCamIDList[i]] = true
        _selectedSet = s
    }
    function _setList(list) {
        _ownListChange = true
        selectedCamIDList = list
        _ownListChange = false
    }

    signal nodeSelected(string nodeId, bool selected)
    signal textEntered(int index, string nodeName, string nodeId, string ip)
    signal textExited()

    importTreeNode: Component { SelectableTreeNode {} }
    defaultExpandLevelList: [1]

    function _idOf(dataMap) {
        if (!dataMap)
            return undefined
        var id = dataMap.nodeIDRole !== undefined ? dataMap.nodeIDRole : dataMap.idRole
        return id === undefined || id === null ? undefined : String(id)
    }
    function _parentOf(id) {
        var p = id.lastIndexOf("/")
        return p < 0 ? null : id.substring(0, p)
    }
    function _indexKey(id) {
        var parent = _parentOf(id)
        if (parent === null)
            return
        var list = _childIndex[parent]
        if (list === undefined)
            _childIndex[parent] = [id]
        else
            list.push(id)
    }
    function _childrenOf(id) {
        if (_indexDirty) {
            _childIndex = {}
            for (var k in nodeSelectionMap)
                _indexKey(k)
            _indexDirty = false
        }
        var list = _childIndex[id]
        return list === undefined ? [] : list
    }
    // Called for each node as it joins the tree (row null), and by each row as it comes on
    // screen: the node's entry exists from then on; the node is listed once, when it joins.
    function _registerRow(id, row) {
        if (!nodeSelectionMap.hasOwnProperty(id)) {
            nodeSelectionMap[id] = { selected: _selectedSet[id] === true, indeterminated: false }
            _keysSorted = []
            if (!_indexDirty)
                _indexKey(id)
        }
        if (row) {
            _rows[id] = row
            return
        }
        if (!_filterSet.hasOwnProperty(id)) {
            _filterSet[id] = true
            filterNodeIDList.push(id)
        }
    }
    function _registerNodes(ids) {
        var types = flatModel.addedValues(["nodeTypeRole"])
        for (var i = 0; i < ids.length; ++i) {
            _registerRow(ids[i], null)
            var t = Number(types[i])
            if (t === TopologyNodeType.camera || t === TopologyNodeType.removedCamera)
                _cameras[ids[i]] = true
        }
        // the sorted keys are ready before the first check
        Qt.callLater(_sortKeys)
    }
    function _sortKeys() {
        _descendantKeys("\u0000")
    }
    function _unregisterRow(id, row) {
        if (_rows[id] === row)
            _rows[id] = null
    }
    function _touch(id) {
        if (_touched !== null)
            _touched.push(id)
    }
    // Announces the map's change: the rows on screen follow it, and every camera whose entry
    // changed is reported (nodeSelected), reaching selectedCamIDList in the order of the entries
    // touched, once each.
    function _announce() {
        _batching = true
        _batchAdded = []
        _batchRemoved = false
        var touched = _touched
        _touched = []
        if (touched === null) {
            for (var id in _rows)
                if (_rows[id])
                    _rows[id]._sync()
            touched = Object.keys(nodeSelectionMap)
        } else {
            for (var i = 0; i < touched.length; ++i) {
                var row = _rows[touched[i]]
                if (row)
                    row._sync()
            }
        }
        for (var k = 0; k < touched.length; ++k) {
            var cam = touched[k]
            var e = _cameras[cam] === true ? nodeSelectionMap[cam] : undefined
            if (e !== undefined && (e.selected === true) !== (_selectedSet[cam] === true)) {
                _noteSelected(cam, e.selected === true)
                nodeSelected(cam, e.selected === true)
            }
        }
        nodeSelectionMapChanged()
        _batching = false
        // the set is the truth: keep the listed ids still selected, then the new ones, each once
        if (_batchRemoved || _batchAdded.length > 0) {
            var set = _selectedSet
            var list = _batchRemoved ? selectedCamIDList.filter(function (id) { return set[id] === true })
                                     : selectedCamIDList
            var added = _batchAdded
            if (_batchRemoved) {
                var seen = {}
                added = added.filter(function (id) {
                    var keep = set[id] === true && seen[id] !== true
                    seen[id] = true
                    return keep
                })
            }
            _setList(list.concat(added))
        }
        _batchAdded = []
        _batchRemoved = false
    }
    // A camera's entry changed: selectedCamIDList follows (then nodeSelected tells the others).
    function _noteSelected(nodeId, selected) {
        if (selected) {
            if (_selectedSet[nodeId] === true)
                return
            _selectedSet[nodeId] = true
            if (_batching) {
                _batchAdded.push(nodeId)
            } else {
                selectedCamIDList.push(nodeId)
                _ownListChange = true
                selectedCamIDListChanged()
                _ownListChange = false
            }
        } else {
            if (_selectedSet[nodeId] !== true)
                return
            _selectedSet[nodeId] = false
            if (_batching)
                _batchRemoved = true
            else
                _setList(selectedCamIDList.filter(function (id) { return id !== nodeId }))
        }
    }

    function setNodeSelectionStatus(dataMap, checked) {
        var id = _idOf(dataMap)
        if (id === undefined || !nodeSelectionMap.hasOwnProperty(id)) {
            _GLog_.log(_GLog_.info, "loginPanel", "nodeID:" + id + ", selection map is undefined")
            return
        }
        var e = nodeSelectionMap[id]
        e.selected = checked
        e.indeterminated = false
        _touch(id)
        childrenSelectionCheck(id, checked)
        parentSelectionCheck(id)
        _announce()
    }
    // Every descendant key (every key, for the empty id) takes the state.
    function childrenSelectionCheck(id, checked) {
        var keys = _descendantKeys(String(id))
        for (var i = 0; i < keys.length; ++i) {
            var e = nodeSelectionMap[keys[i]]
            if (e.selected !== checked || e.indeterminated) {
                e.selected = checked
                e.indeterminated = false
                _touch(keys[i])
            }
        }
    }
    // The keys below id (every key for the empty id), in the map's order. A sorted copy of the keys
    // finds them without reading the whole map; it is sorted again when the map's size changed.
    function _descendantKeys(id) {
        var keys = Object.keys(nodeSelectionMap)
        if (id === "")
            return keys
        if (_keysSorted.length !== keys.length) {
            var place = {}
            for (var p = 0; p < keys.length; ++p)
                place[keys[p]] = p
            _keyPlace = place
            _keysSorted = keys.slice().sort()
        }
        var prefix = id + "/"
        var lo = 0
        var hi = _keysSorted.length
        while (lo < hi) {
            var mid = (lo + hi) >> 1
            if (_keysSorted[mid] < prefix)
                lo = mid + 1
            else
                hi = mid
        }
        var found = []
        for (var i = lo; i < _keysSorted.length && _keysSorted[i].lastIndexOf(prefix, 0) === 0; ++i)
            found.push(_keysSorted[i])
        var at = _keyPlace
        return found.sort(function (a, b) { return at[a] - at[b] })
    }
    // The parent of id follows its children (selected 1, indeterminate 0.5), then its own parent.
    function parentSelectionCheck(id) {
        var parent = _parentOf(String(id))
        while (parent !== null) {
            if (!nodeSelectionMap.hasOwnProperty(parent)) {
                _GLog_.log(_GLog_.info, "loginPanel", "keyIdx not found")
                return
            }
            _updateFromChildren(parent)
            parent = _parentOf(parent)
        }
    }
    function _updateFromChildren(parent) {
        var kids = _childrenOf(parent)
        var sum = 0
        for (var i = 0; i < kids.length; ++i) {
            var c = nodeSelectionMap[kids[i]]
            if (c.selected)
                sum += 1
            else if (c.indeterminated)
                sum += 0.5
        }
        var e = nodeSelectionMap[parent]
        e.selected = kids.length > 0 && sum === kids.length
        e.indeterminated = sum > 0 && sum < kids.length
        _touch(parent)
    }
    // The parents of every selected camera, each once, deepest first.
    function checkSelectedParentNodeStatus() {
        var parents = {}
        for (var i = 0; i < selectedCamIDList.length; ++i) {
            var p = _parentOf(String(selectedCamIDList[i]))
            while (p !== null && !parents.hasOwnProperty(p)) {
                parents[p] = true
                p = _parentOf(p)
            }
        }
        var list = Object.keys(parents).sort(function (a, b) { return getBackslashCnt(b) - getBackslashCnt(a) })
        for (var k = 0; k < list.length; ++k) {
            if (nodeSelectionMap.hasOwnProperty(list[k]))
                _updateFromChildren(list[k])
            else
                _GLog_.log(_GLog_.info, "loginPanel", "keyIdx not found")
        }
        _touched = null
        _announce()
    }
    function clearAllSelection() {
        nodeSelectionMap = {}
        _keysSorted = []
        _touched = null
        _childIndex = {}
        _indexDirty = false
        _selectedSet = {}
        _setList([])
        clearFilterNodeList()
        _announce()
    }
    function clearInfoList() {
        _selectedSet = {}
        _setList([])
    }
    function clearFilterNodeList() {
        _filterSet = {}
        filterNodeIDList = []
    }
    // Drops the entries of rows the current filter does not show.
    function updatNodeSelectionMap() {
        var kept = {}
        for (var k in nodeSelectionMap)
            if (_filterSet.hasOwnProperty(k))
                kept[k] = nodeSelectionMap[k]
        nodeSelectionMap = kept
        _keysSorted = []
        _indexDirty = true
        _touched = null
        _announce()
        clearFilterNodeList()
    }
    function expandAllPaths() {
        expandPaths(Object.keys(nodeSelectionMap).sort())
    }
    function removeSuffix(id) {
        var p = _parentOf(String(id))
        return p === null ? "" : p
    }
    function getBackslashCnt(text) {
        return String(text).split("/").length - 1
    }
    function defocusItem() {
        focusID = "undefined"
    }
    function removeSelectedNode() {
        for (var k in nodeSelectionMap) {
            nodeSelectionMap[k].selected = false
            nodeSelectionMap[k].indeterminated = false
        }
        _touched = null
        _announce()
    }
    function verifyAllCheckStatus(checked) {
        for (var i = 0; i < viewerInfo.count; ++i)
            if (!verifyChildrenCheckStatus(String(i), checked))
                return false
        return true
    }
    function verifyChildrenCheckStatus(path, checked) {
        var col = getColNode(path)
        if (!col || !col.item)
            return false
        return col.item.chkBox.checked === checked && checkEachChildren(col, checked)
    }
    // Every descendant row's box equals checked (depth first, stops at the first that differs).
    function checkEachChildren(item, checked) {
        var rept = item ? item.reptChildren : null
        if (!rept)
            return true
        for (var i = 0; i < rept.count; ++i) {
            var c = rept.itemAt(i)
            if (!c || !c.item || c.item.chkBox.checked !== checked)
                return false
            if (!checkEachChildren(c, checked))
                return false
        }
        return true
    }
    function getCheckStatus(rowPath) {
        var it = getTreeItem(rowPath)
        return it ? it.chkBox.checked : false
    }
    function checkIfTreeNodeSorted(rowPath, isCamera) {
        return NonSingletonCommon.checkIfTreeNodeSorted(isCamera, getColNode(rowPath))
    }
    function getChildrenCnt(rowPath) {
        return getTreeNodeChildrenCnt(rowPath)
    }
}
