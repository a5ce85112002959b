// Shared by the cell-widget suites (imported into each document, so it sees the harness's context).

// The two cells of one synchronised playback from 10:04:59: C_1 recorded at Loc5 from 10:00, C_3 at
// Loc6 only from 10:05, so for its first second C_3's stream carries the dummy codec while C_1 plays.
// Returns [C_1's cell, C_3's cell], playing.
function synchronisedPair(tc, fm, panel, models, component, parent) {
    tc.verify(panel.decorate(models.location, { "C_1": { locationRole: "Loc5" }, "C_3": { locationRole: "Loc6" } }))
    var group = tc.createTemporaryQmlObject("import KExtension.ViewCell 1.0; SyncPlaybackGroup {}", tc)
    var cells = ["C_1", "C_3"].map(function (id) {
        var c = tc.createTemporaryObject(component, parent, { nodeID: id, isSync: true, syncPBGrp: group })
        c.startTimestamp = Date.parse("2026-01-05T10:04:59Z")
        return c
    })
    group.Play()
    tc.wait(0)
    fm.advance(300)
    return cells
}
