.pragma library
.import "LogicalTreeRolesValues.js" as R

// Searches and walks over item models with the logical-tree roles.

function _valid(index) {
    return index !== undefined && index !== null && index.valid
}

function _search(model, role, id) {
    if (!model)
        return undefined
    var hits = model.match(model.index(0, 0), role, id, 1,
                           Qt.MatchFixedString | Qt.MatchCaseSensitive | Qt.MatchRecursive)
    return hits.length > 0 ? hits[0] : undefined
}

function indexFromID(model, id) {
    return _search(model, R.idRole, id)
}

function indexFromCameraNodeID(model, id) {
    return _search(model, R.cameraNodeIDRole, id)
}

function treeIdFromIndex(model, index) {
    return model.data(index, R.idRole)
}

function treeIdFromCameraNodeID(model, id) {
    return treeIdFromIndex(model, indexFromCameraNodeID(model, id))
}

function getCameraNodeIdFromTreeId(model, id) {
    var index = indexFromID(model, id)
    return _valid(index) ? model.data(index, R.cameraNodeIDRole) : undefined
}

function isCamera(model, index) {
    return model.data(index, R.typeRole) === R.typeCamera
}

function getChildrenCameraID(model, startIndex) {
    var ids = []
    var walk = function (parent) {
        var rows = model.rowCount(parent)
        for (var r = 0; r < rows; ++r) {
            var idx = model.index(r, 0, parent)
            if (model.hasChildren(idx))
                walk(idx)
            else if (isCamera(model, idx))
                ids.push(model.data(idx, R.cameraNodeIDRole))
        }
    }
    walk(startIndex)
    return ids
}

function getAllParentIndices(model, index) {
    var list = []
    // the model's first index (0, 0) at the top level counts as the model itself
    if (!_valid(index) || (index.row === 0 && index.column === 0 && !_valid(index.parent)))
        return list
    var p = index.parent
    while (_valid(p)) {
        list.push(p)
        p = p.parent
    }
    return list
}
