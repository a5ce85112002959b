import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The site's multi-sensor camera in the program's live tab, driven by the test's pointer and keys:
// the probe only reports where things are and what they show. It reports the launcher's
// "Liveview" application, the tab's tree filter (the test clicks it and types the camera's name)
// and the camera's row (double-clicked); once the first cell plays the camera live as the plain
// panorama, the cell's multi-sensor button (clicked, the pointer on the cell shows it), then the
// "1P3R" mode of its pop-up (clicked), then the views the cell shows and the panorama's middle (the
// test rests the pointer there), then the points of the regions' outlines on the screen.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    readonly property string cameraName: "Multi-sensor Camera"
    property var tab: null
    // -1 the launcher, 0 the filter, 1 the tree row, 2 live (the button), 3 the mode, 4 the views,
    // 5 the outlines
    property int step: -1
    property string lastPoint: ""

    function cell() { return tab ? tab.videoPanel.focusViewCell : null }
    function effects() { return ProbeItems.find(cell(), "videoEffects") }
    function widgets() {
        var loader = ProbeItems.find(cell(), "cellWidgets")
        return loader ? loader.item : null
    }
    function control() { return ProbeItems.find(widgets(), "multisensorControl") }
    function cover() {
        var loader = ProbeItems.find(effects(), "multisensorCover")
        return loader && loader.item && loader.visible ? loader.item : null
    }
    function views() {
        var n = 0
        while (cover() && ProbeItems.shown(ProbeItems.find(cover(), "multisensorView_" + n)))
            ++n
        return n
    }
    function modeEntry(name) {
        var panel = control() ? control().layoutPanel : null
        return panel && panel.opened ? ProbeItems.find(panel.contentItem, "multisensorMode_" + name) : null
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
                probe.report("multisensor stuck step=" + probe.step
                             + " cell=" + (c ? c.nodeID + "," + c.isLive + "," + c.playState + "," + (probe.widgets() ? probe.widgets().isMultisensor : "none") : "none")
                             + " layout=" + (probe.effects() ? probe.effects().multisensorLayoutName : "none")
                             + " control=" + (probe.control() ? probe.control().visible + "," + probe.control().panelOpened : "none"))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step <= 1) {
                if (ProbeItems.treeCameraStep(probe, "multisensor", probe.cameraName))
                    next()
            } else if (probe.step === 2) {
                var c = probe.cell()
                if (!c || c.nodeID !== "C_24" || !c.isLive || c.playState !== KvViewCellPlayState.playing
                        || !probe.widgets() || !probe.widgets().isMultisensor || !probe.control())
                    return
                // the added effect fades out first
                if (++settled < 8)
                    return
                // the plain panorama before a mode is chosen: no views of the cover's yet
                var line = "multisensor live node=" + c.nodeID + " mode=" + probe.control().layoutName
                           + " views=" + probe.views() + " button"
                if (ProbeItems.reportSteadyOnHover(probe, line, ProbeItems.find(probe.control(), "multisensorButton"), c))
                    next()
            } else if (probe.step === 3) {
                var entry = probe.modeEntry("1P3R")
                if (entry && ProbeItems.reportSteady(probe, "multisensor modes 1P3R", entry))
                    next()
            } else if (probe.step === 4) {
                if (probe.effects().multisensorLayoutName !== "1P3R" || probe.control().panelOpened || ++settled < 5)
                    return
                var cover = probe.cover()
                var outlines = ProbeItems.find(cover, "multisensorOutlines")
                if (ProbeItems.reportSteady(probe, "multisensor regions layout=" + probe.effects().multisensorLayoutName
                                            + " views=" + probe.views() + " outlines=" + ProbeItems.shown(outlines)
                                            + " pans=" + JSON.stringify(cover.getLayoutInfo().panLocList)
                                            + " playing=" + (probe.cell().playState === KvViewCellPlayState.playing)
                                            + " panorama", ProbeItems.find(cover, "multisensorView_0")))
                    next()
            } else if (probe.step === 5) {
                // with the pointer on the panorama every region's outline is drawn
                var drawn = probe.cover()
                if (drawn.hoveredView >= 0 || drawn.wheelOnly >= 0 || ++settled < 3)
                    return
                var canvas = ProbeItems.find(drawn, "multisensorOutlines")
                var list = ProbeItems.find(drawn, "multisensorPanoramaMouse").list
                // the cell's buttons, shown under the pointer, hide what lies under them
                var row = ProbeItems.find(probe.widgets(), "controlRowBox")
                var hidden = function (x, y) {
                    if (!ProbeItems.shown(row))
                        return false
                    var r = canvas.mapToItem(row, x, y)
                    return r.x >= -3 && r.y >= -3 && r.x <= row.width + 3 && r.y <= row.height + 3
                }
                var out = []
                for (var k = 0; k < list.length; ++k) {
                    var points = []
                    for (var j = 0; j < list[k].points.length; ++j) {
                        var pt = list[k].points[j]
                        if (pt.x >= 2 && pt.y >= 2 && pt.x <= canvas.width - 2 && pt.y <= canvas.height - 2
                                && !hidden(pt.x, pt.y))
                            points.push(ProbeItems.screenPoint(canvas, pt.x, pt.y))
                    }
                    out.push(list[k].index + ":" + points.join(";"))
                }
                probe.report("multisensor outlines " + out.join(" "))
                next()
                stop()
            }
        }
    }
}
