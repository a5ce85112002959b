import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// Digital zoom of a live cell of the program's live tab, driven by the test's pointer and wheel: the
// probe only reports where things are and what they show. It reports the launcher's "Liveview"
// application, the tab's tree filter (the test clicks it and types the camera's name) and the
// camera's row (double-clicked); once the first cell plays the camera live, the cell (the test turns
// the wheel over it) and the picture's place on the screen; once the zoom stands at 200 %, a drag
// in its overview to the top-left corner, and once the region went there, the enlarged
// view's place on the screen. Places are "x,y,width,height" in the window.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    readonly property string cameraName: "Camera 1"
    property var tab: null
    // -1 the launcher, 0 the filter, 1 the tree row, 2 live (the cell), 3 zoomed (the overview),
    // 4 in the corner
    property int step: -1
    property string lastPoint: ""

    function cell() { return tab ? tab.videoPanel.focusViewCell : null }
    function widgets() {
        var loader = ProbeItems.find(cell(), "cellWidgets")
        return loader ? loader.item : null
    }
    function zoom() { return ProbeItems.find(widgets(), "digitalZoomCover") }
    function place(item) {
        var p = ProbeItems.mainPoint(probe, item, 0, 0).split(",")
        return p[0] + "," + p[1] + "," + Math.round(item.width) + "," + Math.round(item.height)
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
                var c = probe.cell(), z = probe.zoom()
                probe.report("zoom stuck step=" + probe.step
                             + " cell=" + (c ? c.nodeID + "," + c.isLive + "," + c.playState : "none")
                             + " zoom=" + (z ? z.launched + "," + z.percentage + "," + JSON.stringify(z.getDZInfo()) : "none"))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            var c = probe.cell()
            if (probe.step <= 1) {
                if (ProbeItems.treeCameraStep(probe, "zoom", probe.cameraName))
                    next()
            } else if (probe.step === 2) {
                if (!c || c.nodeID !== "C_1" || !c.isLive || c.playState !== KvViewCellPlayState.playing
                        || !probe.widgets() || !probe.widgets().digitalZoomAvailable)
                    return
                // the added effect fades out first
                if (++settled < 8)
                    return
                var effects = ProbeItems.find(c, "videoEffects")
                if (ProbeItems.reportSteady(probe, "zoom live node=" + c.nodeID + " stream=" + c.streamIdx
                                            + " picture=" + probe.place(effects) + " cell", c))
                    next()
            } else if (probe.step === 3) {
                var z = probe.zoom()
                var overview = ProbeItems.find(z, "dzGlobalView")
                // the overview shows while the pointer is on the cell
                if (!z.launched || z.percentage !== 200 || !ProbeItems.shown(overview))
                    return
                // a drag from its middle to its top-left corner (the press misses the button)
                var from = ProbeItems.steadyPoint(probe, overview)
                if (!from)
                    return
                probe.report("zoom zoomed percentage=" + z.percentage + " overview at=" + from + ","
                             + ProbeItems.mainPoint(probe, overview, 1, 1))
                next()
            } else if (probe.step === 4) {
                var info = probe.zoom().getDZInfo()
                var roi = info.ROICenter
                // the region stops with its corner on the overview's
                if (Math.abs(roi.x - roi.width / 2) > 0.5 || Math.abs(roi.y - roi.height / 2) > 0.5 || ++settled < 5)
                    return
                var view = ProbeItems.find(probe.zoom(), "dzEnlargedView")
                var layer = ProbeItems.find(c, "videoEffects")
                probe.report("zoom corner launched=" + info.launched + " percentage=" + info.percentage
                             + " stream=" + c.streamIdx + " layer=" + layer.width + "x" + layer.height
                             + " shown=" + ProbeItems.shown(view) + " view=" + probe.place(view))
                next()
                stop()
            }
        }
    }
}
