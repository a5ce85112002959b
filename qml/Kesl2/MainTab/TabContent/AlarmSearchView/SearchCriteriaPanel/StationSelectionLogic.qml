import QtQuick 2.15
import "../../../../Common/Topology"
import "../../../../Common/TreeView/SelectionTree"

// What the station picker does with its tree: the filter rules of a text (connected stations whose
// name holds it), the filter applied with the root collapsed and expanded again, and the selection,
// which survives the filter: stations it hides stay chosen until it shows them again.
//   logic.applyFilter("Sta"); logic.selectedIds()   // ["", "S_1", ...]
QtObject {
    id: logic

    property var tree: null
    property var model: null
    // chosen stations the filter hides now
    property var hiddenIds: []
    property bool notFound: false

    function filterRules(text) {
        return [{ role: "nameRole", value: String(text) }, { role: "connectedRole", value: true },
                { role: "nodeTypeRole", value: TopologyNodeType.station }]
    }
    function rowCount() { return model && typeof model.rowCount === "function" ? model.rowCount() : 0 }
    function rootIndex() { return model ? model.index(0, 0) : null }
    function shownIds() {
        var ids = []
        if (tree)
            tree.traversalAll(null, function (idx) { ids.push(String(tree._treeId(idx))) })
        return ids
    }
    function selectedIds() {
        var ids = tree ? tree.getCurrentSelectedIds().map(String) : []
        hiddenIds.forEach(function (id) {
            if (ids.indexOf(id) < 0)
                ids.push(id)
        })
        return ids
    }
    function expandRoot() {
        if (tree && rowCount() > 0)
            tree.expandAll(rootIndex())
    }
    function applyFilter(text) {
        var chosen = selectedIds()
        if (tree)
            tree.collapsRoot()
        if (model && typeof model.setFilter === "function")
            model.setFilter(filterRules(text))
        notFound = rowCount() === 0
        var shown = shownIds()
        var hidden = []
        chosen.forEach(function (id) {
            if (shown.indexOf(id) < 0)
                hidden.push(id)
            else
                tree.selectionModel.setSelectionType(id, SelectionType.selected)
        })
        hiddenIds = hidden
        expandRoot()
    }
    function selectEverything() {
        var root = rootIndex()
        if (tree && root && root.valid)
            tree.selectAll(root)
    }
    function clearEverything() {
        if (tree)
            tree.unselectFromRoot()
        hiddenIds = []
    }
    function start(text) {
        if (model && typeof model.sortModel === "function")
            model.sortModel()
        applyFilter(text)
        selectEverything()
    }
}
