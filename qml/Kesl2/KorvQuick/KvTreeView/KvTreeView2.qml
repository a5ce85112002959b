import QtQuick 2.15
import QtQuick.Controls 1.4
import "../js/FocusFrame.js" as FocusFrame

// The Quick Controls 1 tree over a hierarchical item model, with the walks, expansion and
// scrolling the product's trees use. A row path is the row numbers of an index and its parents,
// from the top level down, joined by "/"; a view row is a row of the rows shown now.
TreeView {
    id: root

    // the style component Qt made for this view's focus frame; it would outlive the view
    property var _focusFrameStyle: null
    // The list makes no row between frames (no cache): a tree that went while its list was making a
    // row there (a live tab closed just after its device tree scrolled) dropped the row half made, and
    // Qt then printed the error it had held back for it (the base table's row reads its row item
    // before its completion sets it). The product's trees are screens of short rows: the rows scrolled
    // in are made within the frame.
    Component.onCompleted: {
        _focusFrameStyle = FocusFrame.styleComponentOf(root)
        if (flickableItem)
            flickableItem.cacheBuffer = 0
    }
    Component.onDestruction: FocusFrame.release(_focusFrameStyle)

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null

    signal scrolling()

    function _valid(index) {
        return index !== undefined && index !== null && index.valid === true
    }
    function genItemObjectName(index) {
        if (!_valid(index))
            return ""
        var parts = []
        for (var i = index; i.valid; i = i.parent)
            parts.unshift(i.row)
        return parts.join("/")
    }
    function _rootRowCount() {
        return model ? model.rowCount(rootIndex) : 0
    }
    // Moves the content down and back up by one pixel so that rows just shown lay out.
    function _nudge() {
        var lv = __listView
        var y = lv.contentY
        lv.contentY = y + 1
        lv.contentY = y
    }
    function scrollToTop() {
        __listView.positionViewAtBeginning()
        _nudge()
    }
    function scrollTo(row) {
        __listView.positionViewAtIndex(row, ListView.Beginning)
        _nudge()
    }
    // The index's place in a depth-first walk from index (0, 0) over every top-level row and all
    // descendants (expanded or not); -1 when the walk does not meet it.
    function modelIndxToRow(index) {
        if (!model || !_valid(index))
            return -1
        var target = genItemObjectName(index)
        var pos = 0
        var found = -1
        var walk = function (parent) {
            var n = model.rowCount(parent)
            for (var r = 0; r < n && found < 0; ++r) {
                var idx = model.index(r, 0, parent)
                if (genItemObjectName(idx) === target) {
                    found = pos
                    return
                }
                ++pos
                walk(idx)
            }
        }
        walk(model.index(-1, -1))
        return found
    }
    // The view row showing the index; -1 when it is not shown.
    function _viewRowOf(index) {
        if (!_valid(index))
            return -1
        var target = genItemObjectName(index)
        for (var r = 0; r < __listView.count; ++r)
            if (genItemObjectName(__model.mapRowToModelIndex(r)) === target)
                return r
        return -1
    }
    function scrollToModelIndex(index) {
        var r = _viewRowOf(index)
        if (r >= 0)
            scrollTo(r)
    }
    // Calls func on every index below parentIndex, each before its children.
    function traversalAll(parentIndex, func) {
        if (!model)
            return
        var parent = _valid(parentIndex) ? parentIndex : model.index(-1, -1)
        var n = model.rowCount(parent)
        for (var r = 0; r < n; ++r) {
            var idx = model.index(r, 0, parent)
            func(idx)
            traversalAll(idx, func)
        }
    }
    function expandItem(index) {
        expand(index)
        _nudge()
    }
    function expandAll(index) {
        if (!model || !_valid(index))
            return
        expand(index)
        traversalAll(index, function (idx) {
            if (model.rowCount(idx) > 0)
                expand(idx)
        })
        _nudge()
    }
    function expandRootItem() {
        if (model && model.rowCount() > 0)
            expandAll(model.index(0, 0))
    }
    function collapseRootItem() {
        if (model && model.rowCount() > 0)
            collapse(model.index(0, 0))
    }
    function collapseAll(index) {
        if (!model || !_valid(index))
            return
        traversalAll(index, function (idx) {
            if (model.rowCount(idx) > 0)
                collapse(idx)
        })
        collapse(index)
    }
    function getItemOfRow(row) {
        return __listView.itemAtIndex(row)
    }
    function unselectAll() {
        if (selection)
            selection.clear()
    }
    // The item delegate of the row's first column.
    function getItemDelegateObj(row) {
        var container = getItemOfRow(row)
        // the list's item holds the row's recycled row item
        var rowItem = container && container.rowItem ? container.rowItem : container
        if (!rowItem)
            return null
        for (var i = 0; i < rowItem.children.length; ++i) {
            var cells = rowItem.children[i].children
            for (var k = 0; k < cells.length; ++k)
                if (cells[k].__index === 0 && cells[k].item)
                    return cells[k].item
        }
        return null
    }
    function forceActiveFocusTo(index) {
        var r = _viewRowOf(index)
        if (r < 0)
            return
        __listView.currentIndex = r
        var it = getItemOfRow(r)
        if (it)
            it.forceActiveFocus()
    }

    onExpanded: _nudge()

    Connections {
        target: root.__listView
        function onContentYChanged() { root.scrolling() }
    }
}
