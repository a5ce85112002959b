import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The program's e-map tab on the site, driven by the test's pointer: the probe only reports where
// things are and what they show. It reports the launcher's "E-Map view" application (the test
// clicks it to open the tab), then the site's Overview map in the tab's map browser (the test
// double-clicks it), then the map's camera item of C_1 once the map shows it, panned to the middle (the test clicks it);
// once the camera's floating window plays C_1 live, the window's picture and its line, and the cell
// (the test rests the pointer on it); then the small picture of the map the cell shows in its
// bottom-left corner under the pointer.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // 0 the launcher, 1 the map in the browser, 2 the camera item, 3 the window playing, 4 the cell
    // under the pointer, 5 done
    property int step: 0

    // what the last turn saw of the point to click next
    property string lastPoint: ""

    // a point of the picture clear of the cell's bars and its frame counter (the window opened before the
    // timeline did and may reach under it)
    function pictureAt(cell) { return ProbeItems.screenPoint(cell, cell.width * 3 / 4, cell.height / 3) }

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
                var p = probe.tab ? probe.tab.panel : null
                var w = p ? p.videoPanel.getCell(p.slotNameOf("C_1")) : null
                var g = probe.tab ? probe.tab.grid : null
                probe.report("emaptab stuck step=" + probe.step + " tab=" + !!probe.tab + " grid=" + (g ? g.modelCount + "," + g.visible : "none")
                             + " map=" + (p ? p.currentMapId : "none")
                             + " ready=" + (p ? p.itemsReady : false)
                             + " window=" + (w ? w.viewCell.nodeID + "," + w.viewCell.isLive + "," + w.viewCell.playState : "none"))
                return
            }
            if (probe.step === 0) {
                var app = ProbeItems.findInWindow(probe, "launcherApp_E-Map view")
                if (!ProbeItems.reportSteady(probe, "emaptab launcher", app))
                    return
                probe.step = 1
                left = 250
            } else if (probe.step === 1) {
                probe.tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "emapView",
                                                function (v) { return v.panelLoader !== undefined })
                var cell = probe.tab ? ProbeItems.findView(probe.tab.grid, "mapCell_/Overview",
                                                           function (c) { return c.width > 0 }) : null
                if (!ProbeItems.reportSteady(probe, "emaptab map", cell, 20, 20))
                    return
                probe.step = 2
                left = 250
            } else if (probe.step === 2) {
                var panel = probe.tab.panel
                if (!panel || !panel.itemsReady || ProbeItems.find(panel, "emapPanelMask").visible)
                    return
                var item = panel.selectionPanel.map.getWidgetObjByID("C_1")
                if (!item || !item.visible || !panel.selectionPanel.map.widgetMap.map.hasSource)
                    return
                // the user pans the map until the camera is in the middle of the panel
                var mid = item.mapToItem(panel, item.width / 2, item.height / 2)
                if (Math.abs(mid.x - panel.width / 2) > 20 || Math.abs(mid.y - panel.height / 2) > 20) {
                    var holder = panel.selectionPanel.map.widgetMap.holder
                    holder.contentX += mid.x - panel.width / 2
                    holder.contentY += mid.y - panel.height / 2
                    return
                }
                if (!ProbeItems.reportSteady(probe, "emaptab camera map=" + panel.currentMapId, item, item.width / 2,
                                             item.height - 8))
                    return
                probe.step = 3
                left = 250
            } else if (probe.step === 3) {
                var pn = probe.tab.panel
                var win = pn.videoPanel.getCell(pn.slotNameOf("C_1"))
                if (!win || !win.viewCell.isLive || win.viewCell.playState !== KvViewCellPlayState.playing)
                    return
                if (++settled < 8)
                    return
                if (!ProbeItems.reportSteady(probe, "emaptab played node=" + win.viewCell.nodeID + " windows="
                                             + pn.videoPanel.getActiveCells().length + " lines=" + pn.lineSegments.length
                                             + " centre=" + probe.pictureAt(win.viewCell) + " cell", win.viewCell))
                    return
                probe.step = 4
                left = 250
            } else if (probe.step === 4) {
                var shown = probe.tab.panel.videoPanel.getCell(probe.tab.panel.slotNameOf("C_1")).viewCell
                var widgets = ProbeItems.find(shown, "cellWidgets")
                var back = widgets && widgets.item ? ProbeItems.find(widgets.item, "returnToEMap") : null
                var picture = back ? ProbeItems.find(back, "emapPicture") : null
                if (!ProbeItems.shown(picture) || ProbeItems.inMotion(picture) || ++settled < 3)
                    return
                var corner = picture.mapToItem(shown, 0, picture.height)
                probe.report("emaptab return picture size=" + picture.width + "x" + picture.height + " left=" + corner.x
                             + " bottom=" + (shown.height - corner.y) + " centre=" + ProbeItems.screenPoint(picture))
                probe.step = 5
                stop()
            }
        }
    }
}
