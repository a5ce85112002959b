.pragma library

// The rows of search criteria in a ListModel, each with its values stored as JSON text, and the
// repeaters that show them.

// Every row of a repeater of criteria rows stores what its boxes hold (a row's commit()), before
// the rows are read, added to or removed from.
function commitAll(repeater) {
    for (var i = 0; i < repeater.count; ++i) {
        var row = repeater.itemAt(i)
        if (row)
            row.commit()
    }
}

// The value stored as JSON text in `role` of row `index`; `otherwise` for a row that is not there
// or a text that does not read.
//   jsonAt(model, 0, "type", undefined)
function jsonAt(model, index, role, otherwise) {
    if (index < 0 || index >= model.count)
        return otherwise
    try {
        return JSON.parse(model.get(index)[role])
    } catch (e) {
        return otherwise
    }
}

// The tags stored as JSON text in the role "tags" of row `index`: [] for a missing row or a value
// that is no list.
function tagsAt(model, index) {
    var tags = jsonAt(model, index, "tags", [])
    return Array.isArray(tags) ? tags : []
}

// Removes row `index` but never the first: a search keeps one criterion. Whether it went.
function removeRow(model, index) {
    if (index <= 0 || index >= model.count)
        return false
    model.remove(index)
    return true
}
