import QtQuick 2.15
import "../../Topology"
import "."

// The three-state selection kept beside a topology model: one {treeId, selectionType} per row,
// depth first, parents before children. Rows the model gains enter unselected; rows it loses leave.
Item {
    id: root

    property var originalModel: null
    property var selectionTable: []
    property int idRole: TopologyTreeRoles.idRole

    signal dataChanged(var changedTreeId, var selectionType)

    property var _pos: ({})

    function _rows(parentIndex, out) {
        var n = originalModel.rowCount(parentIndex)
        for (var r = 0; r < n; ++r) {
            var idx = originalModel.index(r, 0, parentIndex)
            out.push(idx)
            _rows(idx, out)
        }
        return out
    }
    function _reindex() {
        var pos = {}
        for (var i = 0; i < selectionTable.length; ++i)
            pos[selectionTable[i].treeId] = i
        _pos = pos
    }
    function getSelectionType(treeId) {
        var i = _pos[treeId]
        return i === undefined ? SelectionType.unselected : selectionTable[i].selectionType
    }
    function setSelectionType(treeId, type) {
        var i = _pos[treeId]
        if (i === undefined)
            return
        if (selectionTable[i].selectionType === type)
            return
        selectionTable[i].selectionType = type
        dataChanged(treeId, type)
    }
    // Rebuilds the table from the model; ids already there keep their types.
    function updateSelectionTable() {
        var old = {}
        selectionTable.forEach(function (e) { old[e.treeId] = e.selectionType })
        var table = []
        if (originalModel) {
            var rows = _rows(originalModel.index(-1, -1), [])
            for (var i = 0; i < rows.length; ++i) {
                var id = originalModel.data(rows[i], idRole)
                var type = old[id]
                table.push({ treeId: id, selectionType: type === undefined ? SelectionType.unselected : type })
            }
        }
        // the look-up first: watchers of the table read through it
        var pos = {}
        for (var k = 0; k < table.length; ++k)
            pos[table[k].treeId] = k
        _pos = pos
        selectionTable = table
    }
    // Forgets every type: the table is rebuilt with everything unselected.
    function reset() {
        _pos = {}
        selectionTable = []
        updateSelectionTable()
    }
    function getCurrentSelectedIds() {
        updateSelectionTable()
        return selectionTable.filter(function (e) { return e.selectionType === SelectionType.selected })
                             .map(function (e) { return e.treeId })
    }

    onOriginalModelChanged: updateSelectionTable()

    Connections {
        target: root.originalModel && typeof root.originalModel === "object" ? root.originalModel : null
        ignoreUnknownSignals: true
        function onRowsInserted() { root.updateSelectionTable() }
        function onRowsRemoved() { root.updateSelectionTable() }
        function onModelReset() { root.updateSelectionTable() }
    }
}
