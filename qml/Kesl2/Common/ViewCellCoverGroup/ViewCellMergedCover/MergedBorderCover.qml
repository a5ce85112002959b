import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../KorvQuick/KvLayout/KvLayoutGeometry.js" as Geometry
import "../../../js/Util.js" as Util

// The merge frame of the selected cell, in the coordinates of the layout's panel: two handles at
// its top-left and bottom-right corners stretch it over neighbouring cells; the frame always covers
// whole cells, and on release the covered cells are reported with merged(startCell, mergedCells).
Item {
    id: cover

    property bool hideMergedBorder: false
    property int cellBorderWidth: 1
    readonly property color globalColor: (Preferences.settings && Preferences.settings.style
                                          && Preferences.settings.style.common
                                          && Preferences.settings.style.common.globalColor) || "#f1c40f"
    property color borderColor: globalColor
    property color mergedBallColor: globalColor
    readonly property bool standalone: typeof framework !== "undefined" && framework !== null && framework.isStandalone
    readonly property bool shown: !hideMergedBorder && !standalone && core.hasCell

    // For tests and the owner: the frame shown now and the cells it covers.
    readonly property rect shownFrame: Qt.rect(frame.x, frame.y, frame.width, frame.height)
    readonly property var coveredCells: core.covered
    property alias topLeftBall: topLeft
    property alias bottomRightBall: bottomRight

    signal startDragging()
    signal merged(int startCell, var mergedCells)

    function init(jsCellRect) {
        if (!jsCellRect)
            return
        core.cell = { x: jsCellRect.x, y: jsCellRect.y, width: jsCellRect.width, height: jsCellRect.height }
        core.resetFrames()
    }

    function resetMergeCover(cellRects, selectedCellIdx) {
        if (Util.containsUndefinedArgs([cellRects, selectedCellIdx])) {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.error, "Layout merge", "Has undefined arguments")
            return
        }
        core.cells = cellRects.map(function (r) { return { x: r.x, y: r.y, width: r.width, height: r.height } })
        core.startIdx = selectedCellIdx
        if (selectedCellIdx >= 0 && selectedCellIdx < core.cells.length)
            init(core.cells[selectedCellIdx])
    }

    QtObject {
        id: core
        property var cell: null
        property var cells: []
        property int startIdx: -1
        property var covered: []
        readonly property bool hasCell: cell !== null
        property var measured: ({ x: 0, y: 0, width: 0, height: 0 })

        function resetFrames() {
            measured = { x: cell.x, y: cell.y, width: cell.width, height: cell.height }
            frame.x = cell.x; frame.y = cell.y; frame.width = cell.width; frame.height = cell.height
            covered = startIdx >= 0 ? [startIdx] : []
        }

        // One axis of a top-left drag: out beyond the cell's edge, or the cell's edge and a size of
        // at least the cell's.
        function topLeftAxis(start, size, centre, mouse) {
            var d = centre - mouse
            if (d > 0)
                return [start - d, size + d]
            return [start, Math.max(Math.abs(mouse - centre), size)]
        }

        // One axis of a bottom-right drag; `mouse` is relative to the cell's top-left corner.
        function bottomRightAxis(start, size, mouse) {
            var half = bottomRight.width / 2
            var d = mouse - size
            if (d >= 0)
                return [start, size + d]
            if (mouse < 0 && Math.abs(mouse) > size - half)
                return [start - (Math.abs(mouse) + half - size), Math.abs(mouse) + half]
            return [start, size]
        }

        function follow(m) {
            if (cells.length === 0 || startIdx < 0)
                return
            covered = []
            var c = Geometry.coverage(cells, startIdx, m, cellBorderWidth)
            measured = m
            frame.x = c.frame.x; frame.y = c.frame.y; frame.width = c.frame.width; frame.height = c.frame.height
            covered = c.cells
        }

        function finish() {
            var others = covered.filter(function (i) { return i !== startIdx })
            var start = startIdx
            resetFrames()
            cover.merged(start, others)
        }
    }

    // The shown frame: 2 px in the global colour.
    Rectangle {
        id: frame
        visible: cover.shown
        color: "transparent"
        border.width: 2
        border.color: cover.borderColor
    }

    MergedBall {
        id: topLeft
        visible: cover.shown
        borderColor: cover.mergedBallColor
        x: frame.x - width / 2
        y: frame.y - height / 2
        onPressed: cover.startDragging()
        onMoved: {
            var p = topLeft.mapToItem(cover, mouse.x, mouse.y)
            var c = core.cell
            var h = core.topLeftAxis(c.x, c.width, c.x, p.x)
            var v = core.topLeftAxis(c.y, c.height, c.y, p.y)
            core.follow({ x: h[0], y: v[0], width: h[1], height: v[1] })
        }
        onReleased: core.finish()
    }

    MergedBall {
        id: bottomRight
        visible: cover.shown
        borderColor: cover.mergedBallColor
        x: frame.x + frame.width - width / 2
        y: frame.y + frame.height - height / 2
        onPressed: cover.startDragging()
        onMoved: {
            var p = bottomRight.mapToItem(cover, mouse.x, mouse.y)
            var c = core.cell
            var h = core.bottomRightAxis(c.x, c.width, p.x - c.x)
            var v = core.bottomRightAxis(c.y, c.height, p.y - c.y)
            core.follow({ x: h[0], y: v[0], width: h[1], height: v[1] })
        }
        onReleased: core.finish()
    }
}
