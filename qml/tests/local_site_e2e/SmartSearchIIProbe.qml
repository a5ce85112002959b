import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// Smart search II of the program's smart search tab on the site, driven by the test's pointer: the
// tab's own probe (launcher, region, search button, the first page's results) reports first; then
// this one reports what the first page shows of smart search II (the engine in use, its form, the
// page's starts, lengths and detected cells, a point inside the detected cells of the first tile that
// has one) and where the next-page button is (the test clicks it); once the second page's stills are
// in, its starts and where the first tile's play cover is (the test clicks it); once the detail panel
// plays that result, what its tile plays, the found intervals the timeline marks and a point of its
// picture. Every line starts "smarttab" as the tab probe's.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    // 0 the tab probe's road, 1 the first page, 2 the next-page button, 3 the second page, 4 the play
    // cover, 5 the played result, 6 done
    property int step: 0
    property string lastPoint: ""

    SmartSearchTabProbe {
        id: road
        onReport: probe.report(line)
    }

    // The page's tiles with their stills in, once the search is done and the grid holds `wanted`.
    function readyTiles(v, wanted) {
        var panel = v.resultPanel
        var tiles = road.shownNamed(panel.grid, "snapshotDelegate")
        var ready = tiles.filter(function (t) {
            var image = ProbeItems.find(t, "snapshotImage")
            return image && image.status === Image.Ready
        })
        if (v.searchState !== "done" || wanted === 0 || tiles.length !== wanted || ready.length !== wanted
                || panel.retrievedResultCount !== wanted || ProbeItems.drawnOpacity(panel) < 1 || panel.scale !== 1)
            return null
        return ready
    }
    // "starts=a,b,... seconds=a,b,... cells=<first column>-<last column>x<first row>-<last row>:<cells>,..."
    // of the grid's rows.
    function pageLine(v) {
        var model = v.resultPanel.resultModel
        var starts = [], seconds = [], cells = []
        for (var r = 0; r < model.count; ++r) {
            var row = model.get(r)
            starts.push(row.triggerStartTimestampRole)
            seconds.push(row.durationSecRole)
            var area = row.areaListRole
            var c0 = 64, c1 = -1, r0 = 64, r1 = -1, n = 0
            var list = area.areaList
            for (var i = 0; i < list.length; ++i) {
                if (Number(list[i]) !== 1)
                    continue
                ++n
                var c = i % area.columns, rr = Math.floor(i / area.columns)
                c0 = Math.min(c0, c); c1 = Math.max(c1, c); r0 = Math.min(r0, rr); r1 = Math.max(r1, rr)
            }
            cells.push(c0 + "-" + c1 + "x" + r0 + "-" + r1 + ":" + n)
        }
        return "starts=" + starts.join(",") + " seconds=" + seconds.join(",") + " cells=" + cells.join(",")
    }
    // What the first tile's detected cells hold, for a probe that got stuck.
    function areaOf(v) {
        var tile = ProbeItems.find(v.resultPanel.grid, "snapshotDelegate0")
        var area = tile ? ProbeItems.find(tile, "detectedResultArea") : null
        return !area ? "area=none" : "area shown=" + ProbeItems.shown(area) + " grid=" + area.columns + "x" + area.rows
                                     + " active=" + area.activeCells.length + " list=" + (area.areaList ? area.areaList.length : "-")
    }
    // The centre of the topmost detected cell of `tile` whose eight neighbours are detected too, on
    // the screen ("" when none is).
    function markPoint(tile) {
        var area = ProbeItems.find(tile, "detectedResultArea")
        if (!ProbeItems.shown(area) || area.columns <= 0)
            return ""
        var on = {}
        area.activeCells.forEach(function (i) { on[i] = true })
        for (var k = 0; k < area.activeCells.length; ++k) {
            var i = area.activeCells[k], c = i % area.columns, r = Math.floor(i / area.columns)
            var inner = c > 0 && c < area.columns - 1
            for (var dr = -1; dr <= 1 && inner; ++dr)
                for (var dc = -1; dc <= 1 && inner; ++dc)
                    inner = on[(r + dr) * area.columns + c + dc] === true
            if (inner)
                return ProbeItems.screenPoint(area, (c + 0.5) * area.width / area.columns,
                                              (r + 0.5) * area.height / area.rows)
        }
        return ""
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 60 s, the tab probe's road 180 s
        property int left: 900
        property int settled: 0
        property int played: 0
        onTriggered: {
            var v = road.tab
            if (--left <= 0) {
                stop()
                var pages = v ? ProbeItems.find(v.resultPanel, "pageText") : null
                probe.report("smarttab stuck two step=" + probe.step + " tab=" + !!v
                             + (v ? " state=" + v.searchState + " results=" + v.viewModel.resultsCount
                                    + " engineII=" + v.usingSmartSearchII + " pages=" + (pages ? pages.text : "-")
                                    + " tiles=" + v.resultPanel.retrievedResultCount + " " + probe.areaOf(v) : ""))
                return
            }
            if (probe.step === 0) {
                if (road.step !== 4)
                    return
                probe.step = 1
                left = 300
            } else if (probe.step === 1) {
                var tiles = probe.readyTiles(v, Math.min(v.viewModel.resultsCount, 16))
                // a crossing of a band the region only grazes has no cell inside its detected cells
                var mark = ""
                for (var t = 0; tiles && t < tiles.length && !mark; ++t)
                    mark = probe.markPoint(tiles[t])
                if (!mark)
                    return
                var form = ProbeItems.find(v.criteriaPanel, "smartSearchIICriteria")
                var hint = ProbeItems.find(v.criteriaPanel, "smartSearchIOnlyHint")
                probe.report("smarttab page engineII=" + v.usingSmartSearchII + " form=" + ProbeItems.shown(form)
                             + " onlyI=" + ProbeItems.shown(hint) + " count=" + v.viewModel.resultsCount
                             + " pages=" + ProbeItems.find(v.resultPanel, "pageText").text + " " + probe.pageLine(v)
                             + " mark=" + mark)
                probe.step = 2
                left = 300
            } else if (probe.step === 2) {
                if (!ProbeItems.reportSteady(probe, "smarttab next", ProbeItems.find(v.resultPanel, "pageNext")))
                    return
                probe.step = 3
                settled = 0
                left = 300
            } else if (probe.step === 3) {
                var panel = v.resultPanel
                if (panel.pageSwitcher.currentPage !== 2
                        || !probe.readyTiles(v, Math.min(v.viewModel.resultsCount - 16, 16)) || ++settled < 10)
                    return
                probe.report("smarttab paged pages=" + ProbeItems.find(panel, "pageText").text + " " + probe.pageLine(v))
                probe.step = 4
                left = 300
            } else if (probe.step === 4) {
                var first = ProbeItems.find(v.resultPanel.grid, "snapshotDelegate0")
                if (!ProbeItems.reportSteadyOnHover(probe, "smarttab play", ProbeItems.find(first, "playCover"), first))
                    return
                probe.step = 5
                left = 300
            } else if (probe.step === 5) {
                var d = v.resultPanel.detailPanel
                var cell = d.viewCell
                if (!d.isOpened || d.isRunning || !cell || cell.playState !== KvViewCellPlayState.playing || cell.isLive
                        || v.searchResultIntervals.length === 0)
                    return
                if (cell.playingTime >= d.startTimestamp - 1000)
                    ++played
                if (played < 10)
                    return
                probe.report("smarttab played node=" + cell.nodeID + " start=" + cell.startTimestamp + " from="
                             + d.startTimestamp + " selected=" + v.resultPanel.selectedIndex + " visited="
                             + v.resultPanel.visitedTSList.join(",") + " intervals=" + v.searchResultIntervals.length
                             + " centre=" + ProbeItems.screenPoint(cell))
                probe.step = 6
                stop()
            }
        }
    }
}
