import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// A saved view with cameras the signed-in user may not see, applied in the program's live tab and
// driven by the test's pointer: the probe only reports where things are and what they show. It
// reports the launcher's "Liveview" application, the side panel's "View" tab and the row of the
// view "Entrance" (double-clicked); once the view's cameras the user may see play, the camera of
// each cell, its cover and the cover's text, what Camera 1's top bar shows and where its status
// badge is on the screen.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // -1 the launcher, 0 the "View" tab, 1 the view's row, 2 applied, 3 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function panel() { return tab.videoPanel.curLayoutObj }
    function cells() {
        var out = []
        for (var i = 0; panel() && panel().getViewCellByIndex(i) && panel().getViewCellByIndex(i).visible; ++i)
            out.push(panel().getViewCellByIndex(i))
        return out
    }
    function cellOf(node) {
        var all = cells()
        for (var i = 0; i < all.length; ++i)
            if (all[i].nodeID === node)
                return all[i]
        return null
    }
    function playing(c) { return !!c && c.isLive && c.playState === KvViewCellPlayState.playing }
    // "<node>:<cover state>[:<the cover's text, when it shows one>]" of each cell
    function covers() {
        return cells().map(function (c) {
            var cover = ProbeItems.find(c, "statusCover")
            var text = ProbeItems.find(cover, "coverText")
            return c.nodeID + ":" + (cover ? cover.state : "none")
                    + (text && ProbeItems.shown(text) ? ":" + text.text : "")
        }).join(",")
    }
    function viewRow(name) {
        var section = tab.sidePanel.liveSide ? tab.sidePanel.liveSide.viewSection : null
        var items = section && section.visible ? section.list.contentItem.children : []
        for (var i = 0; i < items.length; ++i)
            if (items[i].viewName === name)
                return items[i]
        return null
    }
    // what the cell's top bar shows: "status" for the badge, then its texts, the time as "<time>"
    function topBar(c) {
        var bar = ProbeItems.find(c, "topInformationBar")
        var row = bar && bar.item && ProbeItems.shown(bar.item) ? ProbeItems.find(bar.item, "informationRow") : null
        var out = []
        for (var i = 0; row && i < row.children.length; ++i) {
            var entry = row.children[i].item
            if (!entry || !ProbeItems.shown(entry))
                continue
            var text = entry.objectName === "statusEntry" ? "status" : String(entry.text)
            out.push(/\d\d:\d\d:\d\d$/.test(text) ? "<time>" : text)
        }
        return out.join(";")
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
                probe.report("refused stuck step=" + probe.step + " tab=" + !!probe.tab
                             + " covers=" + (probe.tab ? probe.covers() : "none")
                             + " bar=" + (probe.tab && probe.cellOf("C_1") ? probe.topBar(probe.cellOf("C_1")) : "none"))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step === -1) {
                if (ProbeItems.reportSteady(probe, "refused launcher", ProbeItems.findInWindow(probe, "launcherApp_Liveview")))
                    next()
            } else if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                var views = probe.tab ? ProbeItems.find(probe.tab, "liveviewTabView") : null
                if (views && !probe.tab.scaleBar.animationRunning && ProbeItems.reportSteady(probe, "refused views tab", views))
                    next()
            } else if (probe.step === 1) {
                var row = probe.viewRow("Entrance")
                if (row && ProbeItems.reportSteady(probe, "refused view row", row, 60))
                    next()
            } else if (probe.step === 2) {
                var c = probe.cellOf("C_1")
                var badge = ProbeItems.find(c, "statusEntry")
                if (!probe.playing(c) || !probe.playing(probe.cellOf("C_2")) || !badge || !ProbeItems.shown(badge)
                        || ++settled < 8)
                    return
                probe.report("refused applied covers=" + probe.covers() + " bar=" + probe.topBar(c) + " badge="
                             + ProbeItems.find(badge, "playStateText").text
                             + " badgeAt=" + ProbeItems.screenPoint(badge, 3, badge.height / 2))
                next()
                stop()
            }
        }
    }
}
