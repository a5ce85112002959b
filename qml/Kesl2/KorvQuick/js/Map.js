// The component library's map: entries in insertion order; unlike the shared ordered map, insert
// never looks for the key, so a key may occur twice and look-ups find its first entry.

function Map() {
    this._entries = []
}

function createMap() {
    return new Map()
}

Map.prototype._find = function (key) {
    for (var i = 0; i < this._entries.length; ++i) {
        if (this._entries[i].key === key)
            return i
    }
    return -1
}

Map.prototype.insert = function (key, value) { this._entries.push({ key: key, value: value }) }

Map.prototype.value = function (key) {
    var i = this._find(key)
    return i >= 0 ? this._entries[i].value : undefined
}

Map.prototype.contains = function (key) { return this._find(key) >= 0 }

Map.prototype.remove = function (key) {
    var i = this._find(key)
    if (i >= 0)
        this._entries.splice(i, 1)
}

Map.prototype.clear = function () { this._entries = [] }
Map.prototype.isEmpty = function () { return this._entries.length === 0 }
Map.prototype.keys = function () { return this._entries.map(function (e) { return e.key }) }
Map.prototype.values = function () { return this._entries.map(function (e) { return e.value }) }

Map.prototype.eachValues = function (func) {
    this._entries.slice().forEach(function (e) { func(e.value) })
}

Map.prototype.keysOf = function (func) {
    return this._entries.filter(function (e) { return func(e.value) }).map(function (e) { return e.key })
}

Map.prototype.valuesOf = function (func) {
    return this._entries.filter(function (e) { return func(e.value) }).map(function (e) { return e.value })
}

// One line per entry; values that can dump themselves are nested in brackets.
Map.prototype.dump = function () {
    var text = ""
    this._entries.forEach(function (e) {
        var v = e.value
        if (v !== null && typeof v === "object" && typeof v.dump === "function")
            text += "%1:[".arg(e.key) + v.dump() + "],\n"
        else
            text += "%1:%2,\n".arg(e.key).arg(v)
    })
    return text
}
