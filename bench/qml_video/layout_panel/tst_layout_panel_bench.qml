import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import KExtension.ViewCell 1.0 as ViewCellExt
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/js/Layout.js" as Layout
import "../../../qml/tests/common"
import "../../../qml/tests/layout_cell/CellSuite.js" as CellSuite

// The layout panel with 1, 4, 16, 36 and 64 live cells of the stand-in's clips (free clock), against
// a tile floor measured in the same run: a bare grid of as many camera tiles (Common/ViewCell), with
// no cell or panel QML. Per subject and cell count: frames presented a second over all cells, the
// first frame of the last cell after the fill, late window frames (swap intervals over 20 ms), CPU
// (% of one core) and resident memory per cell. Then, for the panel: filling and restoring 64 cells,
// and 8 x 8 -> 1 x 1 -> 8 x 8 with the camera of cell 0 kept (its connects counted), live and with
// empty cells, beside a bare repeater of rectangles placed from the same rectangles.
// Figures are printed as "BENCH ..." lines; the goals are reported, not enforced.
TestCase {
    id: tc
    name: "LayoutPanelBench"
    width: 1920
    height: 1080
    visible: true
    when: windowShown

    readonly property var fm: ViewCellExt.FakeMedia
    readonly property var cameras: ["C_1", "C_2", "C_3", "C_4"]
    readonly property int windowMs: 3000
    property var swaps: []

    FixtureMainPanel { id: mainPanel }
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
    function extsOf(root) {
        var out = []
        var walk = function (item) {
            if (item.objectName === "viewCellExt")
                out.push(item)
            for (var i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        walk(root)
        return out
    }

    function initTestCase() {
        CellSuite.prepare(mainPanel, fm)
        fm.manualClock = false
        tc.Window.window.frameSwapped.connect(function () { tc.swaps.push(Date.now()) })
    }
    function cleanupTestCase() {
        ViewCellSelectionViewModel.unselect()
        fm.reset()
        mainPanel.unload()
    }

    // Fills a subject with n live cells, then watches it for windowMs.
    function measure(subject, n) {
        gc()
        wait(200)
        var rss0 = rssKiB()
        var side = Math.round(Math.sqrt(n))
        var t0, item
        // From the fill on: the panel's empty cells are there before (the tiles are the floor's fill).
        if (subject === "panel") {
            item = createTemporaryObject(panelComponent, tc)
            item.enabledAddedEffect = false
            item.switchLayout(Layout.squareLayoutMap[side])
            wait(100)
            t0 = Date.now()
            item.fillCamerasIntoCells(idsFor(n))
        } else {
            t0 = Date.now()
            item = createTemporaryObject(floorComponent, tc, { side: side, ids: idsFor(n) })
        }
        var fillMs = Date.now() - t0
        var exts = extsOf(item)
        compare(exts.length, n)
        var last = exts[exts.length - 1]
        var firstFrame = -1
        var firstAt = function () { if (firstFrame < 0) firstFrame = Date.now() - t0 }
        last.streamingTimeChanged.connect(firstAt)
        tryVerify(function () { return firstFrame >= 0 }, 20000, "the last cell's first frame")
        wait(500)
        var frames = 0
        var count = function () { ++frames }
        exts.forEach(function (e) { e.streamingTimeChanged.connect(count) })
        swaps = []
        var cpu0 = cpuTicks(), w0 = Date.now()
        wait(windowMs)
        var wallMs = Date.now() - w0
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
               + " rssKiB/cell=" + fig.rssPerCellKiB.toFixed(0) + " fill(ms)=" + fig.fillMs + " clip=" + fig.clip)
        return { item: item, fig: fig }
    }

    function test_1_live_cells() {
        var goals = []
        ;[1, 4, 16, 36, 64].forEach(function (n) {
            var floor = measure("floor", n)
            floor.item.destroy()
            var panel = measure("panel", n)
            var p = panel.fig, f = floor.fig
            report("ratio cells=" + n + " frames/s=" + (p.fps / f.fps).toFixed(2) + " firstFrame="
                   + (p.firstFrameMs / Math.max(f.firstFrameMs, 1)).toFixed(2) + " cpu="
                   + (p.cpuPerCell / Math.max(f.cpuPerCell, 1e-6)).toFixed(2))
            if (n === 64)
                goals.push("64 cells: frames/s >= 0.8x the tile floor: " + (p.fps >= 0.8 * f.fps ? "met" : "missed")
                           + "; first frame <= 1.5x: " + (p.firstFrameMs <= 1.5 * f.firstFrameMs ? "met" : "missed"))
            if (n === 16)
                goals.push("16 cells without late frames: " + (p.late === 0 ? "met" : "missed"))
            panel.item.destroy()
        })
        goals.forEach(report)
    }

    function timed(f) {
        var t = Date.now()
        f()
        return Date.now() - t
    }

    function test_2_fill_restore_and_switch() {
        var p = createTemporaryObject(panelComponent, tc)
        p.enabledAddedEffect = false
        p.switchLayout(Layout.getLayout_8x8())
        var fill = timed(function () { p.fillCamerasIntoCells(idsFor(64)) })
        wait(1000)
        var info = p.getCellsInfo()
        var q = createTemporaryObject(panelComponent, tc)
        q.enabledAddedEffect = false
        q.switchLayout(Layout.getLayout_8x8())
        var restore = timed(function () { q.setCellsInfo(info) })
        report("panel fill 64 cells (ms)=" + fill + " restore 64 cells (ms)=" + restore)
        q.destroy()
        wait(500)
        var rep = createTemporaryObject(repeaterComponent, tc)
        var rounds = 5
        var sums = { live: [0, 0], empty: [0, 0], repeater: [0, 0] }
        // The stand-in's call log names items that the switches delete: cell 0's connects are counted
        // from its video item's state.
        var ext0 = extsOf(p.getViewCellByIndex(0))[0]
        var connects = 0
        ext0.connectStatusChanged.connect(function () { if (ext0.connectStatus === 1) ++connects })
        for (var r = 0; r < rounds; ++r) {
            sums.live[0] += timed(function () { p.switchLayout(Layout.getLayout_1x1()) })
            wait(50)
            sums.live[1] += timed(function () { p.switchLayout(Layout.getLayout_8x8()) })
            wait(50)
            sums.repeater[0] += timed(function () { rep.model = Layout.getLayout_1x1().cellRect })
            wait(50)
            sums.repeater[1] += timed(function () { rep.model = Layout.getLayout_8x8().cellRect })
            wait(50)
        }
        var liveConnects = connects
        p.removeAllCellContent()
        p.replaceCamerasInCells(["C_1"], 0)
        for (r = 0; r < rounds; ++r) {
            sums.empty[0] += timed(function () { p.switchLayout(Layout.getLayout_1x1()) })
            wait(50)
            sums.empty[1] += timed(function () { p.switchLayout(Layout.getLayout_8x8()) })
            wait(50)
        }
        var avg = function (pair) { return [(pair[0] / rounds).toFixed(1), (pair[1] / rounds).toFixed(1)] }
        report("switch 8x8->1x1, 1x1->8x8 (ms, mean of " + rounds + "): 64 live " + avg(sums.live)
               + ", camera in cell 0 and 63 empty " + avg(sums.empty) + ", bare repeater " + avg(sums.repeater)
               + "; cell 0 connects during the live switches: " + liveConnects)
        report("8x8 -> 1x1 within 2x of the repeater (cell 0 and empty cells): "
               + (sums.empty[0] <= 2 * Math.max(sums.repeater[0], 1) ? "met" : "missed"))
        compare(liveConnects, 0)
    }
}
