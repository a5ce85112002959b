pragma Singleton
import QtQuick 2.15

// The cache helpers of the program by key, one a key. Forgetting an entry keeps its folder and its
// object: the feature that made the cache removes the folder and deletes the helper when it closes.
Item {
    id: map
    property var helpers: ({})
    property int index: 0

    // The helper of the key, made if the key has none. A tab and its snapshot retrievers ask for the
    // same key, the retrievers sometimes first: a second helper for the key would replace the first
    // in the map, and the first, a child of the map, stayed for the rest of the run.
    function create(key) {
        var h = get(key)
        if (h !== undefined && h !== null)
            return h
        h = helperComponent.createObject(map, { key: key })
        helpers[key] = h
        return h
    }
    function set(key, value) { helpers[key] = value }
    function get(key) { return Object.prototype.hasOwnProperty.call(helpers, key) ? helpers[key] : undefined }
    function remove(key) { delete helpers[key] }

    Component { id: helperComponent; CacheHelper {} }
}
