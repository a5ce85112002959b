import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The user's road to a cell of the live and playback tab playing back C_1 from the site recorder's
// recording, shared by the probes that go on from there: it reports, each line starting with
// `word`, the launcher's "Liveview" application (the test clicks it to open the tab), then the row of
// "Camera 1" in the tab's device tree (the test double-clicks it); once the first cell plays C_1 live,
// a point of its picture clear of the camera's drawn rules and the toolbar's search button (the test
// clicks it); once the search side and the timeline show the recording, it brings the timeline two
// seconds into it (the first of the older recordings with `older`, else the one under way) and reports
// the timeline's play button (the test clicks it). Once the cell plays back from there it hands over:
// played() with the tab, the cell and the line that tells what the cell plays, for the probe to report
// with the point of its next click.
Item {
    id: road
    width: 0
    height: 0

    // the probe's word its lines start with
    property string word: ""
    // from the first of the older recordings, not the one under way
    property bool older: false
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    property var tab: null
    // where the timeline was brought to (the cell plays back from there)
    property real from: 0
    // the start of the recording it was brought into, as the interval plug-in lists it
    property real recorded: 0
    // -1 the launcher's live application, 0 the tree row, 1 live, 2 the recording on the timeline,
    // 3 played back, 4 handed over
    property int step: -1

    signal report(string line)
    signal played(var tab, var cell, string line)

    readonly property string uid: "playback-road-" + word
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)

    // a point of the cell's picture away from the middle, where the video panel shows its play badge
    // and the live picture the camera's rules (a line across it)
    function pictureAt(cell) { return ProbeItems.screenPoint(cell, cell.width / 4, cell.height * 3 / 4) }
    function treeRow(name) {
        var group = tab.sidePanel.liveSide ? tab.sidePanel.liveSide.deviceGroup : null
        return group ? ProbeItems.treeRow(group.tree, name) : null
    }
    function stuck() {
        var t = road.tab
        var c = t ? t.videoPanel.focusViewCell : null
        road.report(road.word + " stuck step=" + road.step + " tab=" + !!t + " side=" + (t ? t.sidePanel.mode : -1)
                    + " cell=" + (c ? c.nodeID + "," + c.isLive + "," + c.playState : "none")
                    + " timeline=" + (t && t.timeline ? t.timeline.isOpened + "," + (t.timeline.recIntervalModel
                                                            ? t.timeline.recIntervalModel.rowCount() : -1) : "none"))
    }

    Connections {
        target: IntervalSearchPlugin
        function onTimeLineIntervalsChanged(uid) {
            // with `older`: the older recordings and the one under way
            var rows = road.intervals.rowCount()
            if (uid !== road.uid || road.recorded > 0 || rows < (road.older ? 2 : 1))
                return
            road.recorded = road.intervals.data(road.intervals.index(road.older ? 0 : rows - 1, 0), 261)
        }
    }

    Timer {
        running: road.step < 4
        interval: 200
        repeat: true
        // each step has 50 s
        property int left: 250
        property int settled: 0
        function next() {
            ++road.step
            left = 250
            settled = 0
        }
        onTriggered: {
            if (--left <= 0) {
                stop()
                road.stuck()
                return
            }
            if (road.recorded === 0) {
                IntervalSearchPlugin.setTimelineFocusInfo(road.uid, "C_1")
                IntervalSearchPlugin.setTimelineBoundary(road.uid, Date.now() - 3600000, Date.now() + 60000, 1000, 0)
            }
            if (road.step === -1) {
                if (ProbeItems.reportSteady(road, road.word + " launcher", ProbeItems.findInWindow(road, "launcherApp_Liveview")))
                    next()
            } else if (road.step === 0) {
                road.tab = ProbeItems.liveTab(road)
                var row = road.tab ? road.treeRow("Camera 1") : null
                if (row && !road.tab.scaleBar.animationRunning
                        && ProbeItems.reportSteady(road, road.word + " row toolbar=" + road.tab.toolbarVisible, row, 60))
                    next()
            } else if (road.step === 1) {
                var c = road.tab.videoPanel.focusViewCell
                if (!c || c.nodeID !== "C_1" || !c.isLive || c.playState !== KvViewCellPlayState.playing)
                    return
                // the added effect fades out first
                if (++settled < 8)
                    return
                if (ProbeItems.reportSteady(road, road.word + " live node=" + c.nodeID + " centre=" + road.pictureAt(c)
                                            + " search", ProbeItems.find(road.tab.toolbar, "btnGoToPlayback")))
                    next()
            } else if (road.step === 2) {
                // the user brings the timeline two seconds into the recording
                var t = road.tab.timeline
                var loader = ProbeItems.find(road.tab, "timelineLoader")
                if (road.tab.sidePanel.mode !== 1 || !t || !t.isOpened || loader.y !== road.tab.height - loader.height
                        || road.recorded === 0 || road.tab.videoPanel.focusViewCell.nodeID !== "C_1")
                    return
                if (road.from === 0) {
                    road.from = road.recorded + 2000
                    t.tickTock(road.from)
                }
                if (ProbeItems.reportSteady(road, road.word + " recording timeline=" + t.height + " play",
                                            ProbeItems.find(t, "playButton")))
                    next()
            } else if (road.step === 3) {
                var cell = road.tab.videoPanel.focusViewCell
                var rec = road.tab.timeline.recIntervalModel
                if (cell.isLive || cell.playState !== KvViewCellPlayState.playing || cell.playingTime < road.from
                        || !rec || rec.rowCount() === 0)
                    return
                if (++settled < 8)
                    return
                var starts = []
                for (var i = 0; i < rec.rowCount(); ++i)
                    starts.push(rec.data(rec.index(i, 0), 261))
                next()
                road.played(road.tab, cell, road.word + " played node=" + cell.nodeID + " start=" + cell.startTimestamp
                            + " from=" + road.from + " listed=" + (starts.indexOf(road.recorded) >= 0)
                            + " status=" + road.tab.timeline.ePlayStatus + " centre=" + road.pictureAt(cell))
            }
        }
    }
}
