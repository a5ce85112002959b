import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The thumbnail search of a playback cell of the live and playback tab, and its clip player, as the
// user gets to them: the road (PlaybackRoad.qml) brings the first cell to play C_1 back from two
// seconds into the first of the site recorder's older recordings; the probe then reports the cell's
// thumbnail button, which shows under the pointer (the test clicks it). Each grid of snapshots, once
// full, is reported once: its step and first time, the times of its snapshots with a picture, where
// its first snapshot's picture and its first empty cell's placeholder are on the screen, and where
// the test's click selects (or its double click zooms into) the first snapshot. While the player
// plays, each clip it starts on is reported once: its start, row, clips, marks and timeline
// indicator, where the cell's centre is on the screen and where its "Next" button is; last, that
// the player closed and what shows then.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property var cell: null
    // the line of the road's hand-over, reported with the thumbnail button's point
    property string playedLine: ""
    // "first/step" of each grid reported
    property var grids: []
    // the start of the player's clip last reported (-1 before any)
    property real clipStart: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    PlaybackRoad {
        word: "thumbnail"
        older: true
        onReport: probe.report(line)
        onPlayed: {
            probe.tab = tab
            probe.cell = cell
            probe.playedLine = line
            watching.start()
        }
    }

    function reportGrid(search) {
        var view = search.searchPanel.resultView, adapter = search.searchPanel.adapter
        var key = adapter.firstSliceTimestamp + "/" + adapter.intervalSec
        if (view.busy || view.resultModel.count < 100 || view.enlarged.running || probe.grids.indexOf(key) >= 0)
            return false
        var first = view.grid.cellAt(0), empty = null
        for (var i = 0; i < view.resultModel.count && !empty; ++i) {
            var c = view.grid.cellAt(i)
            if (c && c.empty)
                empty = c
        }
        if (!first || !empty)
            return false
        // the click selects the snapshot, above the strip of buttons its cover shows under the pointer
        if (!ProbeItems.reportSteady(probe, "thumbnail grid step=" + adapter.intervalSec + " first=" + adapter.firstSliceTimestamp
                                     + " recorded=[" + view.recordedTimes().join(",") + "] picture="
                                     + ProbeItems.screenPoint(first.cover, first.cover.width / 2, first.cover.height * 0.8)
                                     + " placeholder=" + ProbeItems.screenPoint(empty.cover, 6, 6) + " empty=" + empty.cellIndex
                                     + " select", first.cover, first.cover.width / 2, first.cover.height * 0.3))
            return false
        probe.grids = probe.grids.concat([key])
        return true
    }
    function reportClip(player) {
        var c = player.viewCell, timeline = player.timelinePanel
        // the cell takes its place once the player's timeline has slid in
        if (c.playState !== KvViewCellPlayState.playing || c.isLive || c.startTimestamp === probe.clipStart
                || c.playingTime < c.startTimestamp || !timeline.isOpened || timeline.y !== player.height - timeline.height)
            return false
        if (++watching.played < 10)
            return false
        if (!ProbeItems.reportSteady(probe, "thumbnail player start=" + c.startTimestamp + " row=" + player.curPlayRow
                                     + " clips=" + player.intervalCnt + " marks=" + player.marksModel.count + " indicator="
                                     + Math.round(timeline.indicatorTimestamp) + " centre=" + ProbeItems.screenPoint(c)
                                     + " next", player.clipControls.nextButton))
            return false
        probe.clipStart = c.startTimestamp
        watching.played = 0
        return true
    }

    Timer {
        id: watching
        interval: 100
        repeat: true
        property int played: 0
        // a minute for each of the user's steps up to the player, a minute for the player's
        property int left: 600
        onTriggered: {
            var search = probe.tab.thumbnailSearch
            var player = search ? search.playPanel : null
            if (--left <= 0) {
                stop()
                var view = search ? search.searchPanel.resultView : null
                probe.report("thumbnail stuck opened=" + (search ? search.isOpened : "none") + " grids=" + probe.grids.join(",")
                             + " cells=" + (view ? view.resultModel.count + " busy=" + view.busy : "none") + " player="
                             + (player ? player.visible + "," + player.viewCell.playState + "," + player.viewCell.startTimestamp
                                       : "none"))
                return
            }
            var done = false
            if (probe.playedLine !== "") {
                var button = ProbeItems.find(probe.cell, "thumbnailControl")
                if (button && ProbeItems.reportSteadyOnHover(probe, probe.playedLine + " thumbnail", button, probe.cell)) {
                    probe.playedLine = ""
                    done = true
                }
            } else if (player && player.visible) {
                // the player's own moves (into the next recording) come without the user: no more time
                probe.reportClip(player)
            } else if (probe.clipStart >= 0) {
                probe.report("thumbnail player closed search=" + search.isOpened + " grid="
                             + ProbeItems.shown(search.searchPanel.resultView))
                stop()
            } else if (search && search.isOpened) {
                done = probe.reportGrid(search)
            }
            if (done)
                left = 600
        }
    }
}
