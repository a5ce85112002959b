import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// A till's receipt over its camera's recording, driven by the test's pointer: the probe only reports
// where things are and what they show. It reports the launcher's "Liveview" application, the row of
// "Camera 1" in the tab's device tree, then, once the first cell plays C_1 live, the cell (the test
// double-clicks it: the panel shows it alone), then the toolbar's search button; once the timeline shows the site recorder's recording of C_1, it brings the
// timeline two seconds into it and reports the timeline's play button. Then it follows the cell
// played back until its receipt shows: the playing time then, the texts the receipt shows (in
// order, "|" between them) and where its corner is in the cell.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property real from: 0
    readonly property string uid: "receipt-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    property real recorded: 0
    // 0 the launcher, 1 the tree row, 2 live, 3 the one cell, 4 the recording on the timeline, 5 the
    // receipt, 6 done
    property int step: 0
    property string lastPoint: ""

    function texts(item) {
        var out = []
        var walk = function (i) {
            if (!i.visible)
                return
            if (i.text !== undefined && typeof i.text === "string" && i.text !== "")
                out.push(i.text)
            for (var k = 0; k < i.children.length; ++k)
                walk(i.children[k])
        }
        walk(item)
        return out.join("|")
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
            var t = probe.tab
            var c = t ? t.videoPanel.focusViewCell : null
            if (--left <= 0) {
                stop()
                probe.report("receipt stuck step=" + probe.step + " tab=" + !!t
                             + " cell=" + (c ? c.nodeID + "," + c.isLive + "," + c.playState + "," + c.playingTime : "none")
                             + " from=" + probe.from + " recorded=" + probe.recorded + " size=" + (c ? c.width + "x" + c.height : ""))
                return
            }
            if (probe.recorded === 0) {
                IntervalSearchPlugin.setTimelineFocusInfo(probe.uid, "C_1")
                IntervalSearchPlugin.setTimelineBoundary(probe.uid, Date.now() - 600000, Date.now() + 60000, 1000, 0)
            }
            if (probe.step === 0) {
                if (!ProbeItems.reportSteady(probe, "receipt launcher", ProbeItems.findInWindow(probe, "launcherApp_Liveview")))
                    return
                probe.step = 1
                left = 250
            } else if (probe.step === 1) {
                probe.tab = ProbeItems.liveTab(probe)
                var group = probe.tab && probe.tab.sidePanel.liveSide ? probe.tab.sidePanel.liveSide.deviceGroup : null
                var row = group ? ProbeItems.treeRow(group.tree, "Camera 1") : null
                if (!row || probe.tab.scaleBar.animationRunning || !ProbeItems.reportSteady(probe, "receipt row", row, 60))
                    return
                probe.step = 2
                left = 250
            } else if (probe.step === 2) {
                if (!c || c.nodeID !== "C_1" || !c.isLive || c.playState !== KvViewCellPlayState.playing)
                    return
                // the added effect fades out first
                if (++settled < 8)
                    return
                // a double click makes it the one cell of the panel, large enough for a receipt
                if (!ProbeItems.reportSteady(probe, "receipt live cell", c))
                    return
                settled = 0
                probe.step = 3
                left = 250
            } else if (probe.step === 3) {
                if (!c || c.nodeID !== "C_1" || c.width < 512 || c.height < 384)
                    return
                if (!ProbeItems.reportSteady(probe, "receipt single size=" + (c.width >= 512 && c.height >= 384) + " search",
                                             ProbeItems.find(t.toolbar, "btnGoToPlayback")))
                    return
                probe.step = 4
                left = 250
            } else if (probe.step === 4) {
                // the user brings the timeline two seconds into the recording
                var tl = t.timeline
                var loader = ProbeItems.find(t, "timelineLoader")
                if (t.sidePanel.mode !== 1 || !tl || !tl.isOpened || loader.y !== t.height - loader.height
                        || probe.recorded === 0 || c.nodeID !== "C_1")
                    return
                if (probe.from === 0) {
                    probe.from = probe.recorded + 2000
                    tl.tickTock(probe.from)
                }
                if (!ProbeItems.reportSteady(probe, "receipt recording play", ProbeItems.find(tl, "playButton")))
                    return
                probe.step = 5
                left = 250
            } else if (probe.step === 5) {
                var basic = ProbeItems.find(t, "basicInfo")
                if (!c || c.isLive || c.playState !== KvViewCellPlayState.playing || !basic || !ProbeItems.shown(basic))
                    return
                var receipt = basic.parent.parent
                var corner = receipt.mapToItem(c, 0, 0)
                probe.report("receipt shown playing=" + Math.round(c.playingTime) + " from=" + Math.round(probe.from)
                             + " texts=" + probe.texts(receipt) + " corner=" + Math.round(corner.x) + "," + Math.round(corner.y))
                probe.step = 6
                stop()
            }
        }
    }
}
