import QtQuick 2.15
import KExtension.Core 1.0
import "../js/Common.js" as Common

// One cache folder for downloaded pictures: <temporary folder>/Korvane/<key>/. The owner writes a
// picture named N to cachePath(N) and removes the folder when its feature closes.
Item {
    id: helper
    property string key: Common.guid()

    // The key becomes one folder name: anything that would lead elsewhere (empty, "/", ".", "..")
    // gives no folder at all, so removeCachePath() cannot reach outside the cache.
    readonly property bool _keyUsable: key !== "" && key !== "." && key !== ".."
                                       && key.indexOf("/") < 0 && key.indexOf("\\") < 0

    function cacheDir() {
        var base = core.tempPath()
        if (base === "" || !_keyUsable)
            return ""
        return base + "/Korvane/" + key + "/"
    }
    function cachePath(name) {
        var dir = cacheDir()
        return dir === "" ? "" : dir + name + ".JPG"
    }
    function exists(name) {
        var path = cachePath(name)
        return path !== "" && core.exists(path)
    }
    function removeCachePath() {
        var dir = cacheDir()
        if (dir === "") {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.error, "CacheHelper", "No cache folder for the key \"" + key + "\"")
            return false
        }
        return core.removeRecursively(dir)
    }

    KDirectory { id: core }
}
