// Shared by the alarm card's suites (imported into each document, so it sees the harness's context):
// an administrator signed in at the site's server with the relay on, so that the card's hidden
// tiles play every camera of the fixture topology through that server from the media stand-in.
//   AlarmCardSuite.signIn(MediaFixture, true)   // the media clock moved by hand

function signIn(fm, manualClock) {
    framework.set("host", "10.0.0.100")
    framework.set("username", "admin")
    framework.set("password", "Adm1n-pass")
    framework.set("authType", "basic")
    ServerInfoPlugin.httpsPort = 3455
    ServerInfoPlugin.httpPort = 3454
    ClientSettingsPlugin.substationStreamingRelay = true
    fm.manualClock = manualClock
    fm.connectDelay(0)
    fm.setServerDown(false)
    fm.clearCallLog()
}

// The fixture camera's model name set to another for the length of fn (the site's is put back).
function withCameraModel(cameraModel, nodeId, model, fn) {
    var item = cameraModel.FindItem(nodeId, true)
    var own = item.getData("camModelRole")
    if (model !== undefined)
        item.setData("camModelRole", model)
    try {
        fn(own)
    } finally {
        item.setData("camModelRole", own)
    }
}
