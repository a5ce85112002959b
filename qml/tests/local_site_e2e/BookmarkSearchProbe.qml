import QtQuick 2.15
import "qrc:/Kesl2/BookmarkSearch"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// Bookmark management over the main panel on the site's bookmarks. Once C_1's recording has run a
// few seconds the probe adds three one-second bookmarks inside it (through the bookmark plug-in, as
// the cells do), then opens the search on every camera. It reports, in window coordinates for the
// test's clicks: the newest bookmark's cell (the test's right click opens the menu), the menu's
// "Delete", the confirm box's "Delete"; once the list came back from the server, what is left and
// the play button of the first cell; once the player plays that bookmark, where its cell's centre
// is on the screen.
Item {
    id: probe
    signal report(string line)
    width: 1500
    height: 860

    readonly property string uid: "bookmark-search-probe"
    readonly property var intervals: IntervalSearchPlugin.getIntervalModel(uid)
    property real recStart: 0
    property int added: 0
    property int step: 0 // 0 adding, 1 listed, 2 menu, 3 confirm, 4 deleted, 5 playing
    property string victim: ""
    property var played: null
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    BookmarkSearch {
        id: search
        anchors.fill: parent
    }

    function ids(p) {
        var out = []
        for (var i = 0; i < p.timeFilterModel.count; ++i)
            out.push(p.timeFilterModel.FindItemValue(i, "idRole"))
        return out.sort().join(",")
    }
    function addNext() {
        var start = recStart + 1000 + added * 1500
        BookmarkPlugin.addBookmarks([{ CameraID: "C_1", LocationID: "Loc1" }], start, start + 1000, "E2E " + added, "", "probe")
    }

    Connections {
        target: BookmarkPlugin
        function onAddBookmarksResponsed(failCamNameList) {
            if (probe.step !== 0)
                return
            if (failCamNameList.length > 0) {
                probe.report("bmsearch stuck: not added " + failCamNameList.join(","))
                return
            }
            if (++probe.added < 3) {
                probe.addNext()
                return
            }
            search.open()
            watching.start()
        }
    }

    // on a later turn: the plug-ins listen once the document is made
    Timer {
        running: true
        interval: 0
        onTriggered: asking.start()
    }
    // asks for C_1's recordings until the live one has run six seconds
    Timer {
        id: asking
        interval: 500
        repeat: true
        property int left: 120
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("bmsearch stuck: rows=" + probe.intervals.rowCount())
                return
            }
            var n = probe.intervals.rowCount()
            if (n > 0) {
                var start = probe.intervals.data(probe.intervals.index(n - 1, 0), 261)
                if (start > 0 && Date.now() > start + 6000) {
                    stop()
                    probe.recStart = start
                    probe.addNext()
                    return
                }
            }
            IntervalSearchPlugin.setTimelineFocusInfo(probe.uid, "C_1")
            IntervalSearchPlugin.setTimelineBoundary(probe.uid, Date.now() - 3600000, Date.now() + 60000, 1000, 0)
        }
    }
    Timer {
        id: watching
        interval: 100
        repeat: true
        property int left: 900
        property int frames: 0
        onTriggered: {
            var p = search.searchPanel
            if (--left <= 0 || !p) {
                stop()
                probe.report("bmsearch stuck step=" + probe.step + " count=" + (p ? p.resultCount : -1)
                             + " searching=" + (p ? p.searching : "-"))
                return
            }
            var results = p.resultPanel
            var first = results.thumbnailView.cellAt(0, 0)
            if (probe.step === 0) {
                if (p.searching || p.resultCount !== 3 || !first)
                    return
                if (ProbeItems.reportSteady(probe, "bmsearch listed count=" + p.resultCount + " ids=" + probe.ids(p)
                                            + " first=" + first.bookmarkID + " cell", first, 12, 12)) {
                    probe.victim = first.bookmarkID
                    probe.step = 1
                }
            } else if (probe.step === 1) {
                if (results.menu.visible
                        && ProbeItems.reportSteady(probe, "bmsearch menu selected=" + results.selection.selection2DArray[0],
                                                   results.menu.getListItemByName("Delete")))
                    probe.step = 2
            } else if (probe.step === 2) {
                if (p.confirmBox.visible && ProbeItems.reportSteady(probe, "bmsearch confirm", p.confirmBox.actionButton))
                    probe.step = 3
            } else if (probe.step === 3) {
                if (p.searching || p.resultCount !== 2 || !first)
                    return
                if (ProbeItems.reportSteady(probe, "bmsearch deleted count=" + p.resultCount + " ids=" + probe.ids(p)
                                            + " gone=" + probe.victim + " play", first.playButton)) {
                    probe.played = { id: first.bookmarkID, start: first.startTimestamp }
                    probe.step = 4
                }
            } else if (probe.step === 4) {
                var player = search.playPanel
                var cell = player ? player.viewCell : null
                if (!cell || !player.visible || cell.playState !== KvViewCellPlayState.playing || cell.isLive
                        || cell.playingTime < probe.played.start || ++frames < 10)
                    return
                probe.report("bmsearch playing node=" + player.nodeID + " from=" + cell.startTimestamp
                             + " bookmark=" + probe.played.start + " clips=" + player.intervalCnt
                             + " centre=" + ProbeItems.screenPoint(cell))
                probe.step = 5
                stop()
            }
        }
    }
}
