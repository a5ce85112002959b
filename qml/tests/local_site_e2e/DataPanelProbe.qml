import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The live data panel of the program's live tab, driven by the test's pointer and keys: the probe
// only reports where things are and what they show. It reports the launcher's "Liveview"
// application, the tree's filter (the test clicks it and types the camera's name) and the row of
// "Camera 1" (double-clicked); once the first cell plays it live, a point of its picture (the test
// right-clicks it), the live menu's "Data brennix" entry, which the menu offers for a camera bound
// to a data source (the pointer rests on it), and the sub-menu's "Show data" (clicked); last, what
// the cell then shows: its data switched on, and its data panel where the cell leaves it room.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // -1 the launcher, 0 the filter, 1 the row, 2 live (the picture), 3 the data entry, 4 "Show data",
    // 5 chosen, 6 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function cell() { return tab ? tab.videoPanel.focusViewCell : null }
    function logic() { return tab ? ProbeItems.find(tab.videoPanel.curLayoutObj, "layoutPanelLogic") : null }
    function group() { return tab && tab.sidePanel.liveSide ? tab.sidePanel.liveSide.deviceGroup : null }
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
                var c = probe.cell()
                var l = probe.logic()
                probe.report("datapanel stuck step=" + probe.step + " cell=" + (c ? c.nodeID + "," + c.playState : "none")
                             + " menu=" + (l && l.menuLoader.item ? ProbeItems.menuTexts(l.menuLoader.item).join(";") : "none")
                             + " sources=" + (DataIntegratorPlugin.getDataSourceModel() ? DataIntegratorPlugin.getDataSourceModel().rowCount() : -1))
                return
            }
            var next = function (turns) { probe.step += 1; left = turns || 250; settled = 0 }
            if (probe.step === -1) {
                if (ProbeItems.reportSteady(probe, "datapanel launcher", ProbeItems.findInWindow(probe, "launcherApp_Liveview")))
                    next()
            } else if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                var g = probe.group()
                if (g && !probe.tab.scaleBar.animationRunning && ProbeItems.reportSteady(probe, "datapanel filter", g.filterBox))
                    next()
            } else if (probe.step === 1) {
                var tree = probe.group()
                var row = tree && tree.filterBox.text === "Camera 1" ? ProbeItems.treeRow(tree.tree, "Camera 1") : null
                if (row && ProbeItems.reportSteady(probe, "datapanel row", row, 60))
                    next()
            } else if (probe.step === 2) {
                var c = probe.cell()
                if (!c || c.nodeID !== "C_1" || !c.isLive || c.playState !== KvViewCellPlayState.playing || ++settled < 8)
                    return
                if (ProbeItems.reportSteady(probe, "datapanel live picture", c, c.width / 4, c.height * 3 / 4))
                    next()
            } else if (probe.step === 3) {
                var menu = probe.logic().menuLoader.item
                var data = menu && menu.visible ? ProbeItems.menuEntry(menu, "Data brennix") : null
                if (data && ProbeItems.reportSteady(probe, "datapanel menu entries=" + ProbeItems.menuTexts(menu).join(";") + " data", data))
                    next()
            } else if (probe.step === 4) {
                var sub = probe.logic().subMenuLoader.item
                var show = sub && sub.objectName === "dataBrennixOptions" && sub.visible ? ProbeItems.menuEntry(sub, "Show data") : null
                if (show && ProbeItems.reportSteady(probe, "datapanel sub show", show))
                    next()
            } else if (probe.step === 5) {
                var cell = probe.cell()
                if (!cell.showExternalData && ++settled < 50)
                    return
                var panel = ProbeItems.find(cell, "dataPanel")
                probe.report("datapanel chosen show=" + cell.showExternalData + " menu=" + !!probe.logic().menuLoader.item
                             + " width=" + Math.round(cell.width) + " panel=" + (panel ? panel.active : "none"))
                next()
                stop()
            }
        }
    }
}
