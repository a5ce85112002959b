import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Playback/PlayControlMediator"
import "ProbeItems.js" as ProbeItems

// The bookmark corner of a playback cell over the site: a cell of C_1 with the timeline panel under
// it and the playback mediator between them. Once the site recorder's live recording of C_1 is
// listed, the timeline plays the cell from two seconds into it; while it plays, the probe reports
// where the cell's star is (window coordinates) for the test's click. The site's answer to the new
// bookmark brings the list button's place, the test's click on it the drop-down of the latest
// bookmarks with their recorded snapshots; the first entry's place on the screen (for the colour)
// and its delete button's place follow, and the test's click deletes the bookmark on the site.
Item {
    id: probe
    signal report(string line)
    width: 1032
    height: 460

    readonly property string uid: "bookmark-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    property real from: 0
    // 1 star reported, 2 list reported, 3 entries reported, 4 deleted
    property int step: 0
    // the cameras the site's answer to the new bookmark names as failed, once it came
    property var failed: null
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    LayoutPanelViewCell {
        id: cell
        nodeID: "C_1"
        width: 640
        height: 360
    }
    TimelinePanel {
        id: panel
        anchors.top: cell.bottom
        width: probe.width
        height: 100
    }
    PlayControlMediator {
        id: mediator
        timeline: panel
        viewcell: cell
    }

    function find(name) {
        return ProbeItems.find(probe, name) || ProbeItems.findInWindow(probe, name)
    }
    function recentRows() {
        var model = BookmarkPlugin.getBookmarkModelForRecent()
        var rows = []
        for (var i = 0; model && i < model.count; ++i) {
            var r = model.get(i)
            rows.push(r.idRole + ":" + r.startTimestampRole + "-" + r.endTimestampRole + ":" + r.locationIDRole + ":"
                      + r.cameraIDRole)
        }
        return rows
    }

    Connections {
        target: IntervalSearchPlugin
        function onTimeLineIntervalsChanged(uid) {
            if (uid !== probe.uid || probe.from > 0 || probe.intervals.rowCount() === 0
                    || cell.playState !== KvViewCellPlayState.playing)
                return
            var live = probe.intervals.index(probe.intervals.rowCount() - 1, 0)
            probe.from = probe.intervals.data(live, 261) + 2000
            probe.report("bookmark recording from=" + probe.intervals.data(live, 261))
            panel.tickTock(probe.from)
            panel.redirectPlayButtonClick()
            watching.start()
        }
    }
    Connections {
        target: BookmarkPlugin
        function onAddBookmarksResponsed(failCamNameList) {
            probe.failed = failCamNameList
        }
        function onDeleteBookmarkResponsed(success) {
            probe.report("bookmark deleted=" + success)
            probe.step = 4
        }
        function onQueryBookmarkForRecentResponsed(success) {
            if (probe.step !== 4)
                return
            // the drop-down's refill after the deletion: on a later turn, once it has run
            Qt.callLater(function () {
                var list = probe.find("bookmarkListPanel")
                probe.report("bookmark refilled success=" + success + " recent=[" + probe.recentRows().join(",")
                             + "] entries=" + (list ? list.bookmarkCount : -1))
            })
        }
    }

    // on a later turn: the plug-ins listen once the document is made
    Timer {
        running: true
        interval: 0
        onTriggered: {
            cell.play(KvViewCellPlayType.live)
            asking.start()
        }
    }
    // asks for the recordings of the last ten minutes until the live cell plays and they come
    Timer {
        id: asking
        interval: 500
        repeat: true
        property int left: 60
        onTriggered: {
            if (probe.from > 0 || --left <= 0) {
                stop()
                if (probe.from === 0)
                    probe.report("bookmark none: state=" + cell.playState + " rows=" + probe.intervals.rowCount())
                return
            }
            IntervalSearchPlugin.setTimelineFocusInfo(probe.uid, "C_1")
            IntervalSearchPlugin.setTimelineBoundary(probe.uid, Date.now() - 600000, Date.now() + 60000, 1000, 0)
        }
    }
    // the star once the cell has played back for a second, then the drop-down's first snapshot
    Timer {
        id: watching
        interval: 100
        repeat: true
        property int played: 0
        property int left: 900
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("bookmark stuck step=" + probe.step + " state=" + cell.playState + " live=" + cell.isLive)
                return
            }
            if (probe.step === 0) {
                if (cell.playState === KvViewCellPlayState.playing && !cell.isLive)
                    ++played
                var star = probe.find("bookmarkStarButton")
                if (played < 10 || !star || !star.enabled)
                    return
                // The drop-down stays open while the test looks at it on a loaded machine.
                var cover = probe.find("bookmarkControl").item
                cover.closeDelay = 60000
                var at = ProbeItems.steadyPoint(probe, star)
                if (!at)
                    return
                probe.report("bookmark star at=" + at + " playing=" + Math.round(cell.playingTime))
                probe.step = 1
            } else if (probe.step === 1) {
                if (probe.failed !== null && ProbeItems.reportSteady(probe, "bookmark added failed=["
                                                                     + probe.failed.join(",") + "] list",
                                                                     probe.find("bookmarkListButton")))
                    probe.step = 2
            } else if (probe.step === 2) {
                var list = probe.find("bookmarkListPanel")
                var entry = probe.find("bookmarkEntry0")
                // the drop-down grows into place: its entries show once it has
                if (!list || !list.opened || !entry || !entry.loaded
                        || list.height < list.getHeight(Math.min(list.maxListNum, list.totalBmkAmount)))
                    return
                // the delete button shows under the pointer
                if (ProbeItems.reportSteadyOnHover(probe, "bookmark entries=" + list.bookmarkCount + " total="
                                                   + list.totalBmkAmount + " recent=[" + probe.recentRows().join(",")
                                                   + "] source=" + entry.source + " centre=" + ProbeItems.screenPoint(entry)
                                                   + " delete", ProbeItems.find(entry, "bookmarkDeleteButton"), entry))
                    probe.step = 3
            } else if (probe.step === 4) {
                stop()
            }
        }
    }
}
