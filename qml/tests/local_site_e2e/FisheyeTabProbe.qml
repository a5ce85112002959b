import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The site's ceiling fisheye camera in the program's live tab, driven by the test's pointer and
// keys: the probe only reports where things are and what they show. It reports the launcher's
// "Liveview" application, then the tab's tree filter (the test clicks it and types the camera's
// name), then the camera's row (the test double-clicks it); once the first cell plays the camera
// live (the whole circle, "1O"), the cell's area PTZ button (clicked), the drawing's centre with a
// point below and right of it (the test drags from one to the other) and the circle drawn. On the
// modes' road, the cell's fisheye button instead (clicked), the "1O3R" mode of its pop-up (clicked)
// and the four views with the regions' outlines the cell then shows.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    readonly property string cameraName: "Fisheye Ceiling"
    // the fisheye modes' road (FisheyeModesProbe.qml) instead of the area PTZ's
    property bool modes: false
    property var tab: null
    // -1 the launcher, 0 the filter, 1 the tree row, 2 live (the area PTZ button, or the fisheye
    // button on the modes' road), 3 the drawing, 4 drawn, 5 done; on the modes' road 6 the mode
    // "1O3R", 7 the views, 8 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function cell() { return tab ? tab.videoPanel.focusViewCell : null }
    function effects() { return ProbeItems.find(cell(), "videoEffects") }
    function widgets() {
        var loader = ProbeItems.find(cell(), "cellWidgets")
        return loader ? loader.item : null
    }
    function control() { return ProbeItems.find(widgets(), "fisheyeControl") }
    function group() { return tab && tab.sidePanel.liveSide ? tab.sidePanel.liveSide.deviceGroup : null }
    // the pop-up's entry of a mode, once the pop-up shows
    function modeEntry(name) {
        var panel = control() ? control().layoutPanel : null
        return panel && panel.opened ? ProbeItems.find(panel.contentItem, "fisheyeMode_" + name) : null
    }
    function views() {
        var cover = ProbeItems.find(effects(), "fisheyeCover")
        var n = 0
        while (cover && cover.item && ProbeItems.find(cover.item, "fisheyeView_" + n))
            ++n
        return n
    }
    function outlinesShown() {
        var cover = ProbeItems.find(effects(), "fisheyeCover")
        var outlines = cover && cover.item ? ProbeItems.find(cover.item, "fisheyeOutlines") : null
        return !!outlines && ProbeItems.shown(outlines)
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
                var c = probe.cell()
                probe.report("fisheye stuck step=" + probe.step + " tab=" + !!probe.tab
                             + " cell=" + (c ? c.nodeID + "," + c.isLive + "," + c.playState + "," + c.isFisheye : "none")
                             + " layout=" + (probe.effects() ? probe.effects().fisheyeLayoutName : "none"))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step === -1) {
                if (ProbeItems.reportSteady(probe, "fisheye launcher", ProbeItems.findInWindow(probe, "launcherApp_Liveview")))
                    next()
            } else if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                var g = probe.group()
                if (g && !probe.tab.scaleBar.animationRunning && ProbeItems.reportSteady(probe, "fisheye filter", g.filterBox))
                    next()
            } else if (probe.step === 1) {
                var tree = probe.group()
                var row = tree && tree.filterBox.text === probe.cameraName ? ProbeItems.treeRow(tree.tree, probe.cameraName) : null
                if (row && ProbeItems.reportSteady(probe, "fisheye row", row, 60))
                    next()
            } else if (probe.step === 2) {
                var c = probe.cell()
                var pptz = ProbeItems.find(probe.widgets(), "pptzButton")
                // the cell's buttons show under the pointer
                if (!c || c.nodeID !== "C_20" || !c.isLive || c.playState !== KvViewCellPlayState.playing || !c.isFisheye
                        || !probe.control() || !pptz || !pptz.item)
                    return
                // the added effect fades out first
                if (++settled < 8)
                    return
                var line = "fisheye live node=" + c.nodeID + " layout=" + probe.effects().fisheyeLayoutName + " views="
                           + probe.views() + (probe.modes ? " button" : " pptz")
                if (ProbeItems.reportSteadyOnHover(probe, line, probe.modes ? ProbeItems.find(probe.control(), "fisheyeButton")
                                                                           : pptz.item, c)) {
                    next()
                    if (probe.modes)
                        probe.step = 6
                }
            } else if (probe.step === 3) {
                var drawing = ProbeItems.find(probe.widgets(), "pptzDrawCircle")
                var from = drawing ? ProbeItems.steadyPoint(probe, drawing) : ""
                if (!from)
                    return
                var xy = from.split(",").map(Number)
                probe.report("fisheye drawing=" + drawing.objectName + " drag=" + from + "," + (xy[0] + 40) + "," + (xy[1] + 40))
                next()
            } else if (probe.step === 4) {
                var circle = ProbeItems.find(probe.widgets(), "pptzDrawCircle")
                if (!circle || circle.radius <= 0 || ++settled < 3)
                    return
                probe.report("fisheye drawn centre=" + circle.center.x + "," + circle.center.y + " radius=" + circle.radius)
                next()
                stop()
            } else if (probe.step === 6) {
                var entry = probe.modeEntry("1O3R")
                if (entry && ProbeItems.reportSteady(probe, "fisheye modes 1O3R", entry))
                    next()
            } else if (probe.step === 7) {
                if (probe.effects().fisheyeLayoutName !== "1O3R" || probe.control().panelOpened || ++settled < 5)
                    return
                probe.report("fisheye regions layout=" + probe.effects().fisheyeLayoutName + " views=" + probe.views()
                             + " outlines=" + probe.outlinesShown()
                             + " playing=" + (probe.cell().playState === KvViewCellPlayState.playing)
                             + " drawing=" + !!ProbeItems.find(probe.widgets(), "pptzDrawCircle"))
                next()
                stop()
            }
        }
    }
}
