.pragma library

// Log rows of the "log" model kind.

var t0 = Date.UTC(2026, 11, 13, 10, 0, 0)

// n logs, one a minute from t0; `desc(i)` and `user(i)` give a row's texts
function logs(n, desc, user) {
    var items = []
    for (var i = 0; i < n; ++i) {
        items.push({ Time: t0 + i * 60000, Category: "Operation", Type: "Login/out", Severity: "Low", Status: "Success",
                     User: user ? user(i) : "admin", Description: desc ? desc(i) : "Log " + i })
    }
    return { kind: "log", items: items }
}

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
function cellText(table, row, col) { return find(find(table, "resultCell_" + row + "_" + col), "resultCellText") }
