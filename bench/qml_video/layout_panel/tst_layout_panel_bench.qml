import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import QtMultimedia 5.15
import KExtension.ViewCell 1.0 as ViewCellExt
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "../../../qml/tests/common"
import "../../../qml/tests/common/BenchRecords.js" as BenchRecords
import "../../../qml/tests/layout_cell/CellSuite.js" as CellSuite
import ".."

// The layout panel with 1, 4, 16, 36 and 64 live cells of the stand-in's clips (free clock), against
// two floors measured in the same run: the bare floor, a grid of as many stand-in video items each
// under a VideoOutput (no tile, cell or panel QML; the items take the addresses a tile works out for
// the same cameras), and the tile floor, a grid of as many camera tiles (Common/ViewCell). Per
// subject and cell count: frames presented a second over all cells, the first frame of the last
// cell after the fill (the floors' fill makes their items, the panel's fill starts its empty cells;
// at 64 cells also the median of nine fills per subject, taken in turn, which the goal reads),
// late window frames (swap intervals over 20 ms while a spinner over every subject keeps the window
// drawing every frame, so that a late frame is one that the subject held up, not a window with no
// new picture to show; for the panel, in playback after it has made the widgets it held back, the
// making reported on its own), CPU (% of one core) and resident memory per cell. The peer, a grid
// of Qt Multimedia MediaPlayers (GStreamer) under VideoOutputs playing the clip files the stand-in
// decodes, gives CPU and memory per cell once every player plays.
// Then, for the panel: filling, refilling (another camera in each cell) and restoring 64 cells, and
// 8 x 8 -> 1 x 1 -> 8 x 8 with the camera of cell 0 kept (its connects counted), live and with
// empty cells, beside a bare repeater of
// rectangles placed from the same rectangles (medians of 9 rounds): each switch timed as the call
// and until the window has drawn it, what the items let go cost included on both sides.
// Figures are printed as "BENCH ..." lines; the goals are reported, not enforced.
TestCase {
    id: tc
    name: "LayoutPanelBench"
    width: 1920
    height: 1080
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var cameras: ["C_1", "C_2", "C_3", "C_4"]
    readonly property int windowMs: 3000
    readonly property int firstFrameRounds: 9
    // Frames begun by this thread (afterAnimating, right before the render thread takes the scene)
    // and the render thread's notices of taking one and of putting one on screen, which come here in
    // the order it sent them (see timed()).
    property int framesBegun: 0
    property int syncs: 0
    property int drawStage: 0
    property int drawSync: 0
    property real drawnAt: 0

    FixtureMainPanel { id: mainPanel }
    BenchSpinner {
        x: tc.width - 20
        y: tc.height - 20
        z: 1000
    }
    Component { id: panelComponent; LayoutPanel { width: 1920; height: 1080 } }
    Component {
        id: floorComponent
        Item {
            id: grid
            property int side: 1
            property var ids: []
            width: 1920
            height: 1080
            Repeater {
                model: grid.ids
                ViewCell {
                    nodeID: modelData
                    x: (index % grid.side) * Math.floor(grid.width / grid.side)
                    y: Math.floor(index / grid.side) * Math.floor(grid.height / grid.side)
                    width: Math.floor(grid.width / grid.side)
                    height: Math.floor(grid.height / grid.side)
                    Component.onCompleted: play(KvViewCellPlayType.live)
                }
            }
        }
    }
    // The stand-in's own item of each camera, set as a live tile sets it; the grid starts them.
    property var bareSettings: ({})
    readonly property var bareKeys: ["rtspPort", "relayPath", "urlList", "streamList", "cameraID", "ip", "username",
                                     "password", "windowsADAuth", "sslEnable", "connectionType", "playbackType",
                                     "isLocalTime", "normalPost", "threadCount", "resampleType", "seamlessOn",
                                     "videoFollowsItemSize"]
    Component {
        id: bareComponent
        Item {
            id: bare
            property int side: 1
            property var ids: []
            width: 1920
            height: 1080
            Repeater {
                model: bare.ids
                Item {
                    x: (index % bare.side) * Math.floor(bare.width / bare.side)
                    y: Math.floor(index / bare.side) * Math.floor(bare.height / bare.side)
                    width: Math.floor(bare.width / bare.side)
                    height: Math.floor(bare.height / bare.side)
                    ViewCellExt.ViewCell {
                        id: ext
                        objectName: "viewCellExt"
                        width: parent.width
                        height: parent.height
                    }
                    VideoOutput {
                        source: ext
                        fillMode: VideoOutput.Stretch
                        anchors.fill: parent
                    }
                    Component.onCompleted: {
                        var set = tc.bareSettings[modelData]
                        tc.bareKeys.forEach(function (k) { ext[k] = set[k] })
                        ext.ConnectDataBroker()
                    }
                }
            }
        }
    }
    // The peer: Qt Multimedia's player (GStreamer) playing the clip files the stand-in decodes.
    Component {
        id: peerComponent
        Item {
            id: peer
            property int side: 1
            property var files: []
            readonly property var players: {
                var out = []
                for (var i = 0; i < peerCells.count; ++i)
                    out.push(peerCells.itemAt(i) ? peerCells.itemAt(i).player : null)
                return out
            }
            width: 1920
            height: 1080
            Repeater {
                id: peerCells
                model: peer.files
                Item {
                    readonly property alias player: player
                    x: (index % peer.side) * Math.floor(peer.width / peer.side)
                    y: Math.floor(index / peer.side) * Math.floor(peer.height / peer.side)
                    width: Math.floor(peer.width / peer.side)
                    height: Math.floor(peer.height / peer.side)
                    MediaPlayer {
                        id: player
                        source: modelData
                        autoPlay: true
                        muted: true
                        loops: MediaPlayer.Infinite
                    }
                    VideoOutput {
                        source: player
                        fillMode: VideoOutput.Stretch
                        anchors.fill: parent
                    }
                }
            }
        }
    }
    Component {
        id: repeaterComponent
        Repeater {
            model: []
            Rectangle {
                x: Math.floor(modelData[0] * 1920)
                y: Math.floor(modelData[1] * 1080)
                width: Math.floor(modelData[2] * 1920)
                height: Math.floor(modelData[3] * 1080)
                color: "#2c3e50"
            }
        }
    }

    function report(line) { console.log("BENCH " + line) }
    function cpuTicks() {
        var f = benchControl.readTextFile("/proc/self/stat")
        var fields = f.slice(f.lastIndexOf(")") + 2).split(" ")
        return Number(fields[11]) + Number(fields[12])   // utime, stime
    }
    function rssKiB() {
        var m = /VmRSS:\s+(\d+)/.exec(benchControl.readTextFile("/proc/self/status"))
        return m ? Number(m[1]) : -1
    }
    function idsFor(n) {
        var out = []
        for (var i = 0; i < n; ++i)
            out.push(cameras[i % cameras.length])
        return out
    }
    // The video items under root; those of cells a smaller layout keeps hidden (parked) left out.
    function extsOf(root) {
        var out = []
        var walk = function (item) {
            if (item.inUse === false)
                return
            if (item.objectName === "viewCellExt")
                out.push(item)
            for (var i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        walk(root)
        return out
    }
    // The last video item extsOf() would list, found by walking from the end: the whole walk takes
    // as long as the subject has items (the panel's cells about 45 each, the bare floor's 3), and
    // run between the fill and the first frame it would be timed as the subject's own work.
    function lastExtOf(item) {
        if (item.inUse === false)
            return null
        for (var i = item.children.length - 1; i >= 0; --i) {
            var found = lastExtOf(item.children[i])
            if (found)
                return found
        }
        return item.objectName === "viewCellExt" ? item : null
    }

    function initTestCase() {
        CellSuite.prepare(mainPanel, fm)
        // Nothing here reads the plug-in stand-ins' calls.
        benchControl.fakeNames().forEach(function (n) {
            var fake = benchControl.contextProperty(n)
            if (fake && fake._keepsCalls !== undefined)
                fake._keepsCalls = false
        })
        fm.manualClock = false
        var w = tc.Window.window
        w.frameSwapped.connect(function () {
            if (tc.drawStage === 2) {
                tc.drawStage = 3
                tc.drawnAt = Date.now()
            }
        })
        w.afterAnimating.connect(function () { ++tc.framesBegun })
        w.beforeSynchronizing.connect(function () {
            ++tc.syncs
            if (tc.drawStage === 1 && tc.syncs >= tc.drawSync)
                tc.drawStage = 2
        })
        // What a tile gives its video item for each camera (it works it out from the topology).
        var settings = {}
        cameras.forEach(function (id) {
            var t = tileComponent.createObject(tc, { nodeID: id })
            var ext = extsOf(t)[0]
            var set = {}
            bareKeys.forEach(function (k) { set[k] = ext[k] })
            settings[id] = set
            t.destroy()
        })
        bareSettings = settings
        wait(100)
    }
    Component { id: tileComponent; ViewCell {} }
    function cleanupTestCase() {
        ViewCellSelectionViewModel.unselect()
        fm.reset()
        mainPanel.unload()
    }

    // The bench's own records are no subject's memory; left in place they make each garbage
    // collection mark more as the run goes on.
    function dropBenchRecords() { BenchRecords.drop(benchControl, framework, fm) }

    // Fills a subject with n live cells and waits for the last cell's first frame. From the fill on:
    // the panel's empty cells are there before (the tiles are the floor's fill).
    function fillUntilFirstFrame(subject, n) {
        var side = Math.round(Math.sqrt(n))
        var t0, item
        if (subject === "panel") {
            item = createTemporaryObject(panelComponent, tc)
            item.enabledAddedEffect = false
            item.switchLayout(Layout.squareLayoutMap[side])
            wait(100)
            t0 = Date.now()
            item.fillCamerasIntoCells(idsFor(n))
        } else {
            t0 = Date.now()
            item = createTemporaryObject(subject === "bare" ? bareComponent : floorComponent, tc,
                                         { side: side, ids: idsFor(n) })
        }
        var fillMs = Date.now() - t0
        var last = lastExtOf(item)
        var firstFrame = -1
        var firstAt = function () { if (firstFrame < 0) firstFrame = Date.now() - t0 }
        last.streamingTimeChanged.connect(firstAt)
        tryVerify(function () { return firstFrame >= 0 }, 20000, "the last cell's first frame")
        return { item: item, last: last, fillMs: fillMs, firstFrame: firstFrame }
    }

    function median(list) {
        var s = list.slice().sort(function (a, b) { return a - b })
        return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2
    }

    // One fill is at the mercy of whatever the machine does meanwhile (single fills of the same
    // build spread 50 to 95 ms): the first frames of `rounds` fills per subject, the subjects taken
    // in turn in each round so that a slow spell falls on all of them.
    function firstFrameMedians(subjects, n, rounds) {
        var out = {}
        subjects.forEach(function (s) { out[s] = { fill: [], first: [] } })
        for (var r = 0; r < rounds; ++r) {
            subjects.forEach(function (s) {
                dropBenchRecords()
                gc()
                wait(200)
                var f = fillUntilFirstFrame(s, n)
                out[s].fill.push(f.fillMs)
                out[s].first.push(f.firstFrame)
                f.item.destroy()
                wait(100)
            })
        }
        subjects.forEach(function (s) {
            out[s].fillMedian = median(out[s].fill)
            out[s].firstMedian = median(out[s].first)
        })
        return out
    }

    // The peer's grid of n players: CPU and memory per cell over windowMs once every player plays.
    function measurePeer(n) {
        dropBenchRecords()
        gc()
        wait(200)
        var rss0 = rssKiB()
        var side = Math.round(Math.sqrt(n))
        var files = idsFor(n).map(function (id) { return "file://" + fm.clipFolder + "/" + id + "_s1.mp4" })
        var item = createTemporaryObject(peerComponent, tc, { side: side, files: files })
        tryVerify(function () {
            var ps = item.players
            return ps.length === n && ps.every(function (p) { return p && p.position > 0 })
        }, 20000, "every player of the peer plays")
        wait(500)
        var cpu0 = cpuTicks(), w0 = Date.now()
        wait(windowMs)
        var wallMs = Date.now() - w0
        var cpu = (cpuTicks() - cpu0) * 10 / wallMs * 100
        var fig = { cpuPerCell: cpu / n, rssPerCellKiB: (rssKiB() - rss0) / n, errors: 0 }
        item.players.forEach(function (p) { if (p.error !== MediaPlayer.NoError) ++fig.errors })
        report("peer (MediaPlayer) cells=" + n + " cpu%/cell=" + fig.cpuPerCell.toFixed(2) + " rssKiB/cell="
               + fig.rssPerCellKiB.toFixed(0) + " player errors=" + fig.errors)
        item.destroy()
        wait(200)
        return fig
    }

    // Fills a subject with n live cells, then watches it for windowMs.
    function measure(subject, n) {
        dropBenchRecords()
        gc()
        wait(200)
        var rss0 = rssKiB()
        var f = fillUntilFirstFrame(subject, n)
        var item = f.item, last = f.last, fillMs = f.fillMs, firstFrame = f.firstFrame
        var exts = extsOf(item)
        compare(exts.length, n)
        compare(exts[exts.length - 1], last)
        // The panel makes the widgets it held back between frames once the streams show pictures:
        // the window watches playback after that, and the making is reported on its own.
        var making = ""
        if (subject === "panel") {
            var m0 = Date.now()
            benchControl.recordSwaps(tc)
            var cells = item.getAllViewCells()
            tryVerify(function () {
                return cells.every(function (c) { return findChild(c, "cellWidgets").item !== null })
            }, 20000, "the widgets the fill held back")
            var madeMs = Date.now() - m0
            var during = benchControl.takeSwaps()
            var lateDuring = 0
            for (var k = 1; k < during.length; ++k)
                lateDuring += during[k] - during[k - 1] > 20 ? 1 : 0
            making = " widgets made after the first frame (ms)=" + madeMs + " late meanwhile=" + lateDuring + "/"
                    + during.length
        }
        wait(500)
        var frames = 0
        var count = function () { ++frames }
        exts.forEach(function (e) { e.streamingTimeChanged.connect(count) })
        // Swap times as the render thread swaps: the queued notice here comes late by whatever this
        // thread was doing, which would count its delays as late frames.
        benchControl.recordSwaps(tc)
        var cpu0 = cpuTicks(), w0 = Date.now()
        wait(windowMs)
        var wallMs = Date.now() - w0
        var swaps = benchControl.takeSwaps()
        var cpu = (cpuTicks() - cpu0) * 10 / wallMs * 100   // ticks of 10 ms, as % of one core
        exts.forEach(function (e) { e.streamingTimeChanged.disconnect(count) })
        var late = 0
        for (var i = 1; i < swaps.length; ++i)
            late += swaps[i] - swaps[i - 1] > 20 ? 1 : 0
        var fig = { fps: frames * 1000 / wallMs, firstFrameMs: firstFrame, late: late, swaps: swaps.length,
                    cpuPerCell: cpu / n, rssPerCellKiB: (rssKiB() - rss0) / n, fillMs: fillMs,
                    clip: last.resolution.width + "x" + last.resolution.height + "@" + last.framerate }
        report(subject + " cells=" + n + " frames/s=" + fig.fps.toFixed(1) + " firstFrameLast(ms)=" + fig.firstFrameMs
               + " late=" + fig.late + "/" + fig.swaps + " cpu%/cell=" + fig.cpuPerCell.toFixed(2)
               + " rssKiB/cell=" + fig.rssPerCellKiB.toFixed(0) + " fill(ms)=" + fig.fillMs + " clip=" + fig.clip
               + making)
        return { item: item, fig: fig }
    }

    function test_1_live_cells() {
        var goals = []
        var peerCpu = [], peerMet = true
        var ratios = function (label, p, f, n) {
            report("ratio to the " + label + " cells=" + n + " frames/s=" + (p.fps / f.fps).toFixed(2) + " firstFrame="
                   + (p.firstFrameMs / Math.max(f.firstFrameMs, 1)).toFixed(2) + " cpu="
                   + (p.cpuPerCell / Math.max(f.cpuPerCell, 1e-6)).toFixed(2) + " late=" + p.late + "/" + p.swaps
                   + " against " + f.late + "/" + f.swaps)
        }
        ;[1, 4, 16, 36, 64].forEach(function (n) {
            var bare = measure("bare", n)
            bare.item.destroy()
            var floor = measure("floor", n)
            floor.item.destroy()
            var panel = measure("panel", n)
            var p = panel.fig, f = floor.fig, b = bare.fig
            ratios("bare floor", p, b, n)
            ratios("tile floor", p, f, n)
            panel.item.destroy()
            wait(200)
            var peer = measurePeer(n)
            var cpuRatio = p.cpuPerCell / Math.max(peer.cpuPerCell, 1e-6)
            report("ratio to the peer cells=" + n + " cpu=" + cpuRatio.toFixed(2))
            peerCpu.push(n + " cells " + cpuRatio.toFixed(2) + "x" + (cpuRatio <= 1.5 ? "" : " (over)"))
            peerMet = peerMet && cpuRatio <= 1.5
            if (n === 16)
                goals.push("16 cells without late frames: " + (p.late === 0 ? "met" : "missed") + " (late/drawn: panel "
                           + p.late + "/" + p.swaps + ", bare floor " + b.late + "/" + b.swaps + ", tile floor "
                           + f.late + "/" + f.swaps + ")")
            if (n === 64) {
                var m = firstFrameMedians(["bare", "floor", "panel"], n, firstFrameRounds)
                report("first frame of the last cell, median of " + firstFrameRounds + " fills of " + n
                       + " cells (ms; fill call): panel " + m.panel.firstMedian + " (" + m.panel.fillMedian
                       + "), bare floor " + m.bare.firstMedian + " (" + m.bare.fillMedian + "), tile floor "
                       + m.floor.firstMedian + " (" + m.floor.fillMedian + "); panel fills " + m.panel.first.join(","))
                ;[["bare floor", b, m.bare], ["tile floor", f, m.floor]].forEach(function (pair) {
                    goals.push("64 cells: frames/s >= 0.8x the " + pair[0] + ": "
                               + (p.fps >= 0.8 * pair[1].fps ? "met" : "missed") + "; first frame <= 1.5x (medians): "
                               + (m.panel.firstMedian <= 1.5 * pair[2].firstMedian ? "met" : "missed") + " ("
                               + (m.panel.firstMedian / Math.max(pair[2].firstMedian, 1)).toFixed(2) + "x)")
                })
            }
        })
        goals.push("CPU per cell within 1.5x of the MediaPlayer grid: " + (peerMet ? "met" : "missed") + " ("
                   + peerCpu.join(", ") + ")")
        goals.forEach(report)
    }

    function timed(f) {
        var t = Date.now()
        f()
        return Date.now() - t
    }

    // Runs f and returns the ms until the window has put on screen the first frame begun after it
    // (the items let go by f deleted on the way, as each wait here deletes them). Every frame begun
    // here is taken by the render thread once, and its notices come in order: the frame's own
    // notice is the n-th, and the first swap after that notice is its own.
    function drawn(f) {
        var t = Date.now()
        f()
        drawSync = framesBegun + 1
        drawStage = 1
        var timeout = t + 10000
        while (drawStage < 3 && Date.now() < timeout)
            wait(1)
        verify(drawStage === 3, "a frame drawn after the change")
        drawStage = 0
        return drawnAt - t
    }

    function test_2_fill_restore_and_switch() {
        var p = createTemporaryObject(panelComponent, tc)
        p.enabledAddedEffect = false
        p.switchLayout(Layout.getLayout_8x8())
        var fill = timed(function () { p.fillCamerasIntoCells(idsFor(64)) })
        wait(1000)
        // Another camera in every cell a second later, while the widgets are still being made.
        var ids = idsFor(64)
        var refill = timed(function () { p.replaceCamerasInCells(ids.slice(1).concat(ids.slice(0, 1)), 0) })
        wait(1000)
        var info = p.getCellsInfo()
        var q = createTemporaryObject(panelComponent, tc)
        q.enabledAddedEffect = false
        q.switchLayout(Layout.getLayout_8x8())
        var restore = timed(function () { q.setCellsInfo(info) })
        report("panel fill 64 cells (ms)=" + fill + " refill 64 cells (ms)=" + refill + " restore 64 cells (ms)=" + restore)
        q.destroy()
        wait(500)
        var rep = createTemporaryObject(repeaterComponent, tc)
        var rounds = 9
        // Per side, [8x8->1x1, 1x1->8x8] as the call alone and until drawn.
        var sides = ["live", "empty", "repeater"]
        var calls = {}, draws = {}
        sides.forEach(function (side) {
            calls[side] = [[], []]
            draws[side] = [[], []]
        })
        var both = function (side, k, f) {
            var call = 0
            draws[side][k].push(drawn(function () { call = timed(f) }))
            calls[side][k].push(call)
            wait(50)
        }
        var toOne = function () { p.switchLayout(Layout.getLayout_1x1()) }
        var toAll = function () { p.switchLayout(Layout.getLayout_8x8()) }
        // The stand-in's call log names items that the switches delete: cell 0's connects are counted
        // from its video item's state.
        var ext0 = extsOf(p.getViewCellByIndex(0))[0]
        var connects = 0
        ext0.connectStatusChanged.connect(function () { if (ext0.connectStatus === 1) ++connects })
        for (var r = 0; r < rounds; ++r) {
            both("live", 0, toOne)
            both("live", 1, toAll)
            both("repeater", 0, function () { rep.model = Layout.getLayout_1x1().cellRect })
            both("repeater", 1, function () { rep.model = Layout.getLayout_8x8().cellRect })
        }
        var liveConnects = connects
        p.removeAllCellContent()
        p.replaceCamerasInCells(["C_1"], 0)
        for (r = 0; r < rounds; ++r) {
            both("empty", 0, toOne)
            both("empty", 1, toAll)
        }
        var med = function (pair) { return median(pair[0]) + "," + median(pair[1]) }
        var figures = function (of) {
            return "64 live " + med(of.live) + ", camera in cell 0 and 63 empty " + med(of.empty) + ", bare repeater "
                    + med(of.repeater)
        }
        report("switch 8x8->1x1, 1x1->8x8 (ms, median of " + rounds + "), until drawn: " + figures(draws)
               + "; the call alone: " + figures(calls) + "; cell 0 connects during the live switches: " + liveConnects
               + "; frames begun / taken by the render thread: " + framesBegun + "/" + syncs)
        var ratio = median(draws.empty[0]) / Math.max(median(draws.repeater[0]), 1)
        report("8x8 -> 1x1 until drawn within 2x of the repeater (cell 0 and empty cells): "
               + (ratio <= 2 ? "met" : "missed") + " (" + ratio.toFixed(2) + "x)")
        compare(liveConnects, 0)
    }
}
