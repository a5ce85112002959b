import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The stream a live cell of the program's live tab plays as its size changes, driven by the test's
// pointer: the probe only reports where things are and what they show. It reports the launcher's
// "Liveview" application, the tree's filter (the test clicks it and types the camera's name) and the
// row of "Camera 1" (double-clicked); once a cell plays it live, the toolbar's layout button
// (clicked) and the chooser's 4 x 4 layout (clicked); once sixteen cells show with the camera
// playing, the layout button again and the 1 x 1 layout; once the one cell plays it, a point of its
// picture (right-clicked) and the live menu's "Viewing quality" (the pointer rests on it); the
// stream sub-menu's second stream (clicked); last, the stream the cell plays then. Each report of a
// layout names the cell's size on the screen.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    readonly property string cameraName: "Camera 1"
    property var tab: null
    // -1 the launcher, 0 the filter, 1 the row, 2 live (the layout button), 3 the chooser (4 x 4),
    // 4 sixteen cells (the layout button), 5 the chooser (1 x 1), 6 one cell (the picture), 7 the
    // menu ("Viewing quality"), 8 the sub-menu (the second stream), 9 chosen, 10 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function panel() { return tab ? tab.videoPanel.curLayoutObj : null }
    function logic() { return ProbeItems.find(panel(), "layoutPanelLogic") }
    function button() { return tab ? ProbeItems.find(tab.toolbar.layoutControl, "btnLayout") : null }
    function chooser() {
        var loader = tab ? ProbeItems.find(tab, "layoutChooserLoader") : null
        return loader && loader.item && loader.item.visible ? loader.item : null
    }
    // the cells the video panel shows
    function cells() {
        var n = 0
        while (panel() && panel().getViewCellByIndex(n) && panel().getViewCellByIndex(n).visible)
            ++n
        return n
    }
    // the shown cell that holds the camera (null when none)
    function cameraCell() {
        for (var i = 0; i < cells(); ++i) {
            var c = panel().getViewCellByIndex(i)
            if (c.nodeID === "C_1")
                return c
        }
        return null
    }
    function playing(c) { return !!c && c.isLive && c.playState === KvViewCellPlayState.playing }
    function described(c) {
        return "cells=" + cells() + " size=" + Math.round(c.width) + "x" + Math.round(c.height)
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 50 s
        property int left: 250
        property int settled: 0
        onTriggered: {
            var c = probe.cameraCell()
            if (--left <= 0) {
                stop()
                var l = probe.logic()
                probe.report("autostream stuck step=" + probe.step + " tab=" + !!probe.tab + " cells=" + probe.cells()
                             + " cell=" + (c ? c.nodeID + "," + c.playState + "," + c.streamIdx + "," + c.enableAutoStream : "none")
                             + " chooser=" + !!probe.chooser()
                             + " menu=" + (l && l.menuLoader.item ? ProbeItems.menuTexts(l.menuLoader.item).join(";") : "none"))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step < 2) {
                if (ProbeItems.treeCameraStep(probe, "autostream", probe.cameraName))
                    next()
            } else if (probe.step === 2 || probe.step === 4) {
                var wanted = probe.step === 2 ? -1 : 16
                if (!probe.playing(c) || (wanted > 0 && probe.cells() !== wanted) || probe.chooser() || ++settled < 5)
                    return
                if (ProbeItems.reportSteady(probe, "autostream " + (probe.step === 2 ? "live " : "sixteen ")
                                            + probe.described(c) + " button", probe.button()))
                    next()
            } else if (probe.step === 3 || probe.step === 5) {
                var ch = probe.chooser()
                var layout = ch ? ProbeItems.find(ch, probe.step === 3 ? "layoutItem_L_16" : "layoutItem_L_1") : null
                if (layout && ProbeItems.reportSteady(probe, "autostream chooser " + (probe.step === 3 ? "L_16" : "L_1"),
                                                      layout.picture))
                    next()
            } else if (probe.step === 6) {
                if (!probe.playing(c) || probe.cells() !== 1 || probe.chooser() || ++settled < 5)
                    return
                if (ProbeItems.reportSteady(probe, "autostream one " + probe.described(c) + " picture", c,
                                            c.width / 4, c.height * 3 / 4))
                    next()
            } else if (probe.step === 7) {
                var menu = probe.logic().menuLoader.item
                var quality = menu && menu.visible ? ProbeItems.menuEntry(menu, "Viewing quality") : null
                if (quality && ProbeItems.reportSteady(probe, "autostream menu hint="
                                                       + ProbeItems.find(quality, "optionHint").text + " quality", quality))
                    next()
            } else if (probe.step === 8) {
                var sub = probe.logic().subMenuLoader.item
                if (!sub || sub.objectName !== "resolutionMenu" || !sub.visible || sub.count < 2 || ++settled < 3)
                    return
                var entries = []
                for (var i = 0; i < sub.count; ++i) {
                    var e = sub.entry(i)
                    entries.push(ProbeItems.find(e, "resolutionText").text + (e.checked ? "[checked]" : "")
                                 + (e.bold ? "[bold]" : ""))
                }
                if (ProbeItems.reportSteady(probe, "autostream sub entries=" + entries.join(";") + " auto="
                                            + ProbeItems.find(sub.autoEntry(), "resolutionText").text
                                            + (sub.autoEntry().checked ? "[checked]" : "") + " second", sub.entry(1)))
                    next()
            } else if (probe.step === 9) {
                if (!probe.playing(c) || c.streamIdx !== 2 || ++settled < 5)
                    return
                probe.report("autostream chose " + probe.described(c) + " stream=" + c.streamIdx + " auto="
                             + c.enableAutoStream + " menu=" + !!probe.logic().menuLoader.item)
                next()
                stop()
            }
        }
    }
}
