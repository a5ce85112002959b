.pragma library
// The multi-sensor display modes as data: each mode's cells, which cell shows the unwarped
// panorama, the starting pan, tilt and zoom of every cell, and the check of a stored layout record.
// Pans and tilts are fractions of the device's half angles; nothing depends on the mounting.

var lowerThirds = [[0, 0.5, 1 / 3, 0.5], [1 / 3, 0.5, 1 / 3, 0.5], [2 / 3, 0.5, 1 / 3, 0.5]]

// panorama: the cell showing the unwarped panorama, -1 for none.
var layouts = [
    { name: "1P", cellRect: [[0, 0, 1, 1]], panorama: 0, pan: [0], tip: "Panorama" },
    { name: "1R", cellRect: [[0, 0, 1, 1]], panorama: -1, pan: [0], tip: "Region" },
    { name: "1P2R", cellRect: [[0, 0, 1, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]], panorama: 0,
      pan: [0, -0.5, 0.5], tip: "1 Panorama + 2 Regions" },
    { name: "1P3R", cellRect: [[0, 0, 1, 0.5]].concat(lowerThirds), panorama: 0, pan: [0, -0.5, 0, 0.5],
      tip: "1 Panorama + 3 Regions" }
]

var groups = [
    { name: "PanoramaAndRegion", modes: ["1P", "1R"] },
    { name: "Combined", modes: ["1P2R", "1P3R"] }
]

var defaultMode = "1P"

function layout(name) {
    for (var i = 0; i < layouts.length; ++i) {
        if (layouts[i].name === name)
            return layouts[i]
    }
    return null
}

function modesFor() { return layouts.map(function (l) { return l.name }) }

// {pan, tilt, zoom} lists of a mode's cells: its pans, tilt 0 and zoom 1 everywhere.
function startValues(name) {
    var l = layout(name)
    if (!l)
        return null
    return { pan: l.pan.slice(), tilt: l.pan.map(function () { return 0 }), zoom: l.pan.map(function () { return 1 }) }
}

// Whether the mode outlines its regions on the panorama.
function outlined(name) {
    var l = layout(name)
    return !!l && l.panorama >= 0 && l.cellRect.length > 1
}
