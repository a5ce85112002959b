import QtQuick 2.15
import QtQml.Models 2.15
import "../Topology"

// The selection of the single-station camera picker, kept in the tree's item selection model:
// a row's selected state spreads to its subtree (disabled cameras never take it); a selected row
// selects its ancestors, a deselected one deselects each ancestor left without a selected child.
QtObject {
    id: root

    property ItemSelectionModel selection: null
    // camera node ids that can never be selected
    property var disabledCamIDList: []
    property int idRole: TopologyTreeRoles.idRole
    property int dataRole: TopologyTreeRoles.dataRole
    // the camera node type of the topology trees
    property int cameraNodeType: 0
    property bool hasCameraSelected: false

    readonly property var _model: selection ? selection.model : null

    function _valid(index) { return index !== null && index !== undefined && index.valid }
    function _data(index) {
        var d = _model.data(index, dataRole)
        return d && typeof d === "object" ? d : ({})
    }
    function _isCamera(index) { return _data(index).nodeTypeRole === cameraNodeType }
    function _isDisabled(index) {
        return _isCamera(index) && disabledCamIDList.indexOf(String(_data(index).nodeIDRole)) >= 0
    }
    function _set(index, on) {
        if (on && _isDisabled(index))
            return
        selection.select(index, on ? ItemSelectionModel.Select : ItemSelectionModel.Deselect)
    }
    function _spread(index, on) {
        var n = _model.rowCount(index)
        for (var r = 0; r < n; ++r) {
            var child = _model.index(r, 0, index)
            _set(child, on)
            _spread(child, on)
        }
    }
    function _refresh() { hasCameraSelected = selection !== null && selection.selectedIndexes.length > 0 }

    // A click on a row, after the tree toggled its selected state.
    function rowClicked(index) {
        if (!selection || !_valid(index))
            return
        if (_isDisabled(index)) {
            _set(index, false)
            _refresh()
            return
        }
        var on = selection.isSelected(index)
        _spread(index, on)
        for (var p = _model.parent(index); _valid(p); p = _model.parent(p)) {
            if (on) {
                _set(p, true)
                continue
            }
            var n = _model.rowCount(p)
            var any = false
            for (var r = 0; r < n && !any; ++r)
                any = selection.isSelected(_model.index(r, 0, p))
            if (any)
                break
            _set(p, false)
        }
        _refresh()
    }
    // Selects the rows just below the root whose node id is listed, with subtrees and ancestors.
    function selectionByNodeId(ids) {
        if (!selection || !_model || _model.rowCount() === 0)
            return
        var wanted = (ids || []).map(String)
        var top = _model.index(0, 0)
        var n = _model.rowCount(top)
        for (var r = 0; r < n; ++r) {
            var idx = _model.index(r, 0, top)
            if (wanted.indexOf(String(_data(idx).nodeIDRole)) < 0 || _isDisabled(idx))
                continue
            _set(idx, true)
            rowClicked(idx)
        }
    }
    // Selects the camera rows (anywhere) with those node ids and their ancestors; the node ids of
    // the listed cameras that no row shows are returned.
    function selectCameras(nodeIds) {
        var wanted = (nodeIds || []).map(String)
        var found = []
        if (!selection || !_model)
            return wanted
        var walk = function (parent) {
            var n = _model.rowCount(parent)
            for (var r = 0; r < n; ++r) {
                var idx = _model.index(r, 0, parent)
                var nodeId = String(_data(idx).nodeIDRole)
                if (_isCamera(idx) && wanted.indexOf(nodeId) >= 0 && !_isDisabled(idx)) {
                    _set(idx, true)
                    for (var p = _model.parent(idx); _valid(p); p = _model.parent(p))
                        _set(p, true)
                    found.push(nodeId)
                }
                walk(idx)
            }
        }
        walk(_model.index(-1, -1))
        _refresh()
        return wanted.filter(function (id) { return found.indexOf(id) < 0 })
    }
    function selectAll() {
        if (!selection || !_model || _model.rowCount() === 0)
            return
        var first = _model.index(0, 0)
        _set(first, true)
        rowClicked(first)
    }
    function _selectedRows() {
        return selection ? selection.selectedIndexes.filter(function (i) { return i.column === 0 }) : []
    }
    function getSelectedCameraIDList() {
        return _selectedRows().filter(_isCamera).map(function (i) { return String(_data(i).nodeIDRole) })
    }
    function getSelectedIDList() {
        return _selectedRows().map(function (i) { return _model.data(i, idRole) })
    }
}
