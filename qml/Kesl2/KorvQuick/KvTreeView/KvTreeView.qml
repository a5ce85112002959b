import QtQuick 2.15
import com.korvane.kvflattreemodel 1.0
import "../KvScrollArea"
import "."

// A tree drawn by itself over a list model whose items carry their child model (idRole, nameRole,
// levelRole, childModelRole and, when present, jsonValueRole). The nodes shown (every top-level
// node, and the children of every expanded shown node) are one flat list (KvFlatTreeModel); a
// list view over it makes a node column (TreeNodeColumn: the row, importTreeNode or
// DefaultTreeNode, at its level's indent) only for the rows on screen, so a tree of 50,000
// cameras costs the rows a window shows. A node asked for by path that is not on screen gets a
// column apart, never drawn. A row path is the row numbers from the top level down, joined by "/".
Rectangle {
    id: root

    property var model: null
    property Component importTreeNode: null
    property real nodeWidth: _GProperty_.kvTreeView.nodeWidth
    property real nodeHeight: _GProperty_.kvTreeView.nodeHeight
    property real indentSize: _GProperty_.kvTreeView.indentSize
    property bool dbClickExpanded: false
    property bool defaultExpanded: false
    property var defaultExpandLevelList: []
    property bool enableAnchorJumper: false
    property var mouseInfo: undefined
    // the top-level nodes: count, and itemAt(row) their columns
    property alias viewerInfo: topRows
    property alias treeViewScrollCtrl: scroll
    property alias timerAnchorJumper: anchorTimer
    property alias verticalBarPolicy: scroll.verticalBarPolicy
    property alias horizontalBarPolicy: scroll.horizontalBarPolicy
    // the rows shown, as one flat list model
    property alias flatModel: flat

    // the id last asked to expand by expandPaths: the row with this id expands when it loads
    property string _expandId: ""
    // the path of the node to scroll to when the anchor timer fires
    property string _jumpPath: ""
    property alias _defaultNode: defaultNode
    // columns apart, by path, made since the tree last changed
    property var _apart: ({})
    property int _apartRevision: -1
    property real _widestRow: 0
    property bool _ready: false

    signal nodeClicked(int index, var dataMap, int btnType, var pos)
    signal nodeDBClicked(int index, var dataMap, int btnType, var pos)
    signal nodePressed(int index, var dataMap, int btnType, var pos, var node)
    signal nodeRelease(int index, var dataMap, var pos)
    signal nodeEntered(int index, var dataMap, var pos)
    signal nodeExited()
    signal bgClicked(var mouse)
    signal bgEntered()
    signal bgExited()

    color: "#2b3033"
    clip: true

    // Called with the id of every node as it joins the tree (every node when the model is set);
    // the product's trees keep their books here. row is null: the node may have no row on screen.
    function _registerRow(id, row) {
    }
    // ids: the node ids of the data maps (nodeIDRole, else idRole), as the rows read them; while
    // this runs, flatModel.addedValues(keys) reads other values of the same nodes
    function _registerNodes(ids) {
        for (var i = 0; i < ids.length; ++i)
            _registerRow(ids[i], null)
    }
    function _nodesAdded() {
        var ids = flat.addedValues(["nodeIDRole", "idRole"])
        for (var i = 0; i < ids.length; ++i)
            ids[i] = ids[i] === undefined || ids[i] === null ? "" : String(ids[i])
        _registerNodes(ids)
        // the node last asked to expand by id expands when it comes
        if (_expandId !== "" && flat.addedValues(["idRole"]).some(function (v) { return String(v) === _expandId }))
            flat.setIdExpanded(_expandId, true)
    }

    function _startDepths() {
        var l = defaultExpandLevelList
        var out = []
        for (var i = 0; l && i < l.length; ++i)
            if (Number(l[i]) >= 1)
                out.push(Number(l[i]) - 1)
        return out
    }

    // The node column at a row path, without logging: the row on screen, or a column apart.
    function _findColumn(rowPath) {
        var path = String(rowPath)
        if (!/^[0-9]+(\/[0-9]+)*$/.test(path) || !flat.pathExists(path))
            return null
        var r = flat.rowOfPath(path)
        if (r >= 0) {
            rows.forceLayout()
            var shownCol = rows.itemAtIndex(r)
            if (shownCol)
                return shownCol
        }
        if (_apartRevision !== flat.revision) {
            _apart = {}
            _apartRevision = flat.revision
        }
        var c = _apart[path]
        if (c)
            return c
        var d = flat.nodeData(path)
        var parentModel = d.treeSourceModel
        c = apartColumn.createObject(null, {
            path: path,
            level: d.levelRole !== undefined && d.levelRole !== null ? Number(d.levelRole) : d.treeDepth,
            nodeId: d.idRole !== undefined && d.idRole !== null ? String(d.idRole) : "",
            childModel: d.treeChildModel,
            parentModel: parentModel,
            rowIndex: d.treeSourceRow,
            rowData: d.jsonValueRole !== undefined ? d.jsonValueRole
                                                  : (parentModel && parentModel.get ? parentModel.get(d.treeSourceRow) : undefined),
            rowName: d.nameRole !== undefined && d.nameRole !== null ? String(d.nameRole) : "",
            childCount: d.treeChildCount,
            shown: d.row >= 0
        })
        _apart[path] = c
        return c
    }
    // Expands or collapses the node at the path; an expansion asked by the node scrolls it into view.
    function _setExpanded(path, on, jump) {
        flat.setPathExpanded(path, on)
        if (on && jump && enableAnchorJumper) {
            _jumpPath = path
            anchorTimer.restart()
        }
    }

    function getColNode(rowPath) {
        var col = _findColumn(rowPath)
        if (!col) {
            _GLog_.log(_GLog_.error, "TimeSearch", "Find item undefined!!")
            return undefined
        }
        return col
    }
    function getTreeItem(rowPath) {
        var col = getColNode(rowPath)
        return col && col.item ? col.item : undefined
    }
    function treeItemExist(rowPath) {
        return getTreeItem(rowPath) !== undefined
    }
    function getTreeNodeName(rowPath) {
        var it = getTreeItem(rowPath)
        if (!it)
            return ""
        if (it.nodeInfo)
            return it.nodeInfo.text
        if (it.nodeNameInfo)
            return it.nodeNameInfo.text
        return it.nodeName
    }
    function getTreeNodeConnected(rowPath) {
        var it = getTreeItem(rowPath)
        return it && it.connected !== undefined ? it.connected : ""
    }
    function getTreeNodeProp(rowPath, name) {
        var it = getTreeItem(rowPath)
        return it && it[name] !== undefined ? it[name] : ""
    }
    function getTreeNodeChildrenCnt(rowPath) {
        var col = getColNode(rowPath)
        return col ? col.reptChildren.count : -1
    }

    function expandPaths(idList) {
        for (var i = 0; i < idList.length; ++i) {
            var id = String(idList[i])
            // a row already asked keeps its flag: clear first so that asking again expands again
            _expandId = ""
            _expandId = id
            var path = flat.pathOfId(id)
            if (path !== "")
                _setExpanded(path, true, true)
        }
    }
    function expandTreeItem(rowPath) {
        var parts = String(rowPath).split("/")
        var ids = []
        var path = ""
        for (var i = 0; i < parts.length; ++i) {
            if (!/^[0-9]+$/.test(parts[i]))
                break
            path = path === "" ? parts[i] : path + "/" + parts[i]
            if (!flat.pathExists(path))
                break
            var d = flat.nodeData(path)
            ids.push(d.idRole !== undefined && d.idRole !== null ? String(d.idRole) : "")
        }
        expandPaths(ids)
    }
    function scrollToItem(rowPath) {
        var parts = String(rowPath).split("/")
        var y = 0
        for (var i = 1; i < parts.length; ++i)
            y += Number(parts[i]) + 1
        scroll.scrollToYPosition(y * nodeHeight)
    }

    // The rows on screen (and in the list's cache), as columns.
    function _rowsMade() {
        rows.forceLayout()
        var out = []
        var first = Math.max(0, Math.floor(rows.contentY / nodeHeight) - 40)
        var last = Math.min(flat.count, first + Math.ceil(rows.height / nodeHeight) + 80)
        for (var r = first; r < last; ++r) {
            var c = rows.itemAtIndex(r)
            if (c)
                out.push(c)
        }
        return out
    }
    // The widest content width among the rows shown and made (the rows on screen).
    function getMaxNodeWidth() {
        var best = 0
        var made = _rowsMade()
        for (var i = 0; i < made.length; ++i)
            if (made[i].item && made[i].item.contentWidth > best)
                best = made[i].item.contentWidth
        return best
    }
    function _widthsChanged() {
        if (_ready)
            Qt.callLater(_measureRows)
    }
    function _measureRows() {
        var widest = 0
        var made = _rowsMade()
        for (var i = 0; i < made.length; ++i) {
            var l = made[i].nodeLoader
            widest = Math.max(widest, l.x + l.width)
        }
        _widestRow = widest
    }

    // Scrolls by the row's place in the view, never past the end of the content.
    function _jumpTo(row) {
        var p = row.mapToItem(scroll, 0, 0)
        _jumpToY(scroll.scrollBoundary.contentY + p.y)
    }
    function _jumpToY(target) {
        if (target > scroll.maxContentY)
            scroll.scrollToEnd()
        else
            scroll.scrollToYPosition(target)
    }

    KvFlatTreeModel {
        id: flat
        sourceModel: root._ready ? root.model : null
        startExpandedDepths: root._startDepths()
        expandNewNodes: root.defaultExpanded
        onNodesAdded: root._nodesAdded()
    }
    Component.onCompleted: _ready = true

    Timer {
        id: anchorTimer
        interval: 10
        onTriggered: {
            var r = flat.rowOfPath(root._jumpPath)
            if (r >= 0)
                root._jumpToY(r * root.nodeHeight)
        }
    }

    QtObject {
        id: topRows
        readonly property int count: {
            flat.revision
            return root.model && root.model.rowCount ? root.model.rowCount() : 0
        }
        function itemAt(i) {
            return root._findColumn(String(i))
        }
    }

    Component {
        id: defaultNode
        DefaultTreeNode {}
    }
    Component {
        id: apartColumn
        TreeNodeColumn {
            tree: root
            expanded: {
                flat.revision
                return flat.isPathExpanded(path)
            }
            checkState: {
                flat.revision
                return flat.checkStateOfPath(path)
            }
        }
    }

    KvScrollArea {
        id: scroll
        objectName: "treeScrollArea"
        anchors.fill: parent
        color: "transparent"
        onClicked: root.bgClicked(mouse)
        onEntered: root.bgEntered()
        onExited: root.bgExited()

        // as tall as every row shown; the list inside covers only the window onto it
        Item {
            id: canvas
            objectName: "treeTopColumn"
            width: Math.max(scroll.scrollBoundary.width, root._widestRow)
            height: flat.count * root.nodeHeight

            ListView {
                id: rows
                objectName: "treeRows"
                readonly property real windowY: Math.max(0, Math.min(scroll.scrollBoundary.contentY,
                                                                      canvas.height - height))
                y: windowY
                contentY: windowY
                width: canvas.width
                height: Math.min(canvas.height, scroll.scrollBoundary.height)
                interactive: false
                cacheBuffer: root.nodeHeight * 10
                // a row scrolled out serves the next row scrolled in (its node component stays loaded)
                reuseItems: true
                model: flat
                delegate: TreeNodeColumn {
                    tree: root
                    width: canvas.width
                    path: model.treePath
                    level: model.levelRole !== undefined && model.levelRole !== null ? Number(model.levelRole) : model.treeDepth
                    nodeId: model.idRole !== undefined && model.idRole !== null ? String(model.idRole) : ""
                    childModel: model.treeChildModel
                    parentModel: model.treeSourceModel
                    rowIndex: model.treeSourceRow
                    rowData: model.jsonValueRole !== undefined
                             ? model.jsonValueRole
                             : (parentModel && parentModel.get ? parentModel.get(rowIndex) : undefined)
                    rowName: model.nameRole !== undefined && model.nameRole !== null ? String(model.nameRole) : ""
                    expanded: model.treeExpanded
                    checkState: model.treeCheckState
                    childCount: model.treeChildCount
                    shown: true
                    Component.onDestruction: if (root._ready) root._widthsChanged()
                }
            }
        }
    }
}
