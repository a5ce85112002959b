import QtQuick 2.15
import QtTest 1.2
import KExtension.ViewCell 1.0 as ViewCellExt
import "qrc:/Kesl2/ThumbnailSearch"
import "../../../qml/tests/common"
import "../../../qml/tests/layout_panel/PanelSuite.js" as PanelSuite

// Filling the thumbnail grid: 100 snapshots of a ten-minute range (a six-second step), the snapshot
// fake answering each request at once with a picture. From the search's start to the last cell
// appended, over the real grid at five cells a row in a 1920 x 1080 window; median of 7 rounds, the
// first left out. Printed as "BENCH thumbnail ..." lines; run_bench.py sets them beside ffmpeg's.
TestCase {
    id: tc
    name: "ThumbnailSearchBench"
    width: 1920
    height: 1080
    visible: true
    when: windowShown

    readonly property var fm: ViewCellExt.FakeMedia
    readonly property int rounds: 7

    FixtureMainPanel { id: mainPanel }
    Component { id: searchComponent; ThumbnailSearch { width: 1920; height: 1080 } }

    function test_fill() {
        benchControl.resetFake("ServerInfoPlugin")
        benchControl.resetFake("SnapshotRetrieverPlugin")
        zoneClock.use("UTC")
        var models = PanelSuite.prepare(mainPanel, fm)
        verify(mainPanel.decorate(models.location, { "C_1": { locationRole: "Loc5" } }))
        benchControl.setContextProperty("uifEnv", true)
        SnapshotRetrieverPlugin.returns = {
            retrieveSnapshot: function (key) {
                SnapshotRetrieverPlugin.emitNow("retrieveSnapshotResp", key, true)
                return true
            }
        }
        var s = createTemporaryObject(searchComponent, tc)
        verify(s)
        var view = s.searchPanel.resultView
        var t0 = Date.parse("2026-01-05T10:00:00Z")
        var times = []
        for (var r = 0; r < rounds; ++r) {
            s.close()
            wait(50)
            var started = Date.now()
            s.open("C_1", t0, "640x360")
            verify(s.searchPanel.setEnd(t0 + 600000))
            tryVerify(function () { return !view.busy }, 30000)
            var ms = Date.now() - started
            compare(view.resultModel.count, 100)
            if (r > 0)
                times.push(ms)
        }
        times.sort(function (a, b) { return a - b })
        var median = times[Math.floor(times.length / 2)]
        console.log("BENCH thumbnail fill cells=100 cellsPerRow=" + view.grid.cellsPerRow + " total_ms=" + median
                    + " per_snapshot_ms=" + (median / 100).toFixed(2) + " rounds=" + times.join(","))
        mainPanel.unload()
    }
}
