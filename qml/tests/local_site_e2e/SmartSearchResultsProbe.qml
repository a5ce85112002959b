import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView"
import "ProbeItems.js" as ProbeItems

// The smart search tab in the program on the site's camera C_1: once the set-up plays C_1, a region
// is drawn and the search button starts smart search I, whose results the site's motion-search
// plug-in gets from the site's recording of C_1. Once the search is done and the first tile shows
// its still, the probe reports where the tile is, shows its still in the detail panel as a double
// click does, reports where the still is, plays it, and reports where the playing tile's centre and
// a found-interval bar under the timeline are on the screen.
Item {
    id: probe
    signal report(string line)
    width: 1200
    height: 600

    // 0 choosing the camera, 1 the set-up playing, 2 the tiles, 3 the still (shown three seconds), 4 the
    // playing tile, 5 done
    property int step: 0

    SmartSearchView {
        id: view
        anchors.fill: parent
    }

    function screenPoint(item, fx, fy) {
        var p = item.mapToGlobal(item.width * fx, item.height * fy)
        return Math.round(p.x) + "," + Math.round(p.y)
    }

    Timer {
        id: watching
        running: true
        interval: 200
        repeat: true
        property int left: 600
        // turns the detail panel's tile has been playing the recording from the result's start
        property int played: 0
        property int shownFor: 0
        property int tilesFor: 0
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("smartsearch stuck step=" + probe.step + " state=" + view.searchState
                             + " tiles=" + view.resultPanel.retrievedResultCount)
                return
            }
            if (probe.step === 0) {
                if (view.select("C_1"))
                    probe.step = 1
            } else if (probe.step === 1) {
                if (view.setupPanel.viewCell.playState !== KvViewCellPlayState.playing)
                    return
                view.setupPanel.setPointList([{ x: 100, y: 60, isFirst: true, isLast: false },
                                              { x: 420, y: 90, isFirst: false, isLast: false },
                                              { x: 260, y: 300, isFirst: false, isLast: true }])
                ProbeItems.find(view.criteriaPanel, "searchButton").clicked()
                probe.step = 2
            } else if (probe.step === 2) {
                var panel = view.resultPanel
                var tile = ProbeItems.find(panel.grid, "snapshotDelegate0")
                var image = tile ? ProbeItems.find(tile, "snapshotImage") : null
                // once the grid has faded in
                if (view.searchState !== "done" || !image || image.status !== Image.Ready || panel.opacity < 1
                        || panel.scale !== 1)
                    return
                if (tilesFor++ === 0) {
                    probe.report("smartsearch tiles state=" + view.searchState + " results=" + view.viewModel.resultsCount
                                 + " tiles=" + panel.retrievedResultCount + " tile=" + probe.screenPoint(tile, 0.75, 0.75))
                }
                // the grid stays as it is a moment for the test to see it (the detail panel narrows it)
                if (tilesFor < 40)
                    return
                // as a double click on the tile
                tile.play(tile.snapshotSource)
                probe.step = 3
            } else if (probe.step === 3) {
                var detail = view.resultPanel.detailPanel
                var still = ProbeItems.find(detail, "detailStill")
                if (!detail.isOpened || detail.isRunning || still.status !== Image.Ready)
                    return
                if (shownFor++ === 0) {
                    probe.report("smartsearch still visited=" + view.resultPanel.visitedTSList.length + " centre="
                                 + probe.screenPoint(still, 0.5, 0.5))
                }
                // the still stays a moment for the test to see it
                if (shownFor < 40)
                    return
                detail.play()
                probe.step = 4
            } else if (probe.step === 4) {
                var d = view.resultPanel.detailPanel
                var cell = d.viewCell
                var timeline = view.timelinePanel
                var section = ProbeItems.find(timeline, "foundIntervalSection")
                var intervals = view.searchResultIntervals
                if (!cell || cell.playState !== KvViewCellPlayState.playing || cell.isLive || !section
                        || !timeline.isOpened || intervals.length === 0)
                    return
                if (cell.playingTime >= d.startTimestamp - 1000)
                    ++played
                if (played < 10)
                    return
                // a found interval on the strip now: where its bar runs
                var bars = section.bars
                var shown = null
                for (var i = 0; i < intervals.length && shown === null; ++i) {
                    var x0 = (Number(intervals[i].startTimestamp) - bars.visualHead) / bars.msPerPx
                    var x1 = (Number(intervals[i].endTimestamp) - bars.visualHead) / bars.msPerPx
                    var a = Math.max(x0, 0), b = Math.min(x1, bars.width)
                    if (b - a >= 10)
                        shown = [a, b]
                }
                if (shown === null)
                    return
                stop()
                var barFrom = bars.mapToGlobal(shown[0], bars.height - 4), barTo = bars.mapToGlobal(shown[1], bars.height - 4)
                probe.report("smartsearch played node=" + cell.nodeID + " start=" + cell.startTimestamp + " from="
                             + d.startTimestamp + " intervals=" + intervals.length + " centre="
                             + probe.screenPoint(cell, 0.5, 0.5) + " bar=" + Math.round(barFrom.x) + "-" + Math.round(barTo.x) + "," + Math.round(barFrom.y))
                probe.step = 5
            }
        }
    }
}
