// What the e-map suites share: the local site's maps (the fixture "emaps", written from
// site/descriptions/site.json) and ways to reach the cells the views draw.
//
//   /Campus                     area
//     /Campus/North Building      area: /Floor 1 (area: Lobby, Server Room), Roof
//     /Campus/Parking             map
//     /Campus/Site Plan           map, persistent
//   /Warehouse                  area: Loading Dock, Storage
//   /Overview                   map, persistent
//   /Online Map                 the online map (sub-type 2)
.pragma library
.import "../common/Pixels.js" as Pixels

var floor1 = "/Campus/North Building/Floor 1"
var lobby = floor1 + "/Lobby"

// A fresh plug-in fake handing out a fresh tree; returns {fake, fixture}.
function load(benchControl) {
    var fake = benchControl.resetFake("EMapPlugin")
    var fixture = benchControl.loadEMaps("emaps")
    return { fake: fake, fixture: fixture }
}

// The shown cell (or selector row) of a map id under `root`, or null. Cells of a view that was
// just re-rooted linger until deleted, without their row: they are not shown ones.
function cell(root, mapId) {
    var name = "mapCell_" + mapId
    function walk(item) {
        var kids = item.children
        for (var i = 0; i < kids.length; ++i) {
            var c = kids[i]
            if (c.objectName === name && c.visible && c.width > 0)
                return c
            var found = walk(c)
            if (found)
                return found
        }
        return null
    }
    return walk(root)
}

// The map ids of the shown cells under `root`, in order of position (top to bottom, left to right).
function shownIds(root) {
    var cells = []
    function walk(item) {
        var kids = item.children
        for (var i = 0; i < kids.length; ++i) {
            var c = kids[i]
            if (c.objectName.indexOf("mapCell_") === 0 && c.visible && c.width > 0 && c.mapId !== "")
                cells.push(c)
            else
                walk(c)
        }
    }
    walk(root)
    cells.sort(function (a, b) {
        var pa = a.mapToItem(null, 0, 0), pb = b.mapToItem(null, 0, 0)
        return pa.y !== pb.y ? pa.y - pb.y : pa.x - pb.x
    })
    return cells.map(function (c) { return c.mapId })
}


// Loads the fixture topology into the main panel's models and puts inputs of those devices into
// its logical tree (the site's tree holds inputs and outputs of cameras only), so that the canvas
// shows their map items.
function showInputsOf(mainPanel, modelFixture, deviceIds) {
    var models = mainPanel.load("topology")
    for (var i = 0; i < deviceIds.length; ++i)
        modelFixture.insertRecord(models.logicalTree, "logicalTree",
                                               { idRole: "LT_" + deviceIds[i] + "_DI", typeRole: 2,
                                                 nameRole: deviceIds[i] + " input", cameraNodeIDRole: deviceIds[i] })
    return models
}

// A pixel of a line the map panel draws: the segment `seg` ([start, end] in the coordinates of the
// canvas `lines`) as drawn in `image`, grabbed from `scene`, at the first point between 5 and 60 % of
// its length where `bare` (the same picture grabbed with the lines hidden) shows `background`. Of
// the pixels round that point the one farthest from the background is taken: the 2 pixel line is
// drawn whole there. {pixel, x, y}, or null when no such point lies over the background.
function linePixelOver(image, bare, scene, lines, seg, background) {
    var b = Pixels.channels(background)
    for (var t = 0.05; t < 0.6; t += 0.01) {
        var at = lines.mapToItem(scene, Math.round(seg[0].x + (seg[1].x - seg[0].x) * t),
                                 Math.round(seg[0].y + (seg[1].y - seg[0].y) * t))
        var x = Math.round(at.x), y = Math.round(at.y)
        if (!Pixels.near(bare.pixel(x, y), background, 4))
            continue
        var best = null, most = -1
        for (var dx = -1; dx <= 1; ++dx) {
            for (var dy = -1; dy <= 1; ++dy) {
                var c = Pixels.channels(image.pixel(x + dx, y + dy))
                var d = Math.abs(c[0] - b[0]) + Math.abs(c[1] - b[1]) + Math.abs(c[2] - b[2])
                if (d > most) {
                    most = d
                    best = image.pixel(x + dx, y + dy)
                }
            }
        }
        return { pixel: best, x: x, y: y }
    }
    return null
}

// `colour` (with its alpha) drawn over the opaque `background`.
function blend(colour, background) {
    var c = Qt.lighter(colour, 1.0), p = Pixels.channels(background), a = c.a
    return Qt.rgba((c.r * 255 * a + p[0] * (1 - a)) / 255, (c.g * 255 * a + p[1] * (1 - a)) / 255,
                   (c.b * 255 * a + p[2] * (1 - a)) / 255, 1)
}
