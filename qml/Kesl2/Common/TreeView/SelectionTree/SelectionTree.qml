import QtQuick 2.15
import QtQuick.Controls 1.4
import "../../Topology"
import "../../../fonts"
import ".."
import "."

// A topology tree with a three-state selection per tree id beside it: related (a parent follows
// its children) or single (each row alone).
Tree {
    id: root

    property string filterString: ""
    property bool enableMosuseHover: true
    property int checkStyle: CheckStyle.relation
    property bool disableCheckRows: false
    property int verifyTreeIdRole: TopologyTreeRoles.idRole
    property int verifyNodeIdRole: TopologyTreeRoles.idRole
    property var canSelect: function (index) { return true }
    property int nodeTypeColumnWidth: 150
    readonly property alias selectionModel: selModel

    signal showTip(var posInView, string id)
    signal hideTip()
    signal checkBoxClicked(bool checked, var mdIndex, var dataMap)

    property var _reserved: []

    // whether a row's box may be used (the device form asks its data map)
    function _rowEnabled(dataMap) { return true }
    function _valid(index) { return index !== null && index !== undefined && index.valid }
    function _treeId(index) { return model.data(index, verifyTreeIdRole) }
    function _match(role, value) {
        if (!model || value === undefined || value === null)
            return null
        var start = model.index(0, 0)
        if (!start.valid)
            return null
        var hits = model.match(start, role, value, 1, Qt.MatchExactly | Qt.MatchRecursive)
        return hits.length > 0 ? hits[0] : null
    }
    function findModelIndexByTreeId(id) { return _match(verifyTreeIdRole, id) }
    function findModelIndexByCameraNodeID(nodeId) { return _match(verifyNodeIdRole, nodeId) }

    function _set(index, type) {
        if (type === SelectionType.selected && !canSelect(index))
            return false
        selModel.setSelectionType(_treeId(index), type)
        return true
    }
    function _typeFromChildren(p) {
        var n = model.rowCount(p)
        var selected = 0
        for (var r = 0; r < n; ++r) {
            var t = selModel.getSelectionType(_treeId(model.index(r, 0, p)))
            if (t === SelectionType.partialSelected)
                return SelectionType.partialSelected
            if (t === SelectionType.selected)
                ++selected
        }
        return selected === 0 ? SelectionType.unselected
                              : selected === n ? SelectionType.selected : SelectionType.partialSelected
    }
    // The row and its descendants; with related style a parent whose children were partly refused
    // ends partly selected.
    function _setSubtree(index, type) {
        _set(index, type)
        var n = model.rowCount(index)
        for (var r = 0; r < n; ++r)
            _setSubtree(model.index(r, 0, index), type)
        if (n > 0 && type === SelectionType.selected && checkStyle === CheckStyle.relation
                && selModel.getSelectionType(_treeId(index)) === SelectionType.selected)
            selModel.setSelectionType(_treeId(index), _typeFromChildren(index))
    }
    // Each ancestor follows its children: a partly selected child, or a mix, makes it partly
    // selected; all selected selects it; none unselects it.
    function _recomputeAncestors(index) {
        for (var p = model.parent(index); _valid(p); p = model.parent(p))
            selModel.setSelectionType(_treeId(p), _typeFromChildren(p))
    }
    function selectOne(index) {
        if (!_valid(index) || !_set(index, SelectionType.selected))
            return
        if (checkStyle === CheckStyle.relation)
            _recomputeAncestors(index)
    }
    function unselectOne(index) {
        if (!_valid(index))
            return
        _set(index, SelectionType.unselected)
        if (checkStyle === CheckStyle.relation)
            _recomputeAncestors(index)
    }
    function selectAll(index) {
        if (!_valid(index) || !canSelect(index))
            return
        _setSubtree(index, SelectionType.selected)
        _recomputeAncestors(index)
    }
    function unselectAll(index) {
        if (!_valid(index))
            return
        _setSubtree(index, SelectionType.unselected)
        _recomputeAncestors(index)
    }
    function selectTreeItemById(nodeId) { selectAll(findModelIndexByCameraNodeID(nodeId)) }
    function unselectTreeItemById(nodeId) { unselectAll(findModelIndexByCameraNodeID(nodeId)) }
    function unselectFromRoot() {
        selModel.reset()
    }
    function expandRoot() { expandRootItem() }
    function collapsRoot() { collapseRootItem() }
    function getCurrentSelectedIds() { return selModel.getCurrentSelectedIds() }
    function reserveSelectionIds() {
        var ids = _reserved.slice()
        selModel.getCurrentSelectedIds().forEach(function (id) { if (ids.indexOf(id) < 0) ids.push(id) })
        _reserved = ids
    }
    function revertSelectionIds() {
        unselectFromRoot()
        for (var i = 0; i < _reserved.length; ++i)
            selModel.setSelectionType(_reserved[i], SelectionType.selected)
        // the ancestors' partly selected state follows the restored rows
        if (checkStyle === CheckStyle.relation)
            for (var k = 0; k < _reserved.length; ++k) {
                var idx = findModelIndexByTreeId(_reserved[k])
                if (_valid(idx))
                    _recomputeAncestors(idx)
            }
    }
    function cleanReservedSelectionId() { _reserved = [] }
    // A check-box click: a selected row is unselected (false), any other selected (true).
    function handleClickCheckBox(currentType, index) {
        var related = checkStyle === CheckStyle.relation
        if (currentType === SelectionType.selected) {
            if (related)
                unselectAll(index)
            else
                unselectOne(index)
            return false
        }
        if (related)
            selectAll(index)
        else
            selectOne(index)
        return true
    }

    // A click on a row's box: the new state goes out with the row.
    function _clickBox(index, dataMap) {
        if (!_valid(index))
            return
        var type = selModel.getSelectionType(_treeId(index))
        checkBoxClicked(handleClickCheckBox(type, index), index, dataMap)
    }

    style: TreeStyleDeepBlue {}

    TableViewColumn { role: "dataRole" }

    // A row: its three-state box (a click on it is a check-box click) and the name.
    itemDelegate: Item {
        id: cell
        readonly property var dataMap: styleData.value && typeof styleData.value === "object" ? styleData.value : ({})
        readonly property var rowIndex: styleData.index
        SelectionCheckControl {
            id: check
            treeId: cell.rowIndex && cell.rowIndex.valid ? root._treeId(cell.rowIndex) : undefined
            selectionModel: selModel
        }
        SelectionCheckBox {
            id: box
            checkState: check.checkState
            usable: !root.disableCheckRows && root._rowEnabled(cell.dataMap)
            onBoxClicked: root._clickBox(cell.rowIndex, cell.dataMap)
        }
        SelectionRowName {
            filterString: root.filterString
            x: box.x + box.width + 8
            text: cell.dataMap.nameRole !== undefined ? String(cell.dataMap.nameRole) : ""
        }
    }

    SelectionModel {
        id: selModel
        originalModel: root.model
        idRole: root.verifyTreeIdRole
    }
    Connections {
        target: root.flickableItem
        function onContentYChanged() { root.hideTip() }
    }
}
