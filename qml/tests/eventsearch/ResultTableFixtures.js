.pragma library

// Event rows of the "searchEvent" model kind and the items a result table draws for them.

var picture = "qrc:/Kesl2/Common/Table/ResultTableViewer/img/illustration_result_standby_event.svg"

// n event rows; row i's description is a picture's source when withPicture(i) says so
function events(n, withPicture) {
    var items = []
    for (var i = 0; i < n; ++i) {
        items.push({ stationName: "Station " + (i % 3), deviceName: "Camera " + i, eventType: i % 4,
                     time: "2026-12-13 10:" + (i < 10 ? "0" : "") + i + ":00", deviceID: "C_" + i,
                     timestamp: 1765620000000 + i * 60000,
                     description: withPicture && withPicture(i) ? picture : "Event " + i })
    }
    return { kind: "searchEvent", items: items }
}

// a logic offering the three functions: texts are "<role>:<value>", pictures are the sources
// ending in .svg, the rows listed in `highlighted` are highlighted
function fullLogic(highlighted) {
    return {
        getDisplayText: function (role, value) { return role + ":" + value },
        isImage: function (value) { return String(value).slice(-4) === ".svg" },
        showHighlight: function (row) { return (highlighted || []).indexOf(row) >= 0 }
    }
}

// the first item under `root` (depth first) whose objectName is `name`
function find(root, name) {
    if (!root)
        return null
    if (root.objectName === name)
        return root
    var kids = root.data || root.children || []
    for (var i = 0; i < kids.length; ++i) {
        var hit = find(kids[i], name)
        if (hit)
            return hit
    }
    return null
}

// every item under `root` named `name` that shows (a row kept for reuse hides its cells)
function visibleCells(root, name) {
    var out = []
    function walk(item, shown) {
        if (!item)
            return
        shown = shown && item.visible !== false
        if (item.objectName === name && shown)
            out.push(item)
        var kids = item.children || []
        for (var i = 0; i < kids.length; ++i)
            walk(kids[i], shown)
    }
    walk(root, true)
    return out
}
function cell(table, row, col) { return find(table, "resultCell_" + row + "_" + col) }
function cellText(table, row, col) { return find(cell(table, row, col), "resultCellText") }
function cellImage(table, row, col) { return find(cell(table, row, col), "resultCellImage") }
function rowPart(table, row, name) { return find(table.getRowItem(row), name) }
