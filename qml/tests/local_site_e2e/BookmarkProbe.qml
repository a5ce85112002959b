import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The bookmark corner of a playback cell of the live and playback tab, as the user gets to it: the
// road (PlaybackRoad.qml) brings the first cell to play C_1 back from two seconds into the site
// recorder's recording under way; the probe then reports the cell's star (the test clicks it). The
// site's answer to the new bookmark brings the list button's place (the test clicks it); once the
// drop-down of the latest bookmarks has grown into place, its first entry's place (the test moves the
// pointer there, which keeps the drop-down open); once the entry shows its recorded snapshot, a point
// of it clear of the time, play and delete buttons its hover cover shows (for the colour) and its
// delete button, which shows under the pointer (the test
// clicks it): the site's answer to the deletion and the drop-down's refill follow.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var cell: null
    // the line of the road's hand-over, reported with the star's point
    property string playedLine: ""
    // 1 star reported, 2 list reported, 3 entry reported, 4 delete reported, 5 deleted
    property int step: 0
    // the cameras the site's answer to the new bookmark names as failed, once it came
    property var failed: null
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    PlaybackRoad {
        word: "bookmark"
        onReport: probe.report(line)
        onPlayed: {
            probe.cell = cell
            probe.playedLine = line
            watching.start()
        }
    }

    function find(name) {
        return ProbeItems.find(probe.cell, name) || ProbeItems.findInWindow(probe, name)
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
        target: BookmarkPlugin
        function onAddBookmarksResponsed(failCamNameList) {
            probe.failed = failCamNameList
        }
        function onDeleteBookmarkResponsed(success) {
            probe.report("bookmark deleted=" + success)
            probe.step = 5
        }
        function onQueryBookmarkForRecentResponsed(success) {
            if (probe.step !== 5)
                return
            // the drop-down's refill after the deletion: on a later turn, once it has run
            Qt.callLater(function () {
                var list = probe.find("bookmarkListPanel")
                probe.report("bookmark refilled success=" + success + " recent=[" + probe.recentRows().join(",")
                             + "] entries=" + (list ? list.bookmarkCount : -1))
            })
        }
    }

    Timer {
        id: watching
        interval: 100
        repeat: true
        // a minute for each step
        property int left: 600
        onTriggered: {
            if (--left <= 0) {
                stop()
                var list = probe.find("bookmarkListPanel")
                probe.report("bookmark stuck step=" + probe.step + " live=" + probe.cell.isLive + " failed=" + probe.failed
                             + " list=" + (list ? list.opened + "," + list.bookmarkCount : "none"))
                return
            }
            var before = probe.step
            if (probe.step === 0) {
                var star = probe.find("bookmarkStarButton")
                if (star && star.enabled && ProbeItems.reportSteady(probe, probe.playedLine + " star", star))
                    probe.step = 1
            } else if (probe.step === 1) {
                if (probe.failed !== null && ProbeItems.reportSteady(probe, "bookmark added failed=[" + probe.failed.join(",")
                                                                     + "] list", probe.find("bookmarkListButton")))
                    probe.step = 2
            } else if (probe.step === 2) {
                var panel = probe.find("bookmarkListPanel")
                var first = probe.find("bookmarkEntry0")
                // the drop-down grows into place: its entries show once it has
                if (panel && panel.opened && first
                        && panel.height >= panel.getHeight(Math.min(panel.maxListNum, panel.totalBmkAmount))
                        && ProbeItems.reportSteady(probe, "bookmark opened entry", first))
                    probe.step = 3
            } else if (probe.step === 3) {
                var list = probe.find("bookmarkListPanel")
                var entry = probe.find("bookmarkEntry0")
                if (!list || !list.opened || !entry || !entry.loaded || !entry.hovered)
                    return
                // the delete button shows under the pointer
                if (ProbeItems.reportSteadyOnHover(probe, "bookmark entries=" + list.bookmarkCount + " total="
                                                   + list.totalBmkAmount + " recent=[" + probe.recentRows().join(",")
                                                   + "] source=" + entry.source + " picture="
                                                   + ProbeItems.screenPoint(entry, entry.width / 4, entry.height * 0.7)
                                                   + " delete", ProbeItems.find(entry, "bookmarkDeleteButton"), entry))
                    probe.step = 4
            } else if (probe.step === 5) {
                stop()
            }
            if (probe.step !== before)
                left = 600
        }
    }
}
