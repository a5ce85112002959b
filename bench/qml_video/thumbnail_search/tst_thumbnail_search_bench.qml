import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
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

    readonly property var fm: MediaFixture
    readonly property int rounds: 7

    FixtureMainPanel { id: mainPanel }
    Component { id: searchComponent; ThumbnailSearch { width: 1920; height: 1080 } }

    function medianOf(list) {
        var sorted = list.slice().sort(function (a, b) { return a - b })
        return sorted[Math.floor(sorted.length / 2)]
    }
    // every cell of the grid made, its picture loaded
    function allShown(grid) {
        var made = 0
        for (var i = 0; i < grid.contentItem.children.length; ++i) {
            var c = grid.contentItem.children[i]
            if (c.objectName !== "thumbnailCell")
                continue
            if (!c.picture.ready)
                return false
            ++made
        }
        return made === 100
    }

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
        var shown = []
        for (var r = 0; r < rounds; ++r) {
            s.close()
            wait(50)
            var started = Date.now()
            s.open("C_1", t0, "640x360")
            verify(s.searchPanel.setEnd(t0 + 600000))
            tryVerify(function () { return !view.busy }, 30000)
            var ms = Date.now() - started
            compare(view.resultModel.count, 100)
            // besides: until every cell is made with its picture loaded and a frame is drawn
            while (!allShown(view.grid) && Date.now() - started < 30000)
                wait(1)
            verify(allShown(view.grid), "every cell shown")
            benchControl.waitForFrame(view.grid)
            var shownMs = Date.now() - started
            if (r > 0) {
                times.push(ms)
                shown.push(shownMs)
            }
        }
        var median = medianOf(times)
        console.log("BENCH thumbnail fill cells=100 cellsPerRow=" + view.grid.cellsPerRow + " total_ms=" + median
                    + " per_snapshot_ms=" + (median / 100).toFixed(2) + " rounds=" + times.join(","))
        var shownMedian = medianOf(shown)
        console.log("BENCH thumbnail shown cells=100 total_ms=" + shownMedian + " per_snapshot_ms="
                    + (shownMedian / 100).toFixed(2) + " rounds=" + shown.join(","))
        mainPanel.unload()
    }
}
