// Cell search over a layout panel's cells. The panel's position delegates are collected by
// updateDelegateItemList(cellPanel) (its children that are focus scopes in use: a layout's parked
// positions are left out); each delegate holds its cell in `cellRect`, whose `isEmpty`, `isEmap`,
// `nodeID` and `mapID` are read.

var _delegates = []

function updateDelegateItemList(cellPanel) {
    _delegates = []
    if (!cellPanel)
        return
    for (var i = 0; i < cellPanel.children.length; ++i) {
        var c = cellPanel.children[i]
        if (String(c).indexOf("FocusScope") >= 0 && c.inUse !== false)
            _delegates.push(c)
    }
    // Children come in creation order; positions may have moved since.
    _delegates.sort(function (a, b) { return a.cellIdx - b.cellIdx })
}

function getLayoutPanelViewCell(index) {
    if (index < 0 || index >= _delegates.length)
        return null
    return _delegates[index].cellRect || null
}

function isCellEmpty(index) {
    var cell = getLayoutPanelViewCell(index)
    return !cell || cell.isEmpty
}

function cellHasCamera(index) {
    var cell = getLayoutPanelViewCell(index)
    return !!cell && !cell.isEmpty && !cell.isEmap
}

function cellHasEMap(index) {
    var cell = getLayoutPanelViewCell(index)
    return !!cell && !cell.isEmpty && !!cell.isEmap
}

function getCellIndexByNodeID(nodeID) {
    if (nodeID === undefined || nodeID === null || nodeID === "")
        return -1
    for (var i = 0; i < _delegates.length; ++i) {
        if (cellHasCamera(i) && getLayoutPanelViewCell(i).nodeID === nodeID)
            return i
    }
    return -1
}

function getFirstEmptyCellIndex() {
    for (var i = 0; i < _delegates.length; ++i) {
        if (isCellEmpty(i))
            return i
    }
    return -1
}

// The first index after `from` (cyclically, `from` itself last or left out) that passes the test.
function _cyclicFind(from, includeFrom, test) {
    var n = _delegates.length
    var steps = includeFrom ? n : n - 1
    for (var k = 1; k <= steps; ++k) {
        var i = ((from + k) % n + n) % n
        if (test(i))
            return i
    }
    return -1
}

function getNextInsertCellIndex(currentSelectedIndex) {
    var empty = getFirstEmptyCellIndex()
    if (empty >= 0 || _delegates.length === 0)
        return empty
    var next = currentSelectedIndex + 1
    return (next >= _delegates.length || next < 0) ? 0 : next
}

function findNextCameraCellIndex(currentIndex) {
    if (_delegates.length === 0)
        return -1
    return _cyclicFind(currentIndex, true, cellHasCamera)
}

function getNextInsertCellIndexExceptEMapCell(currentSelectedIndex) {
    var empty = getFirstEmptyCellIndex()
    return empty >= 0 ? empty : findNextCameraCellIndex(currentSelectedIndex)
}

function getNextCellIndexIsNotEmpty(currentSelectedIndex) {
    if (_delegates.length === 0)
        return -1
    return _cyclicFind(currentSelectedIndex, false, function (i) {
        return i !== currentSelectedIndex && (cellHasCamera(i) || cellHasEMap(i))
    })
}

function getNonEmptyCellIndexList() {
    var out = []
    for (var i = 0; i < _delegates.length; ++i) {
        if (!isCellEmpty(i))
            out.push(i)
    }
    return out
}

function getAllAppliedCameraNodeID() {
    var out = []
    for (var i = 0; i < _delegates.length; ++i) {
        if (cellHasCamera(i) && getLayoutPanelViewCell(i).nodeID)
            out.push(getLayoutPanelViewCell(i).nodeID)
    }
    return out
}

function getAllAppliedEMapID() {
    var out = []
    for (var i = 0; i < _delegates.length; ++i) {
        if (cellHasEMap(i) && getLayoutPanelViewCell(i).mapID)
            out.push(getLayoutPanelViewCell(i).mapID)
    }
    return out
}

function getCellRectInLayoutPanel(index, panel) {
    var cell = getLayoutPanelViewCell(index)
    if (!cell || !panel)
        return Qt.rect(0, 0, 0, 0)
    var p = cell.mapToItem(panel, 0, 0)
    return Qt.rect(p.x, p.y, cell.width, cell.height)
}

function highlightCameraOnAllEMapCells(currentSelectedIndex) {
    var selected = getLayoutPanelViewCell(currentSelectedIndex)
    var nodeID = (selected && !selected.isEmpty && !selected.isEmap) ? selected.nodeID : ""
    for (var i = 0; i < _delegates.length; ++i) {
        if (cellHasEMap(i))
            getLayoutPanelViewCell(i).highlightNodeIDOnEMap(nodeID)
    }
}
