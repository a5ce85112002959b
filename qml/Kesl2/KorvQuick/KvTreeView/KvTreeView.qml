import QtQuick 2.15
import "../KvScrollArea"
import "."

// A tree drawn by itself over a list model whose items carry their child model (idRole, nameRole,
// levelRole, childModelRole and, when present, jsonValueRole). Every node is a column of its row
// (importTreeNode, or DefaultTreeNode) and a repeater of the same column over its child model, so
// every row of the model exists; hidden columns take no room. A row path is the row numbers from
// the top level down, joined by "/".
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
    property alias viewerInfo: topRepeater
    property alias treeViewScrollCtrl: scroll
    property alias timerAnchorJumper: anchorTimer
    property alias verticalBarPolicy: scroll.verticalBarPolicy
    property alias horizontalBarPolicy: scroll.horizontalBarPolicy

    // the id last asked to expand by expandPaths: the row with this id expands when it loads
    property string _expandId: ""
    property var _jumpRow: null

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

    function _levelListed(level) {
        var l = defaultExpandLevelList
        if (!l)
            return false
        for (var i = 0; i < l.length; ++i)
            if (Number(l[i]) === level)
                return true
        return false
    }

    // The node column at a row path, without logging.
    function _findColumn(rowPath) {
        var parts = String(rowPath).split("/")
        var rept = topRepeater
        var col = null
        for (var i = 0; i < parts.length; ++i) {
            if (!/^[0-9]+$/.test(parts[i]))
                return null
            var row = Number(parts[i])
            if (!rept || row >= rept.count)
                return null
            col = rept.itemAt(row)
            if (!col)
                return null
            rept = col.reptChildren
        }
        return col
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
            // a row already asked keeps its flag: clear first so that asking again expands again
            _expandId = ""
            _expandId = String(idList[i])
        }
    }
    function expandTreeItem(rowPath) {
        var parts = String(rowPath).split("/")
        var ids = []
        var rept = topRepeater
        for (var i = 0; i < parts.length; ++i) {
            var row = Number(parts[i])
            var col = (rept && /^[0-9]+$/.test(parts[i]) && row < rept.count) ? rept.itemAt(row) : null
            if (!col)
                break
            ids.push(col.nodeId)
            rept = col.reptChildren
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

    // The widest content width among the rows shown now.
    function getMaxNodeWidth() {
        var best = 0
        var stack = []
        for (var i = 0; i < topRepeater.count; ++i)
            stack.push(topRepeater.itemAt(i))
        while (stack.length > 0) {
            var col = stack.pop()
            if (!col || !col.shown)
                continue
            if (col.item && col.item.contentWidth > best)
                best = col.item.contentWidth
            if (!col.expanded && !col.childrenShown())
                continue
            for (var k = 0; k < col.reptChildren.count; ++k)
                stack.push(col.reptChildren.itemAt(k))
        }
        return best
    }

    // Scrolls by the row's place in the view, never past the end of the content.
    function _jumpTo(row) {
        var p = row.mapToItem(scroll, 0, 0)
        var target = scroll.scrollBoundary.contentY + p.y
        if (target > scroll.maxContentY)
            scroll.scrollToEnd()
        else
            scroll.scrollToYPosition(target)
    }

    Timer {
        id: anchorTimer
        interval: 10
        onTriggered: if (root._jumpRow) root._jumpTo(root._jumpRow)
    }

    ListModel { id: emptyModel }

    Component {
        id: defaultNode
        DefaultTreeNode {}
    }

    Component {
        id: columnComponent

        Column {
            id: col

            readonly property bool isTreeNodeColumn: true
            readonly property int rowIndex: index
            readonly property int level: model.levelRole !== undefined && model.levelRole !== null
                                         ? Number(model.levelRole) : 0
            readonly property string nodeId: model.idRole !== undefined && model.idRole !== null
                                             ? String(model.idRole) : ""
            readonly property var childModel: model.childModelRole ? model.childModelRole : null
            readonly property var parentModel: parent && parent.isTreeNodeColumn ? parent.childModel : root.model
            readonly property var item: loader.item
            // shown: set by the tree (the item's own visible also reads false under a hidden parent)
            property bool shown: false
            property bool expanded: false
            property bool _started: false
            property alias reptChildren: rept
            property alias nodeLoader: loader

            function childrenShown() {
                for (var i = 0; i < rept.count; ++i) {
                    var c = rept.itemAt(i)
                    if (c && c.shown)
                        return true
                }
                return false
            }
            function setShown(s) {
                shown = s
                visible = s
            }
            function toggle() {
                var now = !expanded
                for (var i = 0; i < rept.count; ++i) {
                    var c = rept.itemAt(i)
                    if (c)
                        c.setShown(!c.shown)
                }
                if (rept.count > 0)
                    expanded = now
            }
            function enforceExpand() {
                for (var i = 0; i < rept.count; ++i) {
                    var c = rept.itemAt(i)
                    if (c)
                        c.setShown(true)
                }
                expanded = true
                if (root.enableAnchorJumper && loader.item) {
                    root._jumpRow = loader.item
                    anchorTimer.restart()
                }
            }
            function _start() {
                if (_started || !parent)
                    return
                _started = true
                var parentCol = parent.isTreeNodeColumn ? parent : null
                setShown(level === 0 || root._levelListed(level) || (parentCol ? parentCol.expanded : false))
                if (root._levelListed(level + 1))
                    expanded = true
            }
            // The row's values are plain assignments kept current by the handlers below
            // (a binding object per value and row costs more than the whole row).
            function _bindRow(row) {
                row.host = root
                row.node = col
                row.idx = rowIndex
                row.parentModel = parentModel
                row.enableAnchorJumper = root.enableAnchorJumper
                row.nodeName = rowName
                row.dataMap = rowData
                row.autoExpanded = autoExpand
                if (root.defaultExpanded)
                    enforceExpand()
            }
            // a click or double click of the row (after its own signals)
            function _rowClicked(mouse, doubleClick) {
                var row = loader.item
                if (doubleClick === root.dbClickExpanded && mouse.button === Qt.LeftButton && row && row.expandable)
                    toggle()
            }

            readonly property var rowData: model.jsonValueRole !== undefined
                                           ? model.jsonValueRole
                                           : (parentModel && parentModel.get ? parentModel.get(rowIndex) : undefined)
            readonly property string rowName: model.nameRole !== undefined && model.nameRole !== null
                                              ? String(model.nameRole) : ""
            readonly property bool autoExpand: root._expandId !== "" && root._expandId === nodeId
            onRowIndexChanged: if (loader.item) loader.item.idx = rowIndex
            onParentModelChanged: if (loader.item) loader.item.parentModel = parentModel
            onRowDataChanged: if (loader.item) loader.item.dataMap = rowData
            onRowNameChanged: if (loader.item) loader.item.nodeName = rowName
            onAutoExpandChanged: if (loader.item) loader.item.autoExpanded = autoExpand

            objectName: "treeNodeColumn"
            visible: false
            onParentChanged: _start()
            Component.onCompleted: _start()

            Loader {
                id: loader
                x: col.level * root.indentSize
                width: Math.max(scroll.scrollBoundary.width - x, item ? item.contentWidth : 0)
                height: root.nodeHeight
                sourceComponent: root.importTreeNode ? root.importTreeNode : defaultNode
                onLoaded: col._bindRow(item)
            }
            Repeater {
                id: rept
                model: col.childModel ? col.childModel : emptyModel
                delegate: columnComponent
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

        Column {
            id: topColumn
            objectName: "treeTopColumn"
            Repeater {
                id: topRepeater
                model: root.model ? root.model : emptyModel
                delegate: columnComponent
            }
        }
    }
}
