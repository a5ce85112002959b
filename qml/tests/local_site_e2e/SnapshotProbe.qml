import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The snapshot button of a live cell in the program's live tab, driven by the test's pointer: the
// probe only reports where things are and what they show. It reports the launcher's "Liveview"
// application, the tree's filter (the test clicks it and types the camera's name) and the row of
// "Camera 1" (double-clicked); once the cell plays it live, the cell's snapshot button (clicked: the
// pointer brings the cell's buttons up); once the saved picture's thumbnail has dropped in under the
// button, the thumbnail (the pointer rests on it); last, once its "Open folder" tip shows, what the
// thumbnail shows and a point of its picture on the screen (clear of the tip, which shows at the
// pointer on its centre).
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    readonly property string cameraName: "Camera 1"
    property var tab: null
    // -1 the launcher, 0 the filter, 1 the row, 2 live (the button), 3 the thumbnail, 4 hovered, 5 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function cell() { return tab ? tab.videoPanel.focusViewCell : null }
    function thumbnail() { return ProbeItems.find(cell(), "snapshotCaptureThumbnail") }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 50 s
        property int left: 250
        property int settled: 0
        onTriggered: {
            var c = probe.cell()
            var t = probe.thumbnail()
            if (--left <= 0) {
                stop()
                probe.report("snapshot stuck step=" + probe.step
                             + " cell=" + (c ? c.nodeID + "," + c.isLive + "," + c.playState : "none")
                             + " button=" + !!ProbeItems.find(c, "snapshotButton")
                             + " loading=" + (ProbeItems.find(c, "snapshotLoadingBar") ? ProbeItems.find(c, "snapshotLoadingBar").visible : "none")
                             + " warning=" + (ProbeItems.find(c, "snapshotWarningTip") ? ProbeItems.find(c, "snapshotWarningTip").visible : "none")
                             + " thumbnail=" + (t ? t.state + "," + t.opacity + "," + t.snapshotSource : "none"))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step < 2) {
                if (ProbeItems.treeCameraStep(probe, "snapshot", probe.cameraName))
                    next()
            } else if (probe.step === 2) {
                var button = ProbeItems.find(c, "snapshotButton")
                if (!c || c.nodeID !== "C_1" || !c.isLive || c.playState !== KvViewCellPlayState.playing || !button
                        || ++settled < 5)
                    return
                if (ProbeItems.reportSteadyOnHover(probe, "snapshot live enabled=" + button.enabled + " button", button, c))
                    next()
            } else if (probe.step === 3) {
                // the thumbnail takes the pointer once it has dropped in
                var mouse = ProbeItems.find(t, "snapshotThumbnailMouse")
                if (mouse && mouse.visible && ProbeItems.reportSteady(probe, "snapshot thumbnail", t))
                    next()
            } else if (probe.step === 4) {
                var tip = ProbeItems.find(ProbeItems.windowRoot(probe), "openFolderTip")
                if (!tip || !tip.visible || ++settled < 3)
                    return
                probe.report("snapshot hovered state=" + t.state + " opacity=" + ProbeItems.drawnOpacity(t)
                             + " tip=" + tip.text + " source=" + t.snapshotSource
                             + " picture=" + ProbeItems.screenPoint(t, t.width - 30, t.height - 20))
                next()
                stop()
            }
        }
    }
}
