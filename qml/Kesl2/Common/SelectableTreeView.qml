import QtQuick 2.15
import "../KorvQuick/KvTreeView"
import "Topology"
import "../js/NonSingletonCommon.js" as NonSingletonCommon

// The device tree with a tri-state check box per node. The check states live in the flat model
// (flatModel): checking a node sets its subtree in one pass, its parents follow from counts of
// their children, and only the rows on screen hear of it. nodeSelectionMap lists the nodes by id
// path ("S_2", "S_2/C_1", "S_2/S_3/C_1"; the node id, else the id) as { selected, indeterminated }
// entries read from the model when read: it holds no state of its own. An entry written into it for
// an id the tree does not hold is kept as written and follows the folders above it by its id path.
KvTreeView {
    id: root

    property var nodeSelectionMap: _newMap()
    property var selectedCamIDList: []
    property var filterNodeIDList: []
    property string focusID: "undefined"
    property string filterText: ""

    property var _filterSet: ({})
    // the ids of the entries written into the map for ids the tree does not hold
    property var _written: ({})
    readonly property var _entryProto: _newEntryProto()
    // id -> true while in selectedCamIDList, false for every other camera of the tree: each camera
    // has its key from the start (changing a key's value costs far less than adding keys by the
    // thousand); follows the list when it is set from outside
    property var _selectedSet: ({})
    property bool _ownListChange: false
    // ids of the camera and removed-camera nodes (the nodes that enter selectedCamIDList)
    property var _cameras: ({})

    onSelectedCamIDListChanged: {
        if (_ownListChange)
            return
        _unlistAll()
        for (var i = 0; i < selectedCamIDList.length; ++i)
            _selectedSet[selectedCamIDList[i]] = true
    }
    function _unlistAll() {
        var s = _selectedSet
        for (var k in s)
            if (s[k] === true)
                s[k] = false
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
    Binding { target: root.flatModel; property: "keyRoleNames"; value: ["nodeIDRole", "idRole"] }

    // A map listing no node. A write of an id it does not list reaches _write through its prototype
    // (a proxy whose set trap sees every new key); the ids it lists are its own properties, read
    // without the proxy. (An entry written over a listed id replaces it as written.)
    function _newMap() {
        var hook = new Proxy({}, {
            set: function (t, id, entry, map) {
                root._write(map, String(id), entry)
                return true
            }
        })
        var map = Object.create(hook)
        // what a plain object answers (the proxy's would be Function)
        Object.defineProperty(map, "constructor", { value: Object })
        return map
    }
    function _listed(id) {
        return Object.prototype.hasOwnProperty.call(nodeSelectionMap, id)
    }
    // Lists a tree node: its entry reads the model at each read (through the entries' prototype,
    // so that an entry is one small object).
    function _list(map, id) {
        var entry = Object.create(_entryProto)
        entry.id = id
        Object.defineProperty(map, id, { value: entry, writable: true, enumerable: true, configurable: true })
    }
    function _newEntryProto() {
        var proto = {}
        Object.defineProperty(proto, "selected", {
            get: function () { return flatModel.checkStateOfKey(this.id) === Qt.Checked },
            enumerable: true
        })
        Object.defineProperty(proto, "indeterminated", {
            get: function () { return flatModel.checkStateOfKey(this.id) === Qt.PartiallyChecked },
            enumerable: true
        })
        return proto
    }
    // An entry written from outside: a tree node takes its state, another id keeps the entry.
    function _write(map, id, entry) {
        if (flatModel.checkStateOfKey(id) >= 0) {
            _list(map, id)
            if (map === nodeSelectionMap)
                _check(id, entry !== null && entry !== undefined && entry.selected === true)
            return
        }
        Object.defineProperty(map, id, { value: entry, writable: true, enumerable: true, configurable: true })
        if (map === nodeSelectionMap)
            _written[id] = true
    }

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
    // Called for the nodes as they join the tree: each is listed in the map (with its camera in
    // selectedCamIDList checked) and in filterNodeIDList.
    function _registerNodes(ids) {
        var types = flatModel.addedValues(["nodeTypeRole"])
        var map = nodeSelectionMap
        var preset = []
        for (var i = 0; i < ids.length; ++i) {
            var id = ids[i]
            if (!Object.prototype.hasOwnProperty.call(map, id)) {
                _list(map, id)
                if (_selectedSet[id] === true)
                    preset.push(id)
            }
            if (!_filterSet.hasOwnProperty(id)) {
                _filterSet[id] = true
                filterNodeIDList.push(id)
            }
            var t = Number(types[i])
            if (t === TopologyNodeType.camera || t === TopologyNodeType.removedCamera) {
                _cameras[id] = true
                if (_selectedSet[id] === undefined)
                    _selectedSet[id] = false
            }
        }
        for (var k = 0; k < preset.length; ++k)
            flatModel.setCheckedByKey(preset[k], true)
    }

    // Checks or unchecks the node with this id and what lies below it (the tree's subtree, and the
    // written entries under its id path); the cameras whose state changed reach selectedCamIDList
    // (checked ones at its end, in tree order) and nodeSelected.
    function _check(id, checked) {
        var changed = flatModel.setCheckedByKey(id, checked)
        var prefix = id === "" ? "" : id + "/"
        for (var w in _written) {
            if (w === id || w.lastIndexOf(prefix, 0) === 0) {
                var e = nodeSelectionMap[w]
                if (e) {
                    e.selected = checked
                    e.indeterminated = false
                }
            }
        }
        var set = _selectedSet
        var cams = _cameras
        var moved = []
        for (var i = 0; i < changed.length; ++i) {
            var cam = changed[i]
            if (cams[cam] === true && (set[cam] === true) !== checked) {
                set[cam] = checked
                moved.push(cam)
            }
        }
        if (moved.length > 0) {
            if (checked)
                _setList(selectedCamIDList.concat(moved))
            else
                _setList(selectedCamIDList.filter(function (c) { return set[c] === true }))
            for (var n = 0; n < moved.length; ++n)
                nodeSelected(moved[n], checked)
        }
        nodeSelectionMapChanged()
    }
    // selectedCamIDList follows the model for every listed camera (the ones not yet in the tree
    // stay listed); each camera that moves is reported.
    function _followModel() {
        var checkedNow = {}
        var keys = flatModel.checkedLeafKeys()
        var set = _selectedSet
        var added = []
        for (var i = 0; i < keys.length; ++i) {
            var k = keys[i]
            if (_cameras[k] !== true || !_listed(k))
                continue
            checkedNow[k] = true
            if (set[k] !== true) {
                set[k] = true
                added.push(k)
            }
        }
        var removed = []
        var cams = _cameras
        var kept = selectedCamIDList.filter(function (c) {
            var gone = set[c] === true && cams[c] === true && root._listed(c) && checkedNow[c] !== true
            if (gone) {
                set[c] = false
                removed.push(c)
            }
            return !gone
        })
        if (added.length > 0 || removed.length > 0)
            _setList(kept.concat(added))
        for (var a = 0; a < added.length; ++a)
            nodeSelected(added[a], true)
        for (var r = 0; r < removed.length; ++r)
            nodeSelected(removed[r], false)
        nodeSelectionMapChanged()
    }

    function setNodeSelectionStatus(dataMap, checked) {
        var id = _idOf(dataMap)
        if (id === undefined || !_listed(id)) {
            _GLog_.log(_GLog_.info, "loginPanel", "nodeID:" + id + ", selection map is undefined")
            return
        }
        _check(id, checked)
    }
    // Every node below id takes the state (in the tree, the node itself with them).
    function childrenSelectionCheck(id, checked) {
        _check(String(id), checked)
    }
    // The parents of id follow their children in the model at every change; this reports the
    // first parent the map does not list.
    function parentSelectionCheck(id) {
        var parent = _parentOf(String(id))
        while (parent !== null) {
            if (!_listed(parent)) {
                _GLog_.log(_GLog_.info, "loginPanel", "keyIdx not found")
                return
            }
            parent = _parentOf(parent)
        }
        nodeSelectionMapChanged()
    }
    // The parents of every selected camera follow their children (the model keeps them so);
    // selectedCamIDList follows the model.
    function checkSelectedParentNodeStatus() {
        var seen = {}
        for (var i = 0; i < selectedCamIDList.length; ++i) {
            var p = _parentOf(String(selectedCamIDList[i]))
            while (p !== null && !seen.hasOwnProperty(p)) {
                seen[p] = true
                if (!_listed(p))
                    _GLog_.log(_GLog_.info, "loginPanel", "keyIdx not found")
                p = _parentOf(p)
            }
        }
        _followModel()
    }
    function clearAllSelection() {
        flatModel.setAllChecked(false)
        _written = {}
        nodeSelectionMap = _newMap()
        _unlistAll()
        _setList([])
        clearFilterNodeList()
        nodeSelectionMapChanged()
    }
    function clearInfoList() {
        _unlistAll()
        _setList([])
    }
    function clearFilterNodeList() {
        _filterSet = {}
        filterNodeIDList = []
    }
    // The map keeps only the ids of filterNodeIDList (the nodes added since it was last cleared).
    function updatNodeSelectionMap() {
        var old = nodeSelectionMap
        var kept = _newMap()
        var written = {}
        for (var k in old) {
            if (!_filterSet.hasOwnProperty(k))
                continue
            if (_written[k] === true) {
                Object.defineProperty(kept, k, { value: old[k], writable: true, enumerable: true, configurable: true })
                written[k] = true
            } else {
                _list(kept, k)
            }
        }
        _written = written
        nodeSelectionMap = kept
        clearFilterNodeList()
        nodeSelectionMapChanged()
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
        flatModel.setAllChecked(false)
        for (var w in _written) {
            var e = nodeSelectionMap[w]
            if (e) {
                e.selected = false
                e.indeterminated = false
            }
        }
        _followModel()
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
