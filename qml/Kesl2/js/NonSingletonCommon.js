// Checks on the rows of a drawn tree node.

// TopologyNodeType values (a script cannot import the folder of the singleton).
var _camera = 0, _station = 1, _removedCamera = 2

function _childItem(repeater, i) {
    var c = repeater.itemAt(i)
    return (c && c.item !== undefined) ? c.item : c
}

// True when the camera (or station) rows under the node show their names in ascending order.
function checkIfTreeNodeSorted(isCamera, item) {
    var rept = item ? item.reptChildren : null
    if (!rept)
        return true
    var names = []
    for (var i = 0; i < rept.count; ++i) {
        var child = _childItem(rept, i)
        if (!child || !child.dataMap || !child.nodeNameInfo)
            continue
        var t = child.dataMap.nodeTypeRole
        var wanted = isCamera ? (t === _camera || t === _removedCamera) : t === _station
        if (wanted)
            names.push(String(child.nodeNameInfo.text))
    }
    for (var k = 1; k < names.length; ++k) {
        if (names[k - 1].localeCompare(names[k]) > 0)
            return false
    }
    return true
}
