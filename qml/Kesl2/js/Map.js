// An ordered map: entries keep their insertion order and each key (strict equality) occurs once;
// inserting a present key moves it to the end.

function Map() {
    this._entries = []
}

Map.prototype._find = function (key) {
    for (var i = 0; i < this._entries.length; ++i) {
        if (this._entries[i].key === key)
            return i
    }
    return -1
}

Map.prototype.insert = function (key, value) {
    this.remove(key)
    this._entries.push({ key: key, value: value })
}

Map.prototype.value = function (key, defaultValue) {
    var i = this._find(key)
    return i >= 0 ? this._entries[i].value : defaultValue
}

Map.prototype.contains = function (key) {
    return this._find(key) >= 0
}

Map.prototype.remove = function (key) {
    var keys = Array.isArray(key) ? key : [key]
    for (var k = 0; k < keys.length; ++k) {
        var i = this._find(keys[k])
        if (i >= 0)
            this._entries.splice(i, 1)
    }
}

Map.prototype.removeWithDeleter = function (key, delFunc) {
    var i = this._find(key)
    if (i < 0)
        return
    delFunc(this._entries[i].value)
    // The deleter may have changed the map: look the key up again.
    this.remove(key)
}

Map.prototype.clear = function () { this._entries = [] }
Map.prototype.isEmpty = function () { return this._entries.length === 0 }
Map.prototype.length = function () { return this._entries.length }
Map.prototype.keys = function () { return this._entries.map(function (e) { return e.key }) }
Map.prototype.values = function () { return this._entries.map(function (e) { return e.value }) }

Map.prototype.keysOf = function (func) {
    return this._entries.filter(function (e) { return func(e.value) }).map(function (e) { return e.key })
}

Map.prototype.valuesOf = function (func) {
    return this._entries.filter(function (e) { return func(e.value) }).map(function (e) { return e.value })
}

Map.prototype.each = function (func) {
    this._entries.slice().forEach(function (e) { func(e.key, e.value) })
}

Map.prototype.eachValues = function (func) {
    this._entries.slice().forEach(function (e) { func(e.value) })
}
