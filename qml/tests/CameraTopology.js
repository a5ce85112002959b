.pragma library
// The fixture topology as the camera suites (tile, cell, panel, menus) read it: the site's models
// plus what the site leaves to the stream fixture: the root's and station S_2's addresses, ports
// and password, camera S_2/C_7 (added to the site later; in the logical tree too) recorded at
// Loc9, C_1 recorded at Loc1, and the local-database camera LDB_1/C_4 recorded at Loc8.
//   models = CameraTopology.load(panel, modelFixture)                       // the defaults
//   models = CameraTopology.load(panel, modelFixture, { "S_2": { ... } })   // other station facts

var localDBQuery = 2   // MediaQuerySource.localDB

var defaultStations = {
    "": { ipRole: "10.0.0.100" },
    "S_2": { ipRole: "10.0.2.254", wifiAddressRole: "10.0.20.254", stationPasswordRole: "st2-pass",
             httpPortRole: 3454, httpsPortRole: 3455 }
}

// The default facts plus a camera for each way a recording is reached: C_1 on the management server
// itself (a Kesl2 server), S_2/S_3/C_1 through the server's relay (S_2/S_3 is a P2P station) and
// S_2/C_7 directly on its station (over S_2's Wi-Fi address while S_2 reports its Wi-Fi link).
var connectionModeStations = {
    "": { ipRole: "10.0.0.100", isKesl2Role: true },
    "S_2": defaultStations["S_2"],
    "S_2/S_3": { p2pSerialNumberRole: "P2P-S3" }
}

function must(ok, what) {
    if (!ok)
        throw new Error("CameraTopology: cannot add " + what)
}

function childModel(model, id, recursive) {
    var item = model.FindItem(id, recursive)
    must(!!item, "under " + id)
    return item.getData("childModelRole")
}

// panel: a FixtureMainPanel; fixture: the harness's modelFixture; stations: node id -> facts.
function load(panel, fixture, stations) {
    var models = panel.load("topology")
    must(panel.decorate(models.standardTopology, stations || defaultStations), "station facts")
    must(fixture.insertRecord(childModel(models.standardTopology, "S_2", true), "topology",
                              { idRole: "S_2/C_7", nodeIDRole: "S_2/C_7", nameRole: "S2 Camera 7",
                                nodeTypeRole: 0, camTypeRole: 1, connectedRole: true }), "S_2/C_7")
    must(fixture.insertRecord(models.camera, "camera",
                              { idRole: "S_2/C_7", nodeIDRole: "S_2/C_7", nameRole: "S2 Camera 7", brandRole: "KRVN",
                                relayPathRole: "S_2", parentStationIDRole: "S_2" }), "the camera S_2/C_7")
    must(fixture.insertRecord(childModel(models.logicalTree, "LF_S_2", false), "logicalTree",
                              { idRole: "LT_S_2_C_7", typeRole: 1, nameRole: "S2 Camera 7", cameraNodeIDRole: "S_2/C_7",
                                parentStationIDRole: "S_2", nodeTypeRole: 0, camTypeRole: 1, connectedRole: true }),
         "S_2/C_7 to the logical tree")
    must(fixture.insertRecord(models.camera, "camera",
                              { idRole: "LDB_1/C_4", nodeIDRole: "LDB_1/C_4", nameRole: "Archive Camera 4",
                                relayPathRole: "LDB_1" }), "the camera LDB_1/C_4")
    must(fixture.insertRecord(childModel(models.location, "S_2", false), "location",
                              { idRole: "S_2/C_7", locationRole: "Loc9", nameRole: "S2 Camera 7",
                                queryFromRole: 0, relayPathRole: "S_2" }), "Loc9")
    must(fixture.insertRecord(childModel(models.location, "", false), "location",
                              { idRole: "LDB_1/C_4", locationRole: "Loc8", nameRole: "Archive Camera 4",
                                queryFromRole: localDBQuery, relayPathRole: "LDB_1" }), "Loc8")
    must(panel.decorate(models.location, { "C_1": { locationRole: "Loc1" } }), "Loc1")
    return models
}
