import QtQuick 2.15
import "../../../../js/QryCtrl.js" as QryCtrl
import "."

// What the alarm list shows and how it moves: a cell's text (the station's device name for its
// relay path, "" for the local server's), the highlight, the state over an empty list, the moves
// of the keys, and the longest texts of the columns, kept up as rows arrive.
//   logic.handleKeyPressed(Qt.Key_Down, 1)   // the next row, selected alone
QtObject {
    id: logic

    property var viewModel: null
    // the row the keys move from; the panel keeps it with the table's and the grid's
    property int currentRow: -1
    // "standby", "searching", "done" or "notFound"
    property string searchState: "standby"
    readonly property string state: {
        var rows = viewModel ? viewModel.alarmModelCount : 0
        if (!viewModel || viewModel.isLive)
            return rows > 0 ? "done" : "standby"
        if (searchState === "searching")
            return rows > 0 ? "done" : "searching"
        return searchState === "done" ? (rows > 0 ? "done" : "notFound") : searchState
    }

    signal moved(int row)
    signal opened(int row)

    function text(v) { return v === undefined || v === null ? "" : String(v) }
    function getDisplayText(role, value) {
        if (value === undefined || value === null)
            return ""
        if (role === "stationRole" || role === ResultModelRole.station)
            return QryCtrl.qryDeviceName(String(value))
        return String(value)
    }
    function isImage(value) { return false }
    function showHighlight(row) { return !!viewModel && viewModel.showHighlight(row) }
    function startSearching() { searchState = "searching" }
    function finishSearching() { searchState = "done" }

    // Up and Down by `step` rows, Left and Right by one in the grid; never past the ends.
    function handleKeyPressed(key, step) {
        var n = viewModel ? viewModel.rowCount() : 0
        if (n === 0)
            return false
        var inGrid = !!viewModel && viewModel.isThumbnailMode
        var from = currentRow
        var to = from
        switch (key) {
        case Qt.Key_Down: to = from < 0 ? 0 : from + step; break
        case Qt.Key_Up: to = from - step; break
        case Qt.Key_Right: if (!inGrid) return false; to = from + 1; break
        case Qt.Key_Left: if (!inGrid) return false; to = from - 1; break
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (from >= 0 && from < n)
                opened(from)
            return true
        default:
            return false
        }
        if (to < 0 || to >= n || to === from)
            return true
        currentRow = to
        moved(to)
        return true
    }

    // The longest text (by characters) of each role over rows first..last of `model`, merged into
    // `longest` ({ role: { text, row } }): the first row of the list with the most characters wins,
    // so merging rows in any order gives what one pass over the whole list gives.
    function longestTexts(model, roles, first, last, longest) {
        var out = longest || {}
        roles.forEach(function (r) { if (out[r.name] === undefined) out[r.name] = { text: "", row: -1 } })
        for (var row = first; model && row <= last; ++row) {
            var index = model.index(row, 0)
            for (var k = 0; k < roles.length; ++k) {
                var t = getDisplayText(roles[k].name, model.data(index, roles[k].number))
                var held = out[roles[k].name]
                if (t.length > held.text.length || (t.length > 0 && t.length === held.text.length && row < held.row))
                    out[roles[k].name] = { text: t, row: row }
            }
        }
        return out
    }
}
