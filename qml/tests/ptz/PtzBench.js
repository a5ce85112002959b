.import "../layout_cell/CellSuite.js" as CellSuite
// Shared by the PTZ suites (imported into each document, so it sees the harness's context).

// The fixture topology with C_1 and S_2/C_7 able to pan, tilt and zoom (speed levels given per
// camera in `levels`, e.g. { "C_1": { ptSpeedLevelRole: 10 } }), the camera-control and joystick
// fakes cleared.
function prepare(panel, fm, caps, levels) {
    var models = CellSuite.prepare(panel, fm)
    var cameras = caps || { "C_1": { suppMechPtzRole: true }, "S_2/C_7": { suppMechPtzRole: true } }
    if (!panel.decorate(models.camera, cameras))
        throw new Error("no such camera in the fixture")
    if (levels && !panel.decorate(models.standardTopology, levels))
        throw new Error("no such node in the fixture")
    benchControl.resetFake("CameraControlPlugin")
    benchControl.resetFake("JoystickPlugin")
    return models
}

// A preset or patrol list model of the camera-control plug-in, rows in the given order.
function listModel(names) {
    return modelFixture.build({ kind: "preset", items: names.map(function (n, i) {
        return { idRole: "id" + i, nameRole: n }
    }) })
}

// The camera's reported presets: n entries "P0".."P<n-1>" with tokens "t0"...
function presets(n) {
    var list = []
    for (var i = 0; i < n; ++i)
        list.push({ presetName: "P" + i, presetToken: "t" + i })
    return list
}
function patrols(n) {
    var list = []
    for (var i = 0; i < n; ++i)
        list.push({ patrolIdx: 10 + i, patrolToken: "pt" + i })
    return list
}

// The arguments of each call of a camera-control method.
function argsOf(method) {
    return CameraControlPlugin.callsOf(method).map(function (c) { return c.args })
}
