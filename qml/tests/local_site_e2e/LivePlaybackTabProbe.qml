import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "ProbeItems.js" as ProbeItems

// The program's live and playback tab on the site, driven by the test's pointer: the probe only
// reports where things are and what they show. It reports the launcher's "Liveview" application
// (the test clicks it to open the tab), then the row of "Camera 1" in the tab's device
// tree (the test double-clicks it); once the first cell plays C_1 live, a point of its picture clear
// of the camera's drawn rules and the toolbar's search button (the test clicks it); once the search
// side and the timeline show the site recorder's recording of C_1, it brings the timeline two seconds
// into it and reports the timeline's play button (the test clicks it); once the cell plays the
// recording, that point and the search side's bookmark button (the test clicks it); last, whether
// the bookmark search opened.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property real from: 0
    // the start of the site recorder's recording of C_1, as the interval plug-in lists it to the probe
    readonly property string uid: "live-playback-tab-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    property real recorded: 0
    // -1 the launcher's live application, 0 the tree row, 1 live, 2 the recording on the timeline,
    // 3 played back, 4 bookmarks, 5 done
    property int step: -1

    // what the last turn saw of the point to click next
    property string lastPoint: ""

    // a point of the cell's picture away from the middle, where the video panel shows its play badge
    // and the live picture the camera's rules (a line across it)
    function pictureAt(cell) { return ProbeItems.screenPoint(cell, cell.width / 4, cell.height * 3 / 4) }
    function treeRow(name) {
        var group = tab.sidePanel.liveSide ? tab.sidePanel.liveSide.deviceGroup : null
        return group ? ProbeItems.treeRow(group.tree, name) : null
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
                probe.report("tab stuck step=" + probe.step + " tab=" + !!t + " side=" + (t ? t.sidePanel.mode : -1)
                             + " cell=" + (c ? c.nodeID + "," + c.isLive + "," + c.playState : "none")
                             + " timeline=" + (t && t.timeline ? t.timeline.isOpened + "," + (t.timeline.recIntervalModel
                                               ? t.timeline.recIntervalModel.rowCount() : -1) : "none"))
                return
            }
            if (probe.recorded === 0) {
                IntervalSearchPlugin.setTimelineFocusInfo(probe.uid, "C_1")
                IntervalSearchPlugin.setTimelineBoundary(probe.uid, Date.now() - 600000, Date.now() + 60000, 1000, 0)
            }
            if (probe.step === -1) {
                var app = ProbeItems.findInWindow(probe, "launcherApp_Liveview")
                if (!ProbeItems.reportSteady(probe, "tab launcher", app))
                    return
                probe.step = 0
                left = 250
            } else if (probe.step === 0) {
                probe.tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "livePlaybackView",
                                                function (v) { return v.videoPanel !== undefined })
                var row = probe.tab ? probe.treeRow("Camera 1") : null
                if (!row || probe.tab.scaleBar.animationRunning
                        || !ProbeItems.reportSteady(probe, "tab row toolbar=" + probe.tab.toolbarVisible, row, 60))
                    return
                probe.step = 1
                left = 250
            } else if (probe.step === 1) {
                var c = probe.tab.videoPanel.focusViewCell
                if (!c || c.nodeID !== "C_1" || !c.isLive || c.playState !== KvViewCellPlayState.playing)
                    return
                // the added effect fades out first
                if (++settled < 8)
                    return
                if (!ProbeItems.reportSteady(probe, "tab live node=" + c.nodeID + " centre=" + probe.pictureAt(c)
                                             + " search", ProbeItems.find(probe.tab.toolbar, "btnGoToPlayback")))
                    return
                settled = 0
                probe.step = 2
                left = 250
            } else if (probe.step === 2) {
                // the user brings the timeline two seconds into the recording
                var t = probe.tab.timeline
                var loader = ProbeItems.find(probe.tab, "timelineLoader")
                if (probe.tab.sidePanel.mode !== 1 || !t || !t.isOpened || loader.y !== probe.tab.height - loader.height
                        || probe.recorded === 0 || probe.tab.videoPanel.focusViewCell.nodeID !== "C_1")
                    return
                if (probe.from === 0) {
                    probe.from = probe.recorded + 2000
                    t.tickTock(probe.from)
                }
                if (!ProbeItems.reportSteady(probe, "tab recording timeline=" + t.height + " play",
                                             ProbeItems.find(t, "playButton")))
                    return
                probe.step = 3
                left = 250
            } else if (probe.step === 3) {
                var cell = probe.tab.videoPanel.focusViewCell
                var rec = probe.tab.timeline.recIntervalModel
                if (cell.isLive || cell.playState !== KvViewCellPlayState.playing || cell.playingTime < probe.from
                        || !rec || rec.rowCount() === 0)
                    return
                if (++settled < 8)
                    return
                var bm = probe.tab.sidePanel.searchSide ? ProbeItems.find(probe.tab.sidePanel.searchSide, "bookmarkSearchButton") : null
                var starts = []
                for (var i = 0; i < rec.rowCount(); ++i)
                    starts.push(rec.data(rec.index(i, 0), 261))
                if (!ProbeItems.reportSteady(probe, "tab played node=" + cell.nodeID + " start=" + cell.startTimestamp
                                             + " from=" + probe.from + " listed=" + (starts.indexOf(probe.recorded) >= 0)
                                             + " status=" + probe.tab.timeline.ePlayStatus + " centre=" + probe.pictureAt(cell)
                                             + " bookmarks", bm))
                    return
                probe.step = 4
                left = 250
            } else if (probe.step === 4) {
                if (!probe.tab.bookmarkSearch || !probe.tab.bookmarkSearch.isOpened)
                    return
                probe.report("tab bookmarks opened=true toolbarEnabled=" + probe.tab.toolbar.enabled)
                probe.step = 5
                stop()
            }
        }
    }
}
