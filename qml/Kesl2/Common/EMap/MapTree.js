.pragma library
// Walks of the e-map plug-in's tree model and the rules of its ids. Map ids are paths: the top is
// "" (shown as "All Maps"), a map or area is its parent's id, "/" and its name:
//
//   /Campus                       parentId("/Campus/Parking") === "/Campus"
//     /Campus/Parking             lastElement("/Campus/Parking") === "Parking"
//
// Walks cost one visit per row before the one looked for.

var mapIDRole = 261
var nameRole = 258

function parentId(mapId) {
    var slash = mapId.lastIndexOf("/")
    return slash < 0 ? "" : mapId.substring(0, slash)
}

function lastElement(mapId) {
    return mapId.substring(mapId.lastIndexOf("/") + 1)
}

// The id that renaming `oldId` to `text` gives, or "" when the text is refused: the id is the
// parent's id and the text, so a text that is a path step of its own ("", ".", "..") or holds a
// separator would name another place (move the map, or name its area or the area above).
function renamedId(oldId, text) {
    if (text === "" || text === "." || text === ".." || text.indexOf("/") >= 0 || text.indexOf("\\") >= 0)
        return ""
    return parentId(oldId) + "/" + text
}

// The rows from the top down to the row of `mapId` (depth first), or null when the tree has none.
function rowPath(model, mapId) {
    if (!model || mapId === "")
        return null
    function walk(parent, path) {
        var rows = model.rowCount(parent)
        for (var row = 0; row < rows; ++row) {
            var index = model.index(row, 0, parent)
            path.push(row)
            if (model.data(index, mapIDRole) === mapId)
                return true
            if (model.hasChildren(index) && walk(index, path))
                return true
            path.pop()
        }
        return false
    }
    var path = []
    return walk(model.index(-1, -1), path) ? path : null
}

// The model index at the end of a row path (the invalid index for an empty path).
function indexOfPath(model, path) {
    var index = model.index(-1, -1)
    for (var i = 0; i < path.length; ++i)
        index = model.index(path[i], 0, index)
    return index
}

// The index of `mapId`, or null when the tree has none.
function indexOf(model, mapId) {
    var path = rowPath(model, mapId)
    return path ? indexOfPath(model, path) : null
}

// The name of `mapId` by a recursive, exact match on the map-id role; "" when not found.
function nameOf(model, mapId) {
    if (!model || mapId === "" || model.rowCount() === 0)
        return ""
    var found = model.match(model.index(0, 0), mapIDRole, mapId, 1,
                            Qt.MatchRecursive | Qt.MatchFixedString | Qt.MatchCaseSensitive)
    return found.length > 0 ? String(model.data(found[0], nameRole)) : ""
}
