.pragma library

// Searches over the e-map plug-in's tree by its roles (see EMapTreeRoles; a script library cannot
// reach the singleton, so the numbers are repeated here).
var mapNameRole = 258
var subTypeRole = 260
var mapIDRole = 261
var subTypeNone = 0
var subTypeNormal = 1

function _valid(index) {
    return index !== undefined && index !== null && index.valid === true
}

// The first index, depth first from the first row, whose map id is mapid (exact case).
function indexFromMapID(model, mapid) {
    if (!model)
        return undefined
    var found
    var walk = function (parent) {
        var n = model.rowCount(parent)
        for (var r = 0; r < n && found === undefined; ++r) {
            var idx = model.index(r, 0, parent)
            if (model.data(idx, mapIDRole) === mapid) {
                found = idx
                return
            }
            walk(idx)
        }
    }
    walk(model.index(-1, -1))
    return found
}

function nameFromMapID(model, mapid) {
    var idx = indexFromMapID(model, mapid)
    if (!_valid(idx))
        return ""
    var name = model.data(idx, mapNameRole)
    return name === undefined || name === null ? "" : String(name)
}

function isEMapItem(model, index) {
    return _valid(index) && model.data(index, subTypeRole) === subTypeNormal
}

function isEMapFolder(model, index) {
    return _valid(index) && model.data(index, subTypeRole) === subTypeNone
}

// The map ids of every map below startIndex, depth first in row order; folders are entered.
function getChildrenEMapID(model, startIndex) {
    var ids = []
    if (!model)
        return ids
    var walk = function (parent) {
        var n = model.rowCount(parent)
        for (var r = 0; r < n; ++r) {
            var idx = model.index(r, 0, parent)
            if (isEMapItem(model, idx))
                ids.push(model.data(idx, mapIDRole))
            walk(idx)
        }
    }
    walk(_valid(startIndex) ? startIndex : model.index(-1, -1))
    return ids
}
