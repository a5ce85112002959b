// Searches and walks over any item model (column 0).

function _start(model, index) {
    return (index !== undefined && index !== null && index.valid) ? index : model.index(0, 0)
}

// The first index at or under `index` whose role equals value (exact, case-sensitive); undefined
// when none.
function findIndex(model, index, role, value) {
    if (!model)
        return undefined
    var hits = model.match(_start(model, index), role, value, 1,
                           Qt.MatchFixedString | Qt.MatchCaseSensitive | Qt.MatchRecursive)
    return hits.length > 0 ? hits[0] : undefined
}

function getDataList(model, role) {
    var list = []
    if (!model)
        return list
    var n = model.rowCount()
    for (var r = 0; r < n; ++r)
        list.push(model.data(model.index(r, 0), role))
    return list
}

// Depth first: every row's descendants come before the row itself.
function _collect(model, role, parent, out) {
    var n = model.rowCount(parent)
    for (var r = 0; r < n; ++r) {
        var idx = model.index(r, 0, parent)
        _collect(model, role, idx, out)
        out.push(model.data(idx, role))
    }
}

function retrieveModelData(model, role, startIndex) {
    var out = []
    if (!model)
        return out
    var parent = (startIndex !== undefined && startIndex !== null) ? startIndex : model.index(-1, -1)
    _collect(model, role, parent, out)
    return out
}
