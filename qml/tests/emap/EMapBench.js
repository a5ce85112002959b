// What the e-map suites share: the local site's maps (the fixture "emaps", written from
// tests/site/site.json) and ways to reach the cells the views draw.
//
//   /Campus                     area
//     /Campus/North Building      area: /Floor 1 (area: Lobby, Server Room), Roof
//     /Campus/Parking             map
//     /Campus/Site Plan           map, persistent
//   /Warehouse                  area: Loading Dock, Storage
//   /Overview                   map, persistent
//   /Online Map                 the online map (sub-type 2)
.pragma library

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
