.pragma library

// Reading the found-camera models: the table's sorting view (get(row)), a plain list model
// (get(row)) or the search's own list (FindItemRow / FindItemValue by id).

function count(model) {
    if (!model)
        return 0
    if (typeof model.rowCount === "function")
        return model.rowCount()
    return model.count || 0
}

function row(model, i) {
    if (!model || typeof model.get !== "function")
        return null
    var r = model.get(i)
    return r === undefined ? null : r
}

// The ids of the rows, in row order.
function ids(model) {
    var out = []
    var n = count(model)
    for (var i = 0; i < n; ++i) {
        var r = row(model, i)
        if (r)
            out.push(r.idRole)
    }
    return out
}

// The first row whose id reads as `id` (the same text, case-sensitive); -1 when none.
function indexOfId(model, id) {
    var n = count(model)
    for (var i = 0; i < n; ++i) {
        var r = row(model, i)
        if (r && String(r.idRole) === String(id))
            return i
    }
    return -1
}

// One field of the device `id`; undefined when the model does not hold it.
function field(model, id, roleName) {
    if (!model)
        return undefined
    if (typeof model.FindItemRow === "function") {
        var at = model.FindItemRow(String(id))
        return at < 0 ? undefined : model.FindItemValue(at, roleName)
    }
    var i = indexOfId(model, id)
    var r = i < 0 ? null : row(model, i)
    return r ? r[roleName] : undefined
}

function compareIds(a, b) {
    var na = Number(a), nb = Number(b)
    if (!isNaN(na) && !isNaN(nb) && String(a) !== "" && String(b) !== "")
        return na - nb
    return String(a) < String(b) ? -1 : (String(a) > String(b) ? 1 : 0)
}

// A copy of the ascending list with `id` in its place (unchanged when it is there already).
function sortedInsert(list, id) {
    var out = list.slice()
    if (out.indexOf(id) >= 0)
        return out
    var i = 0
    while (i < out.length && compareIds(out[i], id) < 0)
        ++i
    out.splice(i, 0, id)
    return out
}

function without(list, id) {
    return list.filter(function (x) { return x !== id })
}

// The brand a device list names: "onvif" and "rtsp" in any case, the maker's own otherwise.
function brandOf(text, brands) {
    var t = String(text === undefined || text === null ? "" : text).toLowerCase()
    return t === "onvif" ? brands.onvif : (t === "rtsp" ? brands.rtsp : brands.korvane)
}
