import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The e-map section of the program's live tab on the site, driven by the test's pointer and keys:
// the probe only reports where things are and what they show. It reports the launcher's "Liveview"
// application (the test clicks it), then the side panel's "E-Map" tab (clicked); once the section's
// tree lists the site's maps, a drag from the "Warehouse" folder's row onto the third cell; once the
// drop filled the cells, the filter box (clicked; the test types "Overview"), then the row of
// "Overview" in the filtered tree (double-clicked); last, once a cell shows the map's picture, what
// the cells show and a point of the picture clear of its grid and items.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // -1 the launcher, 0 the section's tab, 1 the folder's drag, 2 dropped (the filter box), 3 the
    // filtered map's row, 4 the map shown, 5 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function section() {
        var side = tab && tab.sidePanel ? tab.sidePanel.liveSide : null
        return side ? side.emapSection : null
    }
    // The names of the rows the tree shows now, in order.
    function shownNames() {
        var s = probe.section()
        if (!s)
            return []
        var tree = s.tree, out = []
        for (var r = 0; r < tree.__listView.count; ++r)
            out.push(String(tree.model.data(tree.__model.mapRowToModelIndex(r), 258)))
        return out
    }
    function row(name) {
        var s = probe.section()
        return s ? ProbeItems.treeRowWhere(s.tree, function (c) { return c.mapID !== undefined && c.name === name })
                 : null
    }
    function filterBox() { return ProbeItems.find(probe.section(), "emapFilter") }
    function layout() { return tab.videoPanel.curLayoutObj }
    function cell(i) { return layout().getViewCellByIndex(i) }
    // What each cell shows: its map's id, its camera, or "-".
    function cells() {
        var out = []
        for (var i = 0; i < tab.videoPanel.getMaxCellNum(); ++i) {
            var c = probe.cell(i)
            out.push(c.isEmap ? c.currentMapID : c.nodeID || "-")
        }
        return out.join(",")
    }
    // The picture of a map cell once it shows (null before).
    function picture(c) {
        var loader = ProbeItems.find(c, "emapLoader")
        var panel = loader && loader.item ? ProbeItems.find(loader.item, "emapSelectionPanel") : null
        var map = panel ? panel.map.widgetMap.map : null
        return map && map.hasSource && ProbeItems.shown(panel) ? map : null
    }
    // A point of the cell's lower right quarter where the picture shows its ground: in the middle of
    // a square of its 100-pixel grid, and under no item of the map. "" when there is none.
    function groundPoint(c, map) {
        var p = c.mapToItem(map, c.width * 3 / 4, c.height * 3 / 4)
        var x = Math.floor(p.x / 100) * 100 + 50, y = Math.floor(p.y / 100) * 100 + 50
        if (x < 0 || y < 0 || x >= map.sourceSize.width || y >= map.sourceSize.height)
            return ""
        var inCell = map.mapToItem(c, x, y)
        if (inCell.x < 0 || inCell.y < 0 || inCell.x >= c.width || inCell.y >= c.height)
            return ""
        for (var i = 0; i < map.widgetList.length; ++i) {
            var w = map.widgetList[i], q = map.mapToItem(w, x, y)
            if (w.visible && q.x >= -10 && q.y >= -10 && q.x < w.width + 10 && q.y < w.height + 10)
                return ""
        }
        return ProbeItems.screenPoint(map, x, y)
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
                probe.report("emapside stuck step=" + probe.step + " tab=" + !!probe.tab + " section=" + !!probe.section()
                             + " rows=" + probe.shownNames().join(",") + " cells=" + (probe.tab ? probe.cells() : "none"))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step === -1) {
                if (ProbeItems.reportSteady(probe, "emapside launcher", ProbeItems.findInWindow(probe, "launcherApp_Liveview")))
                    next()
            } else if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                var side = probe.tab ? probe.tab.sidePanel.liveSide : null
                if (side && !probe.tab.scaleBar.animationRunning
                        && ProbeItems.reportSteady(probe, "emapside tab", ProbeItems.find(side.controlBar, "liveviewTabEMap")))
                    next()
            } else if (probe.step === 1) {
                // every folder open: the deepest map shows
                var folder = probe.shownNames().indexOf("Lobby") >= 0 ? probe.row("Warehouse") : null
                var from = folder ? ProbeItems.steadyPoint(probe, folder, 60, folder.height / 2) : ""
                if (!from)
                    return
                probe.report("emapside rows=" + probe.shownNames().join(",") + " drag at=" + from + ","
                             + ProbeItems.mainPoint(probe, probe.cell(2)))
                next()
            } else if (probe.step === 2) {
                if (!probe.cell(3).isEmap
                        || !ProbeItems.reportSteady(probe, "emapside dropped cells=" + probe.cells() + " filter",
                                                    probe.filterBox()))
                    return
                next()
            } else if (probe.step === 3) {
                var names = probe.shownNames()
                var overview = probe.filterBox().text === "Overview" ? probe.row("Overview") : null
                if (overview && ProbeItems.reportSteady(probe, "emapside filtered rows=" + names.join(",") + " overview",
                                                        overview, 60))
                    next()
            } else if (probe.step === 4) {
                var shown = -1
                for (var i = 0; i < probe.tab.videoPanel.getMaxCellNum() && shown < 0; ++i)
                    if (probe.cell(i).currentMapID === "/Overview" && probe.picture(probe.cell(i)))
                        shown = i
                if (shown < 0 || ++settled < 5)
                    return
                var c = probe.cell(shown), map = probe.picture(c)
                var ground = probe.groundPoint(c, map)
                if (!ground)
                    return
                probe.report("emapside shown cell=" + shown + " map=" + c.currentMapID + " name="
                             + ProbeItems.find(c, "emapLoader").item.mapName + " picture=" + map.sourceSize.width + "x"
                             + map.sourceSize.height + " cells=" + probe.cells() + " ground=" + ground)
                next()
                stop()
            }
        }
    }
}
