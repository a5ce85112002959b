import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The program's smart search tab on the site, driven by the test's pointer: the probe only reports
// where things are and what they show. It reports the launcher's "Smart search II" application (the
// test clicks it to open the tab); once the tab's set-up plays the tree's first camera, three points
// of its video and the first again (the test clicks them: a closed region), then the search button
// (the test clicks it); once the search is done and the page's stills are in, what the header says,
// how many tiles the page holds and shows, and a point of the first tile's picture.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // 0 the launcher, 1 the region, 2 the search button, 3 the results, 4 done
    property int step: 0

    // what the last turn saw of the point to click next
    property string lastPoint: ""

    // The shown items under `item` whose objectName starts with `prefix`.
    function shownNamed(item, prefix, out) {
        out = out || []
        if (!item)
            return out
        if (String(item.objectName).indexOf(prefix) === 0 && ProbeItems.shown(item))
            out.push(item)
        for (var i = 0; i < item.children.length; ++i)
            shownNamed(item.children[i], prefix, out)
        return out
    }
    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 60 s
        property int left: 300
        property int settled: 0
        onTriggered: {
            if (--left <= 0) {
                stop()
                var v = probe.tab
                probe.report("smarttab stuck step=" + probe.step + " tab=" + !!v
                             + (v ? " node=" + v.nodeID + " state=" + v.searchState + " results=" + v.viewModel.resultsCount
                                    + " tiles=" + v.resultPanel.retrievedResultCount
                                    + " shown=" + probe.shownNamed(v.resultPanel.grid, "snapshotDelegate").length
                                    + " points=" + v.setupPanel.getPointList().length
                                    + " engineII=" + v.usingSmartSearchII
                                    + " queued=" + v.resultPanel.logic.snapshotQryIDList.length
                                    + " waiting=" + v.resultPanel.logic.qrySnapshotTimestamps.length
                                    + " idle=" + v.resultPanel.logic.retrievers().map(function (r) { return r.idle }).join(",")
                                    + " motion=" + (v.resultPanel.logic.motionResultModel ? "model" : "none") : ""))
                return
            }
            if (probe.step === 0) {
                var app = ProbeItems.findInWindow(probe, "launcherApp_Smart search II")
                if (!ProbeItems.reportSteady(probe, "smarttab launcher", app))
                    return
                probe.step = 1
                left = 300
            } else if (probe.step === 1) {
                probe.tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "smartSearchView",
                                                function (v) { return v.setupPanel !== undefined })
                if (!probe.tab || probe.tab.nodeID === "")
                    return
                var setup = probe.tab.setupPanel
                var canvas = ProbeItems.find(setup, "searchRegionsCanvas")
                if (setup.viewCell.playState !== KvViewCellPlayState.playing || !canvas)
                    return
                var first = ProbeItems.steadyPoint(probe, canvas, canvas.width * 0.2, canvas.height * 0.2)
                if (!first)
                    return
                probe.report("smarttab region node=" + probe.tab.nodeID + " at=" + first + " then="
                             + ProbeItems.mainPoint(probe, canvas, canvas.width * 0.8, canvas.height * 0.25) + " then="
                             + ProbeItems.mainPoint(probe, canvas, canvas.width * 0.5, canvas.height * 0.8)
                             + " then=" + first)
                probe.step = 2
                left = 300
            } else if (probe.step === 2) {
                if (probe.tab.setupPanel.getPointList().length !== 3)
                    return
                var button = ProbeItems.find(probe.tab.criteriaPanel, "searchButton")
                if (!ProbeItems.reportSteady(probe, "smarttab search", button))
                    return
                probe.step = 3
                left = 300
            } else if (probe.step === 3) {
                var v = probe.tab
                var panel = v.resultPanel
                var wanted = Math.min(v.viewModel.resultsCount, 16)
                var tiles = shownNamed(panel.grid, "snapshotDelegate")
                var ready = tiles.filter(function (t) {
                    var image = ProbeItems.find(t, "snapshotImage")
                    return image && image.status === Image.Ready
                })
                if (v.searchState !== "done" || wanted === 0 || ready.length < wanted || ProbeItems.drawnOpacity(panel) < 1
                        || panel.scale !== 1)
                    return
                if (++settled < 10)
                    return
                var header = ProbeItems.find(v.titlePanel, "searchingResults")
                probe.report("smarttab results header=" + header.text + " | count=" + v.viewModel.resultsCount
                             + " model=" + panel.retrievedResultCount + " shown=" + tiles.length + " ready=" + ready.length
                             + " tile=" + ProbeItems.screenPoint(ready[0], ready[0].width * 0.25, ready[0].height * 0.75))
                probe.step = 4
                stop()
            }
        }
    }
}
