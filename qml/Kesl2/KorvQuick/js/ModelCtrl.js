// Model and repeater access for UI automation. Misuse is logged (category "UAT_Model") and
// answered with undefined.

function _fail(message) {
    if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
        _GLog_.log(_GLog_.error, "UAT_Model", message)
    return undefined
}

function verifyModel(model) {
    return model !== undefined && model !== null
}

function getModelCount(model) {
    if (!verifyModel(model))
        return _fail("Invalid model")
    return model.count !== undefined ? model.count : model.rowCount()
}

function getModelValue(model, index, roleName) {
    if (!verifyModel(model))
        return _fail("Invalid model")
    var row = model.get(index)
    // List models answer an empty row for an index they do not hold.
    if (row === undefined || row === null || Object.keys(row).length === 0)
        return _fail("No item exist")
    return row[roleName]
}

function getReptItem(repeater, index) {
    if (!verifyModel(repeater))
        return _fail("Invalid model")
    var item = repeater.itemAt(index)
    if (!item)
        return _fail("No item exist")
    return item
}

function clickReptlItem(repeater, index) {
    var item = getReptItem(repeater, index)
    if (item === undefined)
        return undefined
    item.clicked({})
    return item
}
