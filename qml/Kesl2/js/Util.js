// Signal wiring, argument checks, menu placement and small array helpers.

function connectSignals(signals, slot) {
    for (var i = 0; i < signals.length; ++i)
        signals[i].connect(slot)
}

function disconnectSignals(signals, slot) {
    for (var i = 0; i < signals.length; ++i)
        signals[i].disconnect(slot)
}

function containsUndefinedArgs(args) {
    for (var i = 0; i < args.length; ++i) {
        if (args[i] === undefined)
            return true
    }
    return false
}

function findRoot(obj) {
    var o = obj
    while (o && o.parent && o.parent.parent)
        o = o.parent
    return o
}

// Keeps a pop-up of `item`'s size, opened at `pos` of `posCoord`, inside `host`, moved by `offset`.
function _placeInside(item, posCoord, pos, host, offset) {
    var p = posCoord.mapToItem(host, pos.x, pos.y)
    var x = p.x, y = p.y
    if (x + item.width + offset.width > host.width)
        x = host.width - (item.width + offset.width)
    if (y + item.height + offset.height > host.height)
        y = host.height - (item.height + offset.height)
    return Qt.point(x + offset.width, y + offset.height)
}

function getMenuPosition(item, posCoord, pos, host) {
    return _placeInside(item, posCoord, pos, host, Qt.size(0, 0))
}

function getTipPosition(item, posCoord, pos, host) {
    var o = _GProperty_.common.tipOffset
    return _placeInside(item, posCoord, pos, host, Qt.size(o.x, o.y))
}

function handlingKeyEventAction(keyActionMap, compareKeyModifiers) {
    for (var i = 0; i < keyActionMap.length; ++i) {
        if (keyActionMap[i].keyModifiers === compareKeyModifiers) {
            keyActionMap[i].handler()
            return true
        }
    }
    return false
}

// Not a sorted insert: the new value goes before the last element (callers keep a sentinel last).
function insertToSortedArray(array, data) {
    if (array.indexOf(data) >= 0)
        return
    if (array.length === 0)
        array.push(data)
    else
        array.splice(array.length - 1, 0, data)
}

function removeFromArray(array, data) {
    var i = array.indexOf(data)
    if (i >= 0)
        array.splice(i, 1)
}
