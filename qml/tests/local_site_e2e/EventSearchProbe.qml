import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView"
import "ProbeItems.js" as ProbeItems

// The event search tab of the program on an event of the site's camera C_1. The probe reports where
// the toolbar's applications group is and then its "Event search" entry, for the test's clicks; once
// the tab shows and the interval plug-in lists the site recorder's recording of C_1, it gives the
// tab's detail panel one event row of C_1 two seconds into that recording. It reports where the
// event's picture is on the screen once it came, and where the panel's play button is; after the
// test's click there, what the panel's tile plays, where its centre is and what the tab's timeline
// shows.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    readonly property string uid: "event-search-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    property real recorded: 0
    property real from: 0
    property var tab: null
    // 0 finding the group, 1 the entry, 2 the tab, 3 the picture, 4 the playing tile, 5 done
    property int step: 0

    // what the last turn saw of the point to click next
    property string lastPoint: ""

    // one event of C_1 at `from`, as the event-search plug-in's result model gives it
    function eventRows() {
        var row = {}
        row[ModelRoles.stationName] = "Site station"
        row[ModelRoles.deviceName] = "Camera 1"
        row[ModelRoles.deviceID] = "C_1"
        row[ModelRoles.eventType] = 1
        row[ModelRoles.time] = new Date(probe.from).toISOString()
        row[ModelRoles.timestamp] = probe.from
        row[ModelRoles.description] = "Motion"
        return { rowCount: function () { return 1 }, FindItemValue: function (r, role) { return r === 0 ? row[role] : undefined } }
    }

    Connections {
        target: IntervalSearchPlugin
        function onTimeLineIntervalsChanged(uid) {
            if (uid !== probe.uid || probe.recorded > 0 || probe.intervals.rowCount() === 0)
                return
            var live = probe.intervals.index(probe.intervals.rowCount() - 1, 0)
            probe.recorded = probe.intervals.data(live, 261)
        }
    }

    Timer {
        id: watching
        running: true
        interval: 200
        repeat: true
        property int left: 900
        property int played: 0
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("event stuck step=" + probe.step + " recorded=" + probe.recorded)
                return
            }
            if (probe.recorded === 0) {
                IntervalSearchPlugin.setTimelineFocusInfo(probe.uid, "C_1")
                IntervalSearchPlugin.setTimelineBoundary(probe.uid, Date.now() - 600000, Date.now() + 60000, 1000, 0)
            }
            if (probe.step === 0) {
                var group = ProbeItems.findInWindow(probe, "toolbarGroup_applications_button")
                if (ProbeItems.reportSteady(probe, "event group", group))
                    probe.step = 1
            } else if (probe.step === 1) {
                // once the list has opened
                var groupButton = ProbeItems.findInWindow(probe, "toolbarGroup_applications")
                var list = groupButton ? groupButton.selectionList : null
                var entry = ProbeItems.findInWindow(probe, "groupItem_Event search")
                if (list && list.opened && ProbeItems.reportSteady(probe, "event entry", entry))
                    probe.step = 2
            } else if (probe.step === 2) {
                var tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "eventSearchView",
                                              function (v) { return v.viewModel !== undefined })
                if (!tab || !tab.flavourView || probe.recorded === 0)
                    return
                probe.tab = tab
                probe.from = probe.recorded + 2000
                var detail = tab.flavourView.detailPanel
                detail.model = probe.eventRows()
                detail.openPanel(0)
                probe.report("event tab shown type=" + tab.viewModel.searchType + " recorded=" + probe.recorded)
                probe.step = 3
            } else if (probe.step === 3) {
                var panel = probe.tab.flavourView.detailPanel
                var view = panel.snapshotView
                var picture = ProbeItems.find(view, "detailSnapshot")
                if (view.mode === "noRecording") {
                    stop()
                    probe.report("event stuck no picture")
                    return
                }
                if (view.mode !== "snapshot" || picture.status !== Image.Ready || !panel.isOpened)
                    return
                // the play button shows under the pointer
                if (ProbeItems.reportSteadyOnHover(probe, "event picture title=" + panel.viewModel.title + " centre="
                                                   + ProbeItems.screenPoint(picture) + " play", view.playButton, view))
                    probe.step = 4
            } else if (probe.step === 4) {
                var p = probe.tab.flavourView.detailPanel
                var cell = p.viewCell
                var timeline = probe.tab.timelinePanel
                if (!timeline)
                    return
                if (cell.playState === KvViewCellPlayState.playing && !cell.isLive && cell.playingTime >= probe.from - 1000)
                    ++played
                var rows = timeline.recIntervalModel ? timeline.recIntervalModel.rowCount() : 0
                if (played < 10 || rows === 0 || timeline.y !== probe.tab.height - timeline.height)
                    return
                var starts = []
                for (var i = 0; i < rows; ++i)
                    starts.push(timeline.recIntervalModel.data(timeline.recIntervalModel.index(i, 0), 261))
                probe.report("event played node=" + cell.nodeID + " start=" + cell.startTimestamp + " from=" + probe.from
                             + " timeline=" + timeline.visible + "," + timeline.height + " starts=" + starts.join(",")
                             + " centre=" + ProbeItems.screenPoint(cell))
                probe.step = 5
                stop()
            }
        }
    }
}
