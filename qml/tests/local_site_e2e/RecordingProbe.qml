import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel/Controls/EventControl"

// The site's recordings in the program: the interval plug-in's model of a cell's timeline, focused
// on camera C_1 over the last hour, lists what the site's recorder recorded (its older recordings
// and the live one); a tile of that camera started two seconds into the live interval plays it back
// from the recorder's storage through the media server. The probe reports the intervals, the
// recordings next to the middle of the one before the live one, the recorded days of this month,
// then the tile's state, time and where its centre is on the screen once it has played a second.
// The event plug-in's models of the same cell over the same window list the events the site's
// recorder wrote with the recordings: all of them, and merged over the timeline filter's view
// of the motion events; the event search plug-in finds the motion events of the camera over the same
// window. A bookmark added on the live recording through the bookmark plug-in comes back in the
// cell's bookmark model and in the list of all bookmarks, and goes when it is deleted.
Item {
    id: probe
    signal report(string line)
    width: 480
    height: 270

    readonly property string uid: "recording-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    readonly property var events: TimelineEventSearchPlugin.getEventResultModel(uid)
    readonly property var motionOnly: events.GetFilterModel()
    property var merged: null
    readonly property var bookmarks: BookmarkPlugin.getBookmarkModelForTimeline(uid)
    property string bookmarkStep: ""
    property real from: 0
    property real head: 0
    property real tail: 0
    readonly property var searchPage: EventSearchPlugin.getPageModel(probe)
    readonly property var allBookmarks: BookmarkPlugin.getAllBookmarksModel()

    ViewCell {
        id: tile
        nodeID: "C_1"
        anchors.fill: parent
    }

    function rows() {
        var out = []
        for (var i = 0; i < intervals.rowCount(); ++i) {
            var at = intervals.index(i, 0)
            out.push(intervals.data(at, 261) + "-" + intervals.data(at, 264))
        }
        return out
    }

    // "<start>-<end>:<type>[/<sources>]" of each row of an event model (start 261, end 264, type
    // and, merged, the number of its sources).
    function eventRows(model) {
        var out = []
        for (var i = 0; i < model.rowCount(); ++i) {
            var at = model.index(i, 0)
            var row = model.data(at, 261) + "-" + model.data(at, 264) + ":" + model.data(at, 268)
            if (model === merged)
                row += "/" + model.data(at, 269).length
            out.push(row)
        }
        return out
    }

    Connections {
        target: IntervalSearchPlugin
        function onTimeLineIntervalsChanged(uid) {
            if (uid !== probe.uid || probe.from > 0 || probe.intervals.rowCount() === 0)
                return
            var all = probe.rows()
            var n = all.length
            probe.report("recording intervals=" + n + " [" + all.join(",") + "] location=" + tile.locId)
            if (n >= 2) {
                var before = probe.intervals.index(n - 2, 0)
                var middle = Math.round((probe.intervals.data(before, 261) + probe.intervals.data(before, 264)) / 2)
                IntervalSearchPlugin.queryNeighborRecTime(probe.uid, tile.locId, middle, 2, "")
            }
            var today = new Date()
            IntervalSearchPlugin.queryRecordingDateOfMonth("probe-days", ["C_1"], today.getFullYear(),
                                                           today.getMonth() + 1, "")
            probe.from = probe.intervals.data(probe.intervals.index(n - 1, 0), 261) + 2000
            tile.startTimestamp = probe.from
            tile.play(KvViewCellPlayType.playback)
            waiting.start()
        }
        function onQueryNeighborRecTimeResp(locationID, uid, nextTime, prevTime) {
            if (uid === probe.uid)
                probe.report("recording neighbours location=" + locationID + " next=" + nextTime + " previous="
                             + prevTime)
        }
        function onQueryRecDaysOfMonthResp(success, reqKey, targetObjName, year, month, days) {
            if (reqKey === "probe-days")
                probe.report("recording days " + year + "-" + month + "=" + success + " [" + days.join(",") + "]")
        }
    }

    // on a later turn: the plug-in listens once the document is made
    Timer {
        running: true
        interval: 0
        onTriggered: {
            var head = Date.now() - 3600000, tail = Date.now() + 60000
            probe.head = head
            probe.tail = tail
            IntervalSearchPlugin.setTimelineFocusInfo(probe.uid, "C_1")
            IntervalSearchPlugin.setTimelineBoundary(probe.uid, head, tail, 1000, 0)
            probe.motionOnly.UpdateFilterRules(EventUtil.getFilterRules([EventType.filter.motion]), true)
            probe.merged = TimelineEventSearchPlugin.getEventResultMergeModel(probe.uid, probe.motionOnly)
            TimelineEventSearchPlugin.setTimelineFocusInfo(probe.uid, "Loc1", "", false)
            TimelineEventSearchPlugin.setTimelineBoundary(probe.uid, head, tail, 1000)
            eventsWaiting.start()
        }
    }
    // the event plug-in sends no signal: its models are read once they have rows, or after 20 s
    Timer {
        id: eventsWaiting
        interval: 100
        repeat: true
        property int left: 200
        onTriggered: {
            if ((probe.events.rowCount() === 0 || probe.merged.rowCount() === 0) && --left > 0)
                return
            stop()
            var all = probe.eventRows(probe.events)
            var merged = probe.eventRows(probe.merged)
            probe.report("recording events all=" + all.length + " [" + all.join(",") + "] motion=" + probe.motionOnly.rowCount()
                         + " merged=" + merged.length + " [" + merged.join(",") + "]")
            EventSearchPlugin.queryEvent(["C_1"], new Date(probe.head), new Date(probe.tail), ["MO"], [])
        }
    }
    // the search's rows (the page model's source): "<timestamp>:<device>:<event type>"
    Connections {
        target: EventSearchPlugin
        function onQueryEventFinished() {
            var source = probe.searchPage.sourceModel
            var out = []
            for (var i = 0; i < source.rowCount(); ++i) {
                var at = source.index(i, 0)
                out.push(source.data(at, 274) + ":" + source.data(at, 272) + ":" + source.data(at, 259))
            }
            probe.report("recording search pages=" + probe.searchPage.totalPage + " found=" + out.length + " ["
                         + out.join(",") + "]")
            probe.addBookmark()
        }
    }

    // id 257, name 258, times 261 and 264, creator 273
    function bookmarkRows() {
        var out = []
        for (var i = 0; i < bookmarks.rowCount(); ++i) {
            var at = bookmarks.index(i, 0)
            out.push(bookmarks.data(at, 257) + ":" + bookmarks.data(at, 261) + "-" + bookmarks.data(at, 264) + ":"
                     + bookmarks.data(at, 258) + ":" + bookmarks.data(at, 273))
        }
        return out
    }
    function addBookmark() {
        var live = intervals.index(intervals.rowCount() - 1, 0)
        var start = intervals.data(live, 261)
        BookmarkPlugin.setTimelineFocusInfo("Loc1", "", uid)
        BookmarkPlugin.setTimelineBoundary(Date.now() - 3600000, Date.now() + 60000, uid)
        bookmarkStep = "adding"
        BookmarkPlugin.addBookmarks([{ CameraID: "C_1", LocationID: "Loc1", relayPath: "" },
                                     { CameraID: "C_2", LocationID: "Loc1", relayPath: "" }],
                                    start, start + 3000, "Probe mark", "someone", "")
    }
    Connections {
        target: BookmarkPlugin
        function onAddBookmarksResponsed(failCamNameList) {
            probe.report("recording bookmark added failed=[" + failCamNameList.join(",") + "]")
            probe.bookmarkStep = "added"
            bookmarkWaiting.start()
        }
        function onDeleteBookmarkResponsed(success) {
            probe.report("recording bookmark deleted=" + success)
            probe.bookmarkStep = "deleted"
            bookmarkWaiting.start()
        }
    }
    // the bookmark model refills after each change: read once it shows the change, or after 10 s
    Timer {
        id: bookmarkWaiting
        interval: 100
        repeat: true
        property int left: 100
        onTriggered: {
            var rows = probe.bookmarkRows()
            var shown = probe.bookmarkStep === "added" ? rows.length > 0 : rows.length === 0
            if (!shown && --left > 0)
                return
            stop()
            left = 100
            probe.report("recording bookmarks " + probe.bookmarkStep + " [" + rows.join(",") + "]")
            if (probe.bookmarkStep === "added" && rows.length > 0)
                BookmarkPlugin.queryAllBookmarks()
        }
    }
    // the list of all: "<bookmark id>:<camera>:<display date-time>" (roles 268, 269 and 275), then
    // the bookmark is deleted
    Connections {
        target: BookmarkPlugin
        function onQueryAllBookmarksResponsed(done) {
            var out = []
            for (var i = 0; i < probe.allBookmarks.rowCount(); ++i) {
                var at = probe.allBookmarks.index(i, 0)
                out.push(probe.allBookmarks.data(at, 268) + ":" + probe.allBookmarks.data(at, 269) + ":"
                         + probe.allBookmarks.data(at, 275))
            }
            probe.report("recording all bookmarks done=" + done + " [" + out.join(",") + "]")
            BookmarkPlugin.deleteBookmark(probe.bookmarks.data(probe.bookmarks.index(0, 0), 257), "")
        }
    }
    // the tile plays for a second, or the probe reports what it has after 20 s
    Timer {
        id: waiting
        interval: 100
        repeat: true
        property int left: 200
        property int played: 0
        onTriggered: {
            if (tile.playState === KvViewCellPlayState.playing)
                ++played
            if (played < 10 && --left > 0)
                return
            stop()
            var centre = tile.mapToGlobal(tile.width / 2, tile.height / 2)
            probe.report("recording tile state=" + tile.playState + " from=" + probe.from
                         + " at=" + Math.round(tile.playbackTime) + " centre=" + Math.round(centre.x) + ","
                         + Math.round(centre.y))
        }
    }
}
