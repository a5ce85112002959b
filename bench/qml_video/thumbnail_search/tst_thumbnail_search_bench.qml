import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/ThumbnailSearch"
import "../../../qml/tests/common"
import "../../../qml/tests/layout_panel/PanelSuite.js" as PanelSuite

// Filling the thumbnail grid: 100 snapshots of a ten-minute range (a six-second step) of location
// Loc5, the snapshot fake answering each request at once and the pictures taken from the recording
// as the site's media would give them (the stream fixture's clip at each time, decoded when a cell
// asks for its picture). Timed from the search's start to the last cell appended ("fill") and to
// every cell's picture loaded and a frame drawn ("shown"), over the real grid at five cells a row in
// a 1920 x 1080 window; two rounds, the first left out. Printed as "BENCH thumbnail ..." lines, with
// the times asked and the cells' picture size; run_bench.py runs this program in turn with the peer
// (libavcodec making the same pictures from the same clip) and sets the figures side by side.
TestCase {
    id: tc
    name: "ThumbnailSearchBench"
    width: 1920
    height: 1080
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property int rounds: 2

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
        verify(benchControl.useSnapshotClips(true, 0), "clip mode")
        var asked = []
        SnapshotRetrieverPlugin.returns = {
            retrieveSnapshot: function (key, host, port, user, password, https, loc, relay, time, live, size) {
                var t = String(time)
                asked.push(loc + "@" + Date.UTC(+t.substr(0, 4), +t.substr(4, 2) - 1, +t.substr(6, 2), +t.substr(9, 2),
                                                +t.substr(11, 2), +t.substr(13, 2)))
                return benchControl.answerSnapshot(SnapshotRetrieverPlugin, key, loc, time, size)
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
            asked = []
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
        var first = null
        for (var k = 0; k < view.grid.contentItem.children.length && !first; ++k)
            if (view.grid.contentItem.children[k].objectName === "thumbnailCell")
                first = view.grid.contentItem.children[k].picture
        console.log("BENCH thumbnail asked cell=" + Math.round(first.width) + "x" + Math.round(first.height) + " times="
                    + asked.join(","))
        var median = medianOf(times)
        console.log("BENCH thumbnail fill cells=100 cellsPerRow=" + view.grid.cellsPerRow + " total_ms=" + median
                    + " per_snapshot_ms=" + (median / 100).toFixed(2) + " rounds=" + times.join(","))
        var shownMedian = medianOf(shown)
        console.log("BENCH thumbnail shown cells=100 total_ms=" + shownMedian + " per_snapshot_ms="
                    + (shownMedian / 100).toFixed(2) + " rounds=" + shown.join(","))
        benchControl.useSnapshotClips(false)
        mainPanel.unload()
    }
}
