import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// Merging cells in the program's live tab, driven by the test's pointer: the probe only reports
// where things are and what they show. It reports the launcher's "Liveview" application (the test
// clicks it), then the row of "Camera 1" in the tab's device tree (double-clicked); once the first
// cell plays the camera live, a point of its picture (clicked: the cell is selected); once the
// selected cell shows its merge frame, a drag from the frame's bottom right handle to the middle of
// the second cell; last, once the layout merged, its cells and a point of the merged cell's picture
// where the second cell was.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // -1 the launcher, 0 the tree row, 1 live (the cell's picture), 2 the handle's drag, 3 merged, 4 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function layout() { return tab.videoPanel.curLayoutObj }
    function cell(i) { return layout().getViewCellByIndex(i) }
    // The cells' rectangles in percent of the layout panel, "x,y,width,height" each, and what each plays.
    function cells() {
        var l = probe.layout(), out = []
        for (var i = 0; i < l.cellNum; ++i) {
            var r = probe.cell(i).cellRect
            out.push([r.x * 100 / l.width, r.y * 100 / l.height, r.width * 100 / l.width, r.height * 100 / l.height]
                     .map(Math.round).join(",") + ":" + (probe.cell(i).nodeID || "-"))
        }
        return out.join(";")
    }
    function handle() {
        var border = ProbeItems.find(probe.cell(0), "mergedBorder")
        return border && ProbeItems.shown(border) ? border.bottomRightBall : null
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 50 s
        property int left: 250
        property int settled: 0
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("merge stuck step=" + probe.step + " tab=" + !!probe.tab
                             + " cells=" + (probe.tab ? probe.cells() : "none")
                             + " selected=" + (probe.tab ? probe.layout().selectedCellIdx : -1))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step === -1) {
                if (ProbeItems.reportSteady(probe, "merge launcher", ProbeItems.findInWindow(probe, "launcherApp_Liveview")))
                    next()
            } else if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                var group = probe.tab && probe.tab.sidePanel.liveSide ? probe.tab.sidePanel.liveSide.deviceGroup : null
                var row = group ? ProbeItems.treeRow(group.tree, "Camera 1") : null
                if (row && !probe.tab.scaleBar.animationRunning && ProbeItems.reportSteady(probe, "merge row", row, 60))
                    next()
            } else if (probe.step === 1) {
                var c = probe.cell(0)
                if (c.nodeID !== "C_1" || !c.isLive || c.playState !== KvViewCellPlayState.playing)
                    return
                // the added effect fades out first
                if (++settled >= 8 && ProbeItems.reportSteady(probe, "merge live cells=" + probe.cells() + " picture", c,
                                                              c.width / 4, c.height * 3 / 4))
                    next()
            } else if (probe.step === 2) {
                var ball = probe.layout().selectedCellIdx === 0 ? probe.handle() : null
                var from = ball ? ProbeItems.steadyPoint(probe, ball) : ""
                if (!from)
                    return
                probe.report("merge handle selected=0 drag at=" + from + "," + ProbeItems.mainPoint(probe, probe.cell(1)))
                next()
            } else if (probe.step === 3) {
                if (probe.layout().cellNum === 4 || ++settled < 8)
                    return
                var m = probe.cell(0)
                probe.report("merge merged cells=" + probe.cells() + " selected=" + probe.layout().selectedCellIdx
                             + " playing=" + (m.playState === KvViewCellPlayState.playing)
                             + " right=" + ProbeItems.screenPoint(m, m.width * 3 / 4, m.height * 3 / 4))
                next()
                stop()
            }
        }
    }
}
