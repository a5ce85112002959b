import QtQuick 2.15

// One node of a KvTreeView: its row (the tree's node component) at its level's indent, and the
// node's place in the tree. The tree makes one for every row on screen (a delegate of its list of
// shown rows, values bound to the row's roles) and, when asked by path for a node that is not on
// screen, one apart that is never drawn (values read once, expansion kept current).
//
//   tree._findColumn("0/2").expanded          // is Station 1 expanded
//   tree._findColumn("0/2").reptChildren.count // its children in the model
//   tree._findColumn("0/2").item.dataMap       // its row's data
Item {
    id: col

    property var tree: null
    property string path: ""
    property int level: 0
    property string nodeId: ""
    property var childModel: null
    property var parentModel: null
    property int rowIndex: -1
    property var rowData
    property string rowName: ""
    property bool expanded: false
    property int childCount: 0
    // the node's check state in the tree's model (Qt.Unchecked, Qt.PartiallyChecked, Qt.Checked)
    property int checkState: Qt.Unchecked
    // in the tree's shown rows (a node apart may be shown but off screen)
    property bool shown: false

    readonly property bool isTreeNodeColumn: true
    readonly property var item: loader.item
    readonly property bool autoExpand: tree !== null && tree._expandId !== "" && tree._expandId === nodeId
    property alias nodeLoader: loader
    // the children, as a repeater of their columns would give them
    property alias reptChildren: kids

    QtObject {
        id: kids
        readonly property int count: col.childCount
        function itemAt(i) {
            return col.tree && i >= 0 && i < count ? col.tree._findColumn(col.path + "/" + i) : null
        }
    }

    function childrenShown() {
        return expanded && childCount > 0
    }
    function toggle() {
        if (tree && childCount > 0)
            tree._setExpanded(path, !expanded, false)
    }
    function enforceExpand() {
        if (tree)
            tree._setExpanded(path, true, true)
    }
    // The row's values are plain assignments kept current by the handlers below
    // (a binding object per value and row costs more than the whole row).
    function _bindRow(row) {
        row.host = tree
        row.node = col
        row.idx = rowIndex
        row.parentModel = parentModel
        row.enableAnchorJumper = tree.enableAnchorJumper
        row.nodeName = rowName
        row.dataMap = rowData
        row.autoExpanded = autoExpand
    }
    // a click or double click of the row (after its own signals)
    function _rowClicked(mouse, doubleClick) {
        var row = loader.item
        if (doubleClick === tree.dbClickExpanded && mouse.button === Qt.LeftButton && row && row.expandable)
            toggle()
    }

    onRowIndexChanged: if (loader.item) loader.item.idx = rowIndex
    onParentModelChanged: if (loader.item) loader.item.parentModel = parentModel
    onRowDataChanged: if (loader.item) loader.item.dataMap = rowData
    onRowNameChanged: if (loader.item) loader.item.nodeName = rowName
    onAutoExpandChanged: if (loader.item) loader.item.autoExpanded = autoExpand

    objectName: "treeNodeColumn"
    visible: shown
    height: tree ? tree.nodeHeight : 0

    Loader {
        id: loader
        active: col.tree !== null
        x: col.tree ? col.level * col.tree.indentSize : 0
        width: Math.max(col.tree ? col.tree.treeViewScrollCtrl.scrollBoundary.width - x : 0, item ? item.contentWidth : 0)
        height: col.height
        sourceComponent: col.tree ? (col.tree.importTreeNode ? col.tree.importTreeNode : col.tree._defaultNode) : null
        onLoaded: col._bindRow(item)
        onWidthChanged: if (col.tree) col.tree._widthsChanged()
    }
}
