import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQml.Models 2.15
import "../../Common/TreeView"
import "../../Common/Topology"
import "."

// The device tree of the settings pages: one column of node records (role "dataRole"), renaming
// in place (F2 or the context menu), a busy, done or failed mark per node while the page works on
// it, the context menu asked of the page, and tips after a rest. Nodes whose type is listed in
// `nonEditableNodeType` can be neither renamed nor given a menu.
Tree {
    id: root

    property int nodeTypeColumnWidth: 150
    property string filterString: ""
    property var nonEditableNodeType: []
    property int showTipInterval: 1000
    // the role that names a node, for finding its row
    property int idRole: TopologyTreeRoles.idRole

    signal rename(var nodeType, var id, string newName)
    signal openRightClickMenu(var nodeType, var posInView, var renameFunc, var nodeId)
    signal showTip(var nodeType, var posInView, var id)
    signal hideTip()
    // the menu's pointer selected this node, which was not selected before
    signal menuSelection(var index)

    // The model index of the node with this id (exact, case-sensitive, at any depth); null if none.
    function findNode(id) {
        if (!model || model.rowCount() === 0)
            return null
        var hits = model.match(model.index(0, 0), idRole, id, 1,
                               Qt.MatchFixedString | Qt.MatchCaseSensitive | Qt.MatchRecursive)
        return hits.length > 0 ? hits[0] : null
    }
    // Makes the node the only selected one, as the right button does on a node not selected yet
    // (announced by menuSelection); its index, or null when the tree has no such node.
    function selectNode(id) {
        var index = findNode(id)
        if (!index || !selection)
            return null
        selection.select(index, ItemSelectionModel.ClearAndSelect)
        selection.setCurrentIndex(index, ItemSelectionModel.NoUpdate)
        menuSelection(index)
        return index
    }
    // Opens the rename box on the first selected node shown.
    function renameSelected() {
        var list = selection ? selection.selectedIndexes : []
        for (var i = 0; i < list.length; ++i) {
            var row = _viewRowOf(list[i])
            var delegate = row >= 0 ? getItemDelegateObj(row) : null
            if (delegate)
                return delegate.openRenameBox()
        }
        return false
    }

    frameVisible: false
    backgroundVisible: false
    style: TreeStyleDark {}
    itemDelegate: ItemDelegate { view: root }

    Keys.onPressed: {
        if (event.key === Qt.Key_F2) {
            renameSelected()
            event.accepted = true
        }
    }

    TableViewColumn {
        role: "dataRole"
        width: Math.max(0, root.width - (root.__verticalScrollBar.visible ? root.__verticalScrollBar.width : 0))
    }

    Connections {
        target: root.flickableItem
        function onContentYChanged() { root.hideTip() }
    }
}
