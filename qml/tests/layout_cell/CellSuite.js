.import "../CameraTopology.js" as CameraTopology
// Shared by the layout-cell tests (imported into each document, so it sees the harness's context):
// the state each test starts from, and the video stand-in's record of one cell.

var everyPermission = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23,
                       24, 25, 26, 27, 28, 29]

// The fixture topology, its logical tree as the topology plug-in's, an administrator signed in at
// the site's server, relay off, the local database LDB_1 known, the media clock moved by hand.
function prepare(panel, fm) {
    var models = CameraTopology.load(panel, modelFixture)
    TopologyMgtPlugin.logicalTreeModelWithRemovedCamera = panel.mdLogicalTree
    framework.set("host", "10.0.0.100")
    framework.set("username", "admin")
    framework.set("password", "Adm1n-pass")
    framework.set("authType", "basic")
    framework.set("isStandalone", false)
    ServerInfoPlugin.httpsPort = 3455
    ServerInfoPlugin.httpPort = 3454
    ClientSettingsPlugin.substationStreamingRelay = false
    ClientSettingsPlugin.localDBList = ["LDB_1"]
    UserManagementPlugin.permissionList = everyPermission
    ;[IntervalSearchPlugin, TimelineEventSearchPlugin, BookmarkPlugin, POSManagerPlugin].forEach(function (p) {
        p.clearCalls()
        p.returns = {}
    })
    fm.manualClock = true
    fm.connectDelay(0)
    fm.setServerDown(false)
    fm.clearCallLog()
    return models
}

// ext: the cell's video item (object name "viewCellExt").
function entriesOf(fm, ext, call) {
    return fm.callLog.filter(function (e) { return e.item === ext && (call === undefined || e.call === call) })
}

function callsOf(fm, ext) {
    return entriesOf(fm, ext).map(function (e) { return e.call })
}

// A cell of `component` made in the test case `tc` with `props`, started live and checked playing (the
// pointer first moved to the test case's far corner, outside the cell). `live` and `playing` are the
// document's KvViewCellPlayType.live and KvViewCellPlayState.playing.
function liveCell(tc, component, fm, props, live, playing) {
    tc.mouseMove(tc, tc.width - 1, tc.height - 1)
    var c = tc.createTemporaryObject(component, tc, props)
    c.play(live)
    tc.wait(0)
    fm.advance(200)
    tc.compare(c.playState, playing)
    return c
}
