import QtQuick 2.15
import QtQuick.Window 2.15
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

    function find(name) { return ProbeItems.find(probe.Window.contentItem, name) }
    function findTab(item) {
        if (!item)
            return null
        if (String(item.objectName).indexOf("eventSearchView") === 0 && item.visible && item.viewModel !== undefined)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = findTab(item.children[i])
            if (found)
                return found
        }
        return null
    }
    function windowPoint(item) {
        var p = item.mapToItem(null, item.width / 2, item.height / 2)
        return Math.round(p.x) + "," + Math.round(p.y)
    }
    function screenPoint(item) {
        var p = item.mapToGlobal(item.width / 2, item.height / 2)
        return Math.round(p.x) + "," + Math.round(p.y)
    }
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
        property string lastEntry: ""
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
                var group = probe.find("toolbarGroup_applications_button")
                if (!group || !group.visible || group.width === 0)
                    return
                probe.report("event group at=" + probe.windowPoint(group))
                probe.step = 1
            } else if (probe.step === 1) {
                // once the list has opened and its entry stays where it is
                var groupButton = probe.find("toolbarGroup_applications")
                var list = groupButton ? groupButton.selectionList : null
                var entry = probe.find("groupItem_Event search")
                if (!list || !list.opened || !entry || !entry.visible || entry.width === 0)
                    return
                var at = probe.windowPoint(entry)
                if (at !== lastEntry) {
                    lastEntry = at
                    return
                }
                probe.report("event entry at=" + at)
                probe.step = 2
            } else if (probe.step === 2) {
                var tab = probe.findTab(probe.Window.contentItem)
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
                if (view.mode !== "snapshot" || picture.status !== Image.Ready || panel.isRunning || !panel.isOpened)
                    return
                var pic = picture.mapToGlobal(picture.width / 2, picture.height / 2)
                probe.report("event picture title=" + panel.viewModel.title + " centre=" + Math.round(pic.x) + ","
                             + Math.round(pic.y) + " play at=" + probe.windowPoint(view.playButton))
                probe.step = 4
            } else if (probe.step === 4) {
                var p = probe.tab.flavourView.detailPanel
                var cell = p.viewCell
                var timeline = probe.tab.timelinePanel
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
                             + " centre=" + probe.screenPoint(cell))
                probe.step = 5
                stop()
            }
        }
    }
}
