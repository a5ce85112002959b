.pragma library
.import "../eventsearch/ResultTableFixtures.js" as Rt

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

// the result table's items, as the event search's tests find them
function find(root, name) { return Rt.find(root, name) }
function cellText(table, row, col) { return Rt.cellText(table, row, col) }
