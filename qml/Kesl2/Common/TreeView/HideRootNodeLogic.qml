import QtQuick 2.15
import KExtension.Preferences 1.0

// Hides the single root row of a tree (its children become the top rows) where the product's
// preferences ask for it.
Item {
    id: root

    property var model: null
    property var tree: null

    function _hideRootNode() {
        var f = Preferences.settings.feature
        return !!(f && f.tree && f.tree.hideRootNode === true)
    }
    function expandRoot() {
        if (!tree || !model || !_hideRootNode() || model.rowCount() < 1)
            return
        tree.rootIndex = model.index(0, 0)
    }
    function collapseRoot() {
        if (tree && model)
            tree.rootIndex = model.index(-1, -1)
    }
}
