import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The camera tours of the program's live tab, driven by the test's pointer and keys: the probe only
// reports where things are and what they show. It reports the launcher's "Liveview" application,
// then the toolbar's tour button (the test clicks each); once the tour panel lists the site's tours,
// its add button (clicked); once the detail panel and the side panel's saved views show, the row of
// the view "Entrance" (clicked: the view joins the tour and shows in the video panel), then the add
// button of the detail panel (clicked, with the name it offers: the site's server keeps the tour); once
// the panel lists the new tour, its tile (clicked: the tour starts); last, the cells it shows. When
// the save is never answered, what the detail panel shows once its button stops instead.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    // the name the detail panel offers for a new tour
    readonly property string tourName: "Tour Name"
    property var tab: null
    // -1 the launcher, 0 the tour button, 1 the tours (add), 2 the view, 3 the add button, 4 the new
    // tile, 5 touring, 6 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""
    // when the probe first saw the save busy (ms since the epoch)
    property double savedAt: 0

    function rotate() {
        var loader = tab ? ProbeItems.find(tab, "rotatePanelLoader") : null
        return loader ? loader.item : null
    }
    function tourNames() {
        var m = ViewManagerPlugin.getTourModel()
        var out = []
        for (var r = 0; m && r < m.rowCount(); ++r)
            out.push(String(m.data(m.index(r, 0), 258)))
        return out
    }
    function viewRow(name) {
        var section = tab.sidePanel.liveSide ? tab.sidePanel.liveSide.viewSection : null
        var items = section && section.list ? section.list.contentItem.children : []
        for (var i = 0; i < items.length; ++i)
            if (items[i].viewName === name && items[i].visible)
                return items[i]
        return null
    }
    function tile(name) {
        var panel = rotate() ? rotate().tourPanel : null
        var list = panel ? ProbeItems.find(panel, "tourList") : null
        var items = list ? list.contentItem.children : []
        for (var i = 0; i < items.length; ++i)
            if (items[i].tourName === name)
                return items[i]
        return null
    }
    function cells() {
        var out = []
        var panel = tab.videoPanel
        for (var i = 0; panel.curLayoutObj && i < 4; ++i) {
            var c = panel.curLayoutObj.getViewCellByIndex(i)
            out.push(c ? c.nodeID + ":" + (c.playState === KvViewCellPlayState.playing) : "none")
        }
        return out
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 50 s
        property int left: 250
        property int settled: 0
        onTriggered: {
            if (--left <= 0) {
                stop()
                var r = probe.rotate()
                probe.report("tour stuck step=" + probe.step + " tab=" + !!probe.tab + " panel=" + !!r
                             + " editing=" + (r ? r.isEditing : false) + " names=" + probe.tourNames().join(",")
                             + " cells=" + (probe.tab ? probe.cells().join(",") : ""))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step === -1) {
                if (ProbeItems.reportSteady(probe, "tour launcher", ProbeItems.findInWindow(probe, "launcherApp_Liveview")))
                    next()
            } else if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                var button = probe.tab ? ProbeItems.find(probe.tab.toolbar, "btnTour") : null
                if (button && !probe.tab.scaleBar.animationRunning && ProbeItems.reportSteady(probe, "tour button", button))
                    next()
            } else if (probe.step === 1) {
                var r = probe.rotate()
                if (!r || !r.isOpened || probe.tourNames().length === 0 || !probe.tile(probe.tourNames()[0]))
                    return
                if (ProbeItems.reportSteady(probe, "tour listed names=" + probe.tourNames().join(",") + " add",
                                            ProbeItems.find(r.tourPanel, "tourAddButton")))
                    next()
            } else if (probe.step === 2) {
                var row = probe.rotate().isEditing && probe.rotate().detailPanel ? probe.viewRow("Entrance") : null
                if (row && ProbeItems.reportSteady(probe, "tour detail view", row, 60))
                    next()
            } else if (probe.step === 3) {
                var detail = probe.rotate().detailPanel
                var views = ProbeItems.find(detail, "viewsInTourList")
                // the added view shows in the video panel
                if (!views || views.count !== 1 || probe.cells().join(",") !== "C_1:true,C_2:true,C_3:true,C_4:true"
                        || ++settled < 5)
                    return
                if (ProbeItems.reportSteady(probe, "tour views=" + views.count + " name="
                                            + ProbeItems.find(detail, "tourNameBox").text + " save",
                                            ProbeItems.find(detail, "tourActionButton")))
                    next()
            } else if (probe.step === 4) {
                // a server that never answers the save: the button stops at its deadline, with a tip
                var action = ProbeItems.find(probe.rotate().detailPanel, "tourActionButton")
                if (action && action.status === "processing" && probe.savedAt === 0)
                    probe.savedAt = Date.now()
                var tip = action ? ProbeItems.find(action, "failureTip") : null
                if (tip && tip.visible && probe.rotate().isEditing && probe.savedAt > 0 && action.status === "stop") {
                    probe.report("tour save ended waited=" + Math.round((Date.now() - probe.savedAt) / 1000)
                                 + " tip=[" + tip.text + "] enabled=" + ProbeItems.find(action, "btnProc").enabled
                                 + " names=[" + probe.tourNames().join(",") + "]")
                    stop()
                    return
                }
                var made = probe.tile(probe.tourName)
                if (probe.rotate().isEditing || !made || ++settled < 3)
                    return
                if (ProbeItems.reportSteady(probe, "tour saved names=" + probe.tourNames().join(",") + " views="
                                            + JSON.stringify(made.viewList) + " tile", made))
                    next()
            } else if (probe.step === 5) {
                var shown = probe.cells()
                if (!probe.tab.touring || shown.join(",") !== "C_1:true,C_2:true,C_3:true,C_4:true" || ++settled < 8)
                    return
                var first = probe.tab.videoPanel.curLayoutObj.getViewCellByIndex(0)
                probe.report("tour touring=" + probe.tab.touring + " cells=" + shown.join(",")
                             + " centre=" + ProbeItems.screenPoint(first, first.width / 4, first.height * 3 / 4))
                next()
                stop()
            }
        }
    }
}
