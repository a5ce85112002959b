.pragma library
// The fisheye display modes as data: each mode's cells, which cell shows the whole circle, the
// starting pan, tilt and zoom of every cell per mounting, the order linked views follow, and the
// check of a stored layout record. Everything here is plain data or a pure function of it.

var mountType = { wall: 0, ceiling: 1, floor: 2 }

var grid2x2 = [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]]
var grid3x3 = (function () {
    var cells = []
    for (var row = 0; row < 3; ++row)
        for (var col = 0; col < 3; ++col)
            cells.push([col / 3, row / 3, 1 / 3, 1 / 3])
    return cells
})()

// circle: the cell showing the whole undewarped circle, -1 for none.
var layouts = [
    { name: "1O", cellRect: [[0, 0, 1, 1]], circle: 0, linked: false, panorama: false, tip: "Original" },
    { name: "1O3R", cellRect: grid2x2, circle: 0, linked: false, panorama: false, tip: "1 Original + 3 Regions" },
    { name: "1O8R", cellRect: grid3x3, circle: 4, linked: false, panorama: false, tip: "1 Original + 8 Regions" },
    { name: "1P", cellRect: [[0, 0, 1, 1]], circle: -1, linked: false, panorama: true, tip: "Panorama" },
    { name: "2P", cellRect: [[0, 0, 1, 0.5], [0, 0.5, 1, 0.5]], circle: -1, linked: true, panorama: true,
      tip: "Dual-Panorama" },
    { name: "1R", cellRect: [[0, 0, 1, 1]], circle: -1, linked: false, panorama: false, tip: "Region" },
    { name: "Quad-View", cellRect: grid2x2, circle: -1, linked: false, panorama: false, tip: "Quad-View" },
    { name: "Linked Quad-View", cellRect: grid2x2, circle: -1, linked: true, panorama: false, tip: "Linked Quad-View" }
]

var groups = [
    { name: "Original", modes: ["1O", "1O3R", "1O8R"] },
    { name: "Panorama", modes: ["1P", "2P"] },
    { name: "Region", modes: ["1R", "Quad-View", "Linked Quad-View"] }
]

// Modes a wall-mounted lens cannot show.
var notForWall = ["1O8R", "2P", "Linked Quad-View"]

// Starting values per mode and mounting (wall, ceiling, floor); a mode without a row for a
// mounting starts from the dewarp view's own defaults.
function ring8(v) { return [v, v, v, v, 0, v, v, v, v] }
var startPan = {
    "1O3R": [[0, -44, 0, 44], [0, 360, 240, 120], [0, 180, 300, 30]],
    "1O8R": [null, [315, 360, 45, 270, 0, 90, 225, 180, 135], [225, 180, 135, 270, 0, 90, 315, 360, 45]],
    "1P": [[0], [180], [0]],
    "1R": [[0], [0], [180]],
    "2P": [null, [90, 270], [270, 90]],
    "Quad-View": [[-22, 22, -22, 22], [270, 360, 180, 90], [270, 180, 360, 90]],
    "Linked Quad-View": [[-22, 22, -22, 22], [270, 360, 180, 90], [270, 180, 360, 90]]
}
var startTilt = {
    "1O3R": [[0, 0, 0, 0], [0, 44, 44, 44], [0, -44, -44, -44]],
    "1O8R": [null, ring8(44), ring8(-44)],
    "1P": [[0], [0], [0]],
    "1R": [[0], [44], [-44]],
    "2P": [null, [0, 0], [0, 0]],
    "Quad-View": [[22, 22, -22, -22], [44, 44, 44, 44], [-44, -44, -44, -44]],
    "Linked Quad-View": [[22, 22, -22, -22], [44, 44, 44, 44], [-44, -44, -44, -44]]
}

// The order in which linked views follow a panned one.
var linkedOrder = { "Quad-View": [0, 1, 3, 2], "Linked Quad-View": [0, 1, 3, 2], "2P": [0, 1] }

function layout(name) {
    for (var i = 0; i < layouts.length; ++i) {
        if (layouts[i].name === name)
            return layouts[i]
    }
    return null
}

// The mounting of a lens description: its mountType as a word or as this table's number; ceiling
// when it tells none.
function mountOf(fisheyeInfo) {
    var m = fisheyeInfo ? fisheyeInfo.mountType : undefined
    if (typeof m === "string" && mountType[m] !== undefined)
        return mountType[m]
    if (m === mountType.wall || m === mountType.ceiling || m === mountType.floor)
        return m
    return mountType.ceiling
}

function modesFor(mount) {
    return layouts.map(function (l) { return l.name }).filter(function (n) {
        return mount !== mountType.wall || notForWall.indexOf(n) < 0
    })
}

// {pan, tilt, zoom} lists of a mode's cells for a mounting; null when the mode has none for it.
function startValues(name, mount) {
    var l = layout(name)
    if (!l)
        return null
    var cells = l.cellRect.length
    var zoom = []
    for (var i = 0; i < cells; ++i)
        zoom.push(name === "1R" ? 2 : 1)
    if (name === "1O")
        return { pan: [0], tilt: [0], zoom: zoom }
    var pans = startPan[name] && startPan[name][mount]
    var tilts = startTilt[name] && startTilt[name][mount]
    if (!pans || !tilts)
        return null
    return { pan: pans.slice(), tilt: tilts.slice(), zoom: zoom }
}

// The dewarp type of a mode's cell, in the numbers of the given dewarp types.
function dewarpType(name, types) {
    var l = layout(name)
    if (l && l.panorama)
        return types.DewarpFullviewpanorama
    return name === "1R" ? types.DewarpAerialView : types.DewarpRectilinear
}

// The pans of the other linked views after cell `from` was panned to `pan`: [[cell, pan], ...] in
// following order. Panoramas step 180 degrees, ceiling lenses 90, others -90.
function linkedPans(name, mount, from, pan) {
    var order = linkedOrder[name]
    var l = layout(name)
    if (!order || !l || !l.linked)
        return []
    var start = order.indexOf(from)
    if (start < 0)
        return []
    var step = l.panorama ? 180 : mount === mountType.ceiling ? 90 : -90
    var out = []
    var value = pan
    for (var k = 1; k < order.length; ++k) {
        value = ((value + step) % 360 + 360) % 360
        out.push([order[(start + k) % order.length], value])
    }
    return out
}

function finiteList(v, length) {
    return Array.isArray(v) && v.length === length && v.every(function (x) { return typeof x === "number" && isFinite(x) })
}

// What is wrong with a stored layout record, or "" when it can be restored. Value lists may be
// empty (the mode's starting values) or hold one finite number per cell. layoutOf finds a mode by
// name (this file's modes without it).
function recordProblem(info, layoutOf) {
    if (info === null || typeof info !== "object" || Array.isArray(info))
        return "not a record"
    var l = (layoutOf || layout)(info.layoutName)
    if (!l)
        return "unknown mode " + JSON.stringify(info.layoutName)
    var cells = l.cellRect.length
    var lists = ["panLocList", "tiltLocList", "zoomValueList"]
    for (var i = 0; i < lists.length; ++i) {
        var v = info[lists[i]]
        if (v === undefined || (Array.isArray(v) && v.length === 0))
            continue
        if (!finiteList(v, cells))
            return lists[i] + " " + JSON.stringify(v) + " for " + cells + " cells"
    }
    return ""
}
