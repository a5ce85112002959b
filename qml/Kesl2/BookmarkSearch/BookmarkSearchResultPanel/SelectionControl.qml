import QtQuick 2.15

// The selection of the result views, shared by both: per group row the sorted column indexes of the
// selected bookmarks, and the entry pressed last (the anchor of a Shift press). Presses:
//   left alone: only this entry               Ctrl + left: toggles it
//   right: only this entry, but a right press on a selected entry keeps the selection (the menu
//          then acts on all of it)
//   Shift + left: from the anchor to this entry, across groups as read (the rest of the anchor's
//                 group, every group between, this group up to the entry); the anchor stays
// countOf(groupIdx) tells how many entries a group holds (the grouped page decides).
QtObject {
    id: root

    property var selection2DArray: []
    property int lastPressedGroup: -1
    property int lastPressedCol: -1
    readonly property bool isSelected: core.anySelected(selection2DArray)
    property var countOf: function (groupIdx) { return 0 }

    function clear() {
        selection2DArray = []
        lastPressedGroup = -1
        lastPressedCol = -1
    }
    function selected(groupIdx, colIdx) {
        var cols = selection2DArray[groupIdx]
        return !!cols && cols.indexOf(colIdx) >= 0
    }
    // button: Qt.LeftButton or Qt.RightButton; modifiers: the press's keyboard modifiers.
    function press(groupIdx, colIdx, button, modifiers) {
        if (groupIdx < 0 || colIdx < 0)
            return
        var next = core.copy(selection2DArray)
        if (button === Qt.RightButton) {
            if (selected(groupIdx, colIdx))
                return
            next = core.only(groupIdx, colIdx)
        } else if ((modifiers & Qt.ShiftModifier) && lastPressedGroup >= 0) {
            next = core.range(lastPressedGroup, lastPressedCol, groupIdx, colIdx)
            selection2DArray = next
            return
        } else if (modifiers & Qt.ControlModifier) {
            var cols = (next[groupIdx] || []).slice()
            var at = cols.indexOf(colIdx)
            if (at >= 0)
                cols.splice(at, 1)
            else
                cols.push(colIdx)
            cols.sort(function (a, b) { return a - b })
            next[groupIdx] = cols
        } else {
            next = core.only(groupIdx, colIdx)
        }
        selection2DArray = next
        lastPressedGroup = groupIdx
        lastPressedCol = colIdx
    }
    // [{group, col}] of every selected entry, groups then columns in order.
    function entries() {
        var out = []
        for (var g = 0; g < selection2DArray.length; ++g) {
            var cols = selection2DArray[g] || []
            for (var i = 0; i < cols.length; ++i)
                out.push({ group: g, col: cols[i] })
        }
        return out
    }

    readonly property QtObject core: QtObject {
        function anySelected(s) {
            for (var g = 0; s && g < s.length; ++g)
                if (s[g] && s[g].length > 0)
                    return true
            return false
        }
        function copy(s) {
            var out = []
            for (var g = 0; s && g < s.length; ++g)
                out[g] = s[g] ? s[g].slice() : []
            return out
        }
        function only(g, c) {
            var out = []
            out[g] = [c]
            return out
        }
        function span(from, to) {
            var cols = []
            for (var c = from; c <= to; ++c)
                cols.push(c)
            return cols
        }
        function range(g0, c0, g1, c1) {
            if (g0 > g1 || (g0 === g1 && c0 > c1))
                return range(g1, c1, g0, c0)
            var out = []
            if (g0 === g1) {
                out[g0] = span(c0, c1)
                return out
            }
            out[g0] = span(c0, root.countOf(g0) - 1)
            for (var g = g0 + 1; g < g1; ++g)
                out[g] = span(0, root.countOf(g) - 1)
            out[g1] = span(0, c1)
            return out
        }
    }
}
