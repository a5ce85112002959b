.pragma library
// What a volume's row says about its space and its name on screen, shared by the volume chooser and
// the storage tiles. Sizes are kilobytes, as texts or numbers.

// more than this many kilobytes free make a volume usable for recording
var minimumAvailableKB = 5000000

function kilobytes(v) {
    var n = parseInt(String(v), 10)
    return isNaN(n) ? 0 : n
}

function hasEnoughSpace(available) {
    return kilobytes(available) > minimumAvailableKB
}

// The used share, 0 to 1: a volume reporting more free than its size counts as full, as does one
// without a size.
function usedRatio(size, available) {
    var s = kilobytes(size)
    var a = kilobytes(available)
    if (s <= 0 || a > s)
        return 1
    return 1 - a / s
}

function gaugeHeight(size, available, fullHeight) {
    return usedRatio(size, available) * fullHeight
}

function gaugeColor(size, available) {
    return usedRatio(size, available) < 0.8 ? "#3598db" : "#de744e"
}

// The root path without one trailing "/" ("D:/" -> "D:").
function trimRoot(rootPath) {
    var p = String(rootPath === undefined || rootPath === null ? "" : rootPath)
    return p.length > 1 && p.charAt(p.length - 1) === "/" ? p.substring(0, p.length - 1) : p
}

// A path's text up to and including its first ":" (the whole path when it has none).
function drivePart(path) {
    var p = String(path)
    var i = p.indexOf(":")
    return i < 0 ? p : p.substring(0, i + 1)
}

// Every path of every recording group, in order: [{groupID, path}].
function groupPaths(groups) {
    var out = []
    var n = !groups ? 0 : (typeof groups.count === "number" ? groups.count : groups.rowCount())
    for (var r = 0; r < n; ++r) {
        var g = groups.get(r)
        var list = g.pathListRole
        if (!list)
            continue
        for (var i = 0; i < list.length; ++i)
            out.push({ groupID: g.idRole, path: String(list[i]) })
    }
    return out
}

// What a volume is called on screen: its trimmed root, or the recording path of a group that
// records on it (so a volume in use shows its recording folder).
function shownPath(rootPath, groups) {
    var shown = trimRoot(rootPath)
    var paths = groupPaths(groups)
    for (var i = 0; i < paths.length; ++i) {
        if (drivePart(paths[i].path) === shown)
            return paths[i].path
    }
    return shown
}
