.pragma library
// What the probes look for in the views they drive: an item by its objectName, the item itself or
// anything under it (null when none).

function find(item, name) {
    if (!item)
        return null
    if (item.objectName === name)
        return item
    for (var i = 0; i < item.children.length; ++i) {
        var found = find(item.children[i], name)
        if (found)
            return found
    }
    return null
}
