import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The analytics overlay of a cell in the program's live and playback tab, driven by the test's
// pointer: the probe reports where things are and what the cell's overlay holds. It reports the
// launcher's "Liveview" application, then the row of "Camera 1" in the tab's device tree (the test
// double-clicks it); once the cell plays C_1 live with its rule and its tracked object drawn, the
// overlay's place on the screen, three points of the rule's line, the object's box and the toolbar's
// search button (the test clicks it); once the timeline shows the site recorder's recording, it
// brings the timeline two seconds into it and reports the play button (the test clicks it); once the
// cell plays the recording, the overlay again, the rule's line and the object's box with the
// recorded time it belongs to.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property real from: 0
    readonly property string uid: "analytics-overlay-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    property real recorded: 0
    // -1 the launcher, 0 the tree row, 1 live, 2 the recording on the timeline, 3 played back, 4 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function canvasOf(cell) {
        var loader = cell ? ProbeItems.find(cell, "overlay") : null
        return loader ? loader.item : null
    }
    // the canvas's place on the screen: x,y,width,height
    function placeOf(canvas) {
        var p = canvas.mapToGlobal(0, 0)
        return Math.round(p.x) + "," + Math.round(p.y) + "," + Math.round(canvas.width) + "," + Math.round(canvas.height)
    }
    function pointsOf(canvas, list) {
        return list.map(function (p) { return ProbeItems.screenPoint(canvas, p[0] * canvas.width, p[1] * canvas.height) })
                   .join(";")
    }
    function rulesOf(canvas) {
        return canvas._ruleShapes.map(function (r) { return r.kind + ":" + r.name }).sort().join(",")
    }
    // the first tracked object: id, then its box in fractions of the frame
    function boxOf(canvas) {
        var b = canvas._rectangles[0]
        return b.id + ":" + [b.left, b.top, b.right, b.bottom].map(function (v) { return v.toFixed(3) }).join(",")
    }

    Connections {
        target: IntervalSearchPlugin
        function onTimeLineIntervalsChanged(uid) {
            if (uid !== probe.uid || probe.recorded > 0 || probe.intervals.rowCount() === 0)
                return
            probe.recorded = probe.intervals.data(probe.intervals.index(probe.intervals.rowCount() - 1, 0), 261)
        }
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
                var t = probe.tab
                var c = t ? t.videoPanel.focusViewCell : null
                var k = probe.canvasOf(c)
                probe.report("analytics stuck step=" + probe.step + " cell=" + (c ? c.nodeID + "," + c.isLive + ","
                             + c.playState : "none") + " rules=" + (k ? probe.rulesOf(k) : "none")
                             + " objects=" + (k ? k._rectangles.length : -1)
                             + " metadata=" + String(k ? JSON.stringify(k.metadata) : "none").slice(0, 300))
                return
            }
            if (probe.recorded === 0) {
                IntervalSearchPlugin.setTimelineFocusInfo(probe.uid, "C_1")
                IntervalSearchPlugin.setTimelineBoundary(probe.uid, Date.now() - 600000, Date.now() + 60000, 1000, 0)
            }
            var cell = probe.tab ? probe.tab.videoPanel.focusViewCell : null
            var canvas = probe.canvasOf(cell)
            if (probe.step === -1) {
                var app = ProbeItems.findInWindow(probe, "launcherApp_Liveview")
                if (!ProbeItems.reportSteady(probe, "analytics launcher", app))
                    return
                probe.step = 0
                left = 250
            } else if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                var row = probe.tab ? ProbeItems.treeRow(probe.tab.sidePanel.liveSide.deviceGroup.tree, "Camera 1") : null
                if (!row || probe.tab.scaleBar.animationRunning || !ProbeItems.reportSteady(probe, "analytics row", row, 60))
                    return
                probe.step = 1
                left = 250
            } else if (probe.step === 1) {
                if (!cell || cell.nodeID !== "C_1" || !cell.isLive || cell.playState !== KvViewCellPlayState.playing
                        || !canvas || canvas._ruleShapes.length === 0 || canvas._rectangles.length === 0)
                    return
                // the added effect fades out first
                if (++settled < 8)
                    return
                // the line of the camera's rule: its first segment, (0.1, 0.5) to (0.5, 0.55)
                if (!ProbeItems.reportSteady(probe, "analytics live rules=" + probe.rulesOf(canvas) + " place="
                                             + probe.placeOf(canvas) + " line=" + probe.pointsOf(canvas, [[0.2, 0.5125],
                                             [0.3, 0.525], [0.4, 0.5375]]) + " box=" + probe.boxOf(canvas)
                                             + " time=" + Date.now() + " search",
                                             ProbeItems.find(probe.tab.toolbar, "btnGoToPlayback")))
                    return
                settled = 0
                probe.step = 2
                left = 250
            } else if (probe.step === 2) {
                var t = probe.tab.timeline
                var loader = ProbeItems.find(probe.tab, "timelineLoader")
                if (probe.tab.sidePanel.mode !== 1 || !t || !t.isOpened || loader.y !== probe.tab.height - loader.height
                        || probe.recorded === 0 || !cell || cell.nodeID !== "C_1")
                    return
                if (probe.from === 0) {
                    probe.from = probe.recorded + 2000
                    t.tickTock(probe.from)
                }
                if (!ProbeItems.reportSteady(probe, "analytics recording play", ProbeItems.find(t, "playButton")))
                    return
                probe.step = 3
                left = 250
            } else if (probe.step === 3) {
                if (cell.isLive || cell.playState !== KvViewCellPlayState.playing || cell.playingTime < probe.from
                        || !canvas || canvas._ruleShapes.length === 0 || canvas._rectangles.length === 0)
                    return
                if (++settled < 8)
                    return
                probe.report("analytics played rules=" + probe.rulesOf(canvas) + " place=" + probe.placeOf(canvas)
                             + " line=" + probe.pointsOf(canvas, [[0.2, 0.5125], [0.3, 0.525], [0.4, 0.5375]]) + " box="
                             + probe.boxOf(canvas) + " time=" + cell.playingTime + " from=" + probe.from)
                probe.step = 4
                stop()
            }
        }
    }
}
