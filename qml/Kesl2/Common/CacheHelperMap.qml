pragma Singleton
import QtQuick 2.15

// The cache helpers of the program by key. Forgetting an entry keeps its folder and its object:
// the feature that made the cache removes the folder when it closes.
Item {
    id: map
    property var helpers: ({})
    property int index: 0

    function create(key) {
        var h = helperComponent.createObject(map, { key: key })
        helpers[key] = h
        return h
    }
    function set(key, value) { helpers[key] = value }
    function get(key) { return Object.prototype.hasOwnProperty.call(helpers, key) ? helpers[key] : undefined }
    function remove(key) { delete helpers[key] }

    Component { id: helperComponent; CacheHelper {} }
}
