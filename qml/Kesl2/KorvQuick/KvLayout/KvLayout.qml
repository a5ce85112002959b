import QtQuick 2.15
import "KvLayoutGeometry.js" as Geometry
import "../../js/LayoutTypeChecker.js" as LayoutTypeChecker

// Cells placed by a layout scheme ({cellnumber, cellRect: [[x, y, w, h] fractions]}). Each
// position holds one cell made from displayCellItem; the cells (and the streams in them) survive
// scheme changes, merges and swaps: a position keeps its cell while only its rectangle changes, and
// swapping moves the cells themselves. reset() tells the owner that the set of positions changed.
// With keepsCells, the positions that a smaller scheme drops are parked: their cells stay, hidden,
// after the scheme's positions, and a larger scheme shows them again instead of making new ones
// (making and deleting cells is most of a scheme change). Parked cells are no positions: indexes,
// counts and getCellItem know only the scheme's.
Item {
    id: layout

    property Component displayCellItem: null
    readonly property var scheme: core.scheme
    readonly property bool isSingleView: singleViewIdx >= 0
    property int singleViewIdx: -1
    property bool keepsCells: false
    // The positions of the scheme (the repeater also holds the parked ones after them).
    readonly property int positionCount: core.shown
    property alias reptLayoutCells: rept
    // What the cells leave uncovered, [x, y, width, height] each (a single view covers it all; no
    // scheme, no cells): what lies behind the layout shows there and nowhere else.
    readonly property var uncoveredRects: Geometry.uncoveredRects(!core.scheme ? [] : singleViewIdx >= 0 ? [[0, 0, 1, 1]]
                                                                                                       : core.scheme.cellRect,
                                                                  width, height)
    readonly property bool cellsCoverLayout: uncoveredRects.length === 0 && width > 0 && height > 0

    signal reset()

    function setScheme(newScheme) {
        core.applyScheme(newScheme)
        reset()
    }

    function mergeCells(srcIndex, mergedIndices) {
        var set = core.indexSet(srcIndex, mergedIndices)
        if (set === null)
            return false
        var box = Geometry.mergeRect(set.map(function (i) { return core.scheme.cellRect[i] }))
        if (box === null)
            return false
        core.leaveSingleView()
        var target = set[0]
        if (target !== srcIndex)
            core.exchange(target, srcIndex)
        var s = Geometry.cloneScheme(core.scheme)
        s.cellRect[target] = box
        var others = set.slice(1)
        core.removePositions(others)
        others.slice().reverse().forEach(function (i) { s.cellRect.splice(i, 1) })
        s.cellnumber -= others.length
        core.applyScheme(s)
        reset()
        return true
    }

    function setSchemeByInsert(newScheme, srcIndex, insertIndices) {
        // Only the inverse of a merge: the scheme must have exactly the positions that come back.
        if (!core.validScheme(newScheme) || !Array.isArray(insertIndices) || !core.validIndex(srcIndex)
                || newScheme.cellnumber !== core.shown + insertIndices.length
                || insertIndices.some(function (i) {
                    return typeof i !== "number" || Math.floor(i) !== i || i < 0 || i >= newScheme.cellnumber
                }))
            return false
        core.leaveSingleView()
        var order = Geometry.splitBackOrder(srcIndex, insertIndices)
        order.insert.forEach(function (i) {
            var r = newScheme.cellRect[i]
            // Counted first: the last shown cell stays shown while the rows move.
            ++core.shown
            positions.insert(i, { wX: r[0], wY: r[1], wWidth: r[2], wHeight: r[3] })
        })
        if (order.exchange >= 0)
            core.exchange(order.exchange, srcIndex)
        core.applyScheme(newScheme)
        reset()
        return true
    }

    function swapCells(srcIdx, dstIdx) {
        if (!core.validIndex(srcIdx) || !core.validIndex(dstIdx) || srcIdx === dstIdx)
            return
        core.exchange(srcIdx, dstIdx)
        ;[srcIdx, dstIdx].forEach(function (i) {
            // Shown again so that a tile redraws at its new place.
            var cell = getCellItem(i)
            if (cell) {
                cell.visible = false
                cell.visible = true
            }
        })
        reset()
    }

    function showSingleViewOnCell(cellIdx) {
        if (!core.validIndex(cellIdx))
            return
        core.leaveSingleView()
        core.setRect(cellIdx, [0, 0, 1, 1])
        singleViewIdx = cellIdx
    }

    function switchToNormalView() {
        core.leaveSingleView()
    }

    function getCellItem(index) {
        if (!core.validIndex(index))
            return null
        var shell = rept.itemAt(index)
        return shell ? shell.cellRect : null
    }

    ListModel { id: positions }

    Repeater {
        id: rept
        model: positions
        delegate: FocusScope {
            id: shell
            objectName: "cellShell" + index
            property int cellIdx: index
            property Item cellRect: null
            // Parked positions are the rows after the scheme's.
            readonly property bool inUse: index < core.shown
            // Rounded down like Geometry.pixelRect (plain bindings: a layout change re-evaluates many).
            x: Math.floor(wX * layout.width)
            y: Math.floor(wY * layout.height)
            width: Math.floor(wWidth * layout.width)
            height: Math.floor(wHeight * layout.height)
            z: layout.singleViewIdx === index ? 1 : 0
            visible: inUse

            Component.onCompleted: {
                if (layout.displayCellItem)
                    cellRect = layout.displayCellItem.createObject(shell, { "anchors.fill": shell })
            }
        }
    }

    QtObject {
        id: core
        // Positions of the scheme: the first rows of the model; parked rows follow.
        property int shown: 0
        property var scheme: ({ cellnumber: 4, cellRect: [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5],
                                                          [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]] })

        function validScheme(s) {
            if (!LayoutTypeChecker.isLayout(s))
                return false
            var problem = Geometry.schemeProblem(s)
            if (problem !== "") {
                if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                    _GLog_.log(_GLog_.info, "LayoutChecker", "ERR:" + problem)
                return false
            }
            return true
        }

        function validIndex(i) {
            return typeof i === "number" && Math.floor(i) === i && i >= 0 && i < shown
        }

        // The source and the merged indexes as a sorted set; null when one is not a position.
        function indexSet(srcIndex, mergedIndices) {
            if (!validIndex(srcIndex) || !Array.isArray(mergedIndices))
                return null
            var set = [srcIndex]
            for (var k = 0; k < mergedIndices.length; ++k) {
                if (!validIndex(mergedIndices[k]))
                    return null
                if (set.indexOf(mergedIndices[k]) < 0)
                    set.push(mergedIndices[k])
            }
            return set.sort(function (a, b) { return a - b })
        }

        function setRect(i, r) {
            // Unchanged rows are left alone: every change re-places the cell.
            var row = positions.get(i)
            if (row.wX !== r[0] || row.wY !== r[1] || row.wWidth !== r[2] || row.wHeight !== r[3])
                positions.set(i, { wX: r[0], wY: r[1], wWidth: r[2], wHeight: r[3] })
        }

        // Removes positions (ascending indexes), runs of neighbours at once, the highest first.
        function removePositions(sortedIndexes) {
            var k = sortedIndexes.length - 1
            while (k >= 0) {
                var first = k
                while (first > 0 && sortedIndexes[first - 1] === sortedIndexes[first] - 1)
                    --first
                positions.remove(sortedIndexes[first], k - first + 1)
                shown -= k - first + 1
                k = first - 1
            }
        }

        // The cells of two positions change places; each position keeps its rectangle.
        function exchange(a, b) {
            var lo = Math.min(a, b), hi = Math.max(a, b)
            var rLo = positions.get(lo), rHi = positions.get(hi)
            var loRect = [rLo.wX, rLo.wY, rLo.wWidth, rLo.wHeight]
            var hiRect = [rHi.wX, rHi.wY, rHi.wWidth, rHi.wHeight]
            setRect(lo, hiRect)
            setRect(hi, loRect)
            positions.move(lo, hi, 1)
            if (hi - 1 !== lo)
                positions.move(hi - 1, lo, 1)
        }

        function leaveSingleView() {
            var i = layout.singleViewIdx
            if (i >= 0 && i < scheme.cellRect.length && i < shown)
                setRect(i, scheme.cellRect[i])
            layout.singleViewIdx = -1
        }

        function applyScheme(s) {
            layout.singleViewIdx = -1
            if (!validScheme(s)) {
                positions.clear()
                shown = 0
                scheme = undefined
                return
            }
            var copy = Geometry.cloneScheme(s)
            var n = copy.cellnumber
            if (!layout.keepsCells && positions.count > n)
                positions.remove(n, positions.count - n)
            // Set first: the cells made below are shown from the start.
            shown = n
            for (var i = 0; i < n; ++i) {
                var r = copy.cellRect[i]
                if (i < positions.count)
                    setRect(i, r)
                else
                    positions.append({ wX: r[0], wY: r[1], wWidth: r[2], wHeight: r[3] })
            }
            scheme = copy
        }
    }

    Component.onCompleted: core.applyScheme(core.scheme)
}
