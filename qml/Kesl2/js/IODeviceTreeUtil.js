.import "DeviceQueryTypes.js" as T

// The tree of the input/output device panel: filtering with its "no result" picture, and folding
// the devices that hold inputs and outputs.

function expandRootItem(tree) {
    tree.expandRootItem()
}

function setFilterAndNoResultImageStatus(tree, text, noResultImg) {
    tree.collapseRootItem()
    tree.model.setFilter(text)
    tree.expandRootItem()
    if (noResultImg)
        noResultImg.show = tree.model.rowCount() === 0
}

function _isDiDo(model, index) {
    var rec = model.data(index, T.LogicalTreeRoles.dataRole)
    var t = rec ? rec.typeRole : undefined
    return t === T.LogicalTreeTypes.digitalInput || t === T.LogicalTreeTypes.digitalOutput
}

// A node with an input or output among its children is collapsed and not descended further; any
// other node with children is descended into.
function _collapseDiDoParents(tree, parent) {
    var model = tree.model
    var n = model.rowCount(parent)
    for (var r = 0; r < n; ++r) {
        var idx = model.index(r, 0, parent)
        var children = model.rowCount(idx)
        if (children === 0)
            continue
        var hasDiDo = false
        for (var c = 0; c < children && !hasDiDo; ++c)
            hasDiDo = _isDiDo(model, model.index(c, 0, idx))
        if (hasDiDo)
            tree.collapse(idx)
        else
            _collapseDiDoParents(tree, idx)
    }
}

function collapseAllDIDOParentNodes(tree) {
    if (tree && tree.model)
        _collapseDiDoParents(tree, tree.model.index(-1, -1))
}
