.import "../CameraTopology.js" as CameraTopology
// Shared by the snapshot tests (imported into each document, so it sees the harness's context): the
// fixture topology signed in at the site's server, relay off, the media clock moved by hand, and a
// fresh export folder.

function prepare(panel, fm) {
    var models = CameraTopology.load(panel, modelFixture)
    framework.set("host", "10.0.0.100")
    framework.set("username", "admin")
    framework.set("password", "Adm1n-pass")
    framework.set("authType", "basic")
    framework.set("arch", "x64")
    ServerInfoPlugin.httpsPort = 3455
    ServerInfoPlugin.httpPort = 3454
    ClientSettingsPlugin.substationStreamingRelay = false
    ClientSettingsPlugin.localDBList = []
    ClientSettingsPlugin.snapshotFormat = "JPG"
    SnapshotRetrieverPlugin.clearCalls()
    SnapshotRetrieverPlugin.returns = {}
    fm.manualClock = true
    fm.connectDelay(0)
    fm.setServerDown(false)
    fm.clearCallLog()
    return models
}

// A name no other run of the suite uses at the same time (runs go side by side on the CI).
function unique(name) {
    return name + "_" + Date.now() + "_" + Math.floor(Math.random() * 1e9)
}

// A new folder name under the temporary folder, not made yet.
function freshFolder(kdir, name) {
    return kdir.tempPath() + "/" + unique("tst_snapshots_" + name)
}
