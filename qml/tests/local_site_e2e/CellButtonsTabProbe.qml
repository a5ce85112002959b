import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The small buttons of a live cell of the program's live tab, driven by the test's pointer: the
// probe only reports where things are and what they show. It reports the launcher's "Liveview"
// application, the tab's tree filter (the test clicks it and types the camera's name) and the
// camera's row (double-clicked); once the first cell plays the PTZ camera live, the cell's wiper
// button (clicked, the pointer on the cell shows it), then its play-type button (clicked); once the
// cell plays back, the play-type button again (clicked), and once the cell is live again, its middle.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    readonly property string cameraName: "Camera 4"
    property var tab: null
    // -1 the launcher, 0 the filter, 1 the tree row, 2 live (the wiper), 3 the play type, 4 playing
    // back (the play type), 5 live again
    property int step: -1
    property string lastPoint: ""

    function cell() { return tab ? tab.videoPanel.focusViewCell : null }
    function widgets() {
        var loader = ProbeItems.find(cell(), "cellWidgets")
        return loader ? loader.item : null
    }
    function washer() { return ProbeItems.find(widgets(), "washerButton") }
    function playType() { return ProbeItems.find(widgets(), "playTypeControl") }
    function noRecording() {
        var loader = ProbeItems.find(widgets(), "noRecordingCover")
        return loader && loader.item && ProbeItems.shown(loader.item) ? loader.item.text : "none"
    }
    function playing(c) {
        return !!c && c.nodeID === "C_4" && c.playState === KvViewCellPlayState.playing
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 50 s
        property int left: 250
        property int settled: 0
        onTriggered: {
            var c = probe.cell()
            if (--left <= 0) {
                stop()
                probe.report("buttons stuck step=" + probe.step
                             + " cell=" + (c ? c.nodeID + "," + c.isLive + "," + c.playState : "none")
                             + " washer=" + (probe.washer() ? probe.washer().visible + "," + probe.washer().enabled : "none")
                             + " playType=" + (probe.playType() ? probe.playType().visible + "," + probe.playType().isLive : "none"))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step <= 1) {
                if (ProbeItems.treeCameraStep(probe, "buttons", probe.cameraName))
                    next()
            } else if (probe.step === 2) {
                if (!probe.playing(c) || !c.isLive || !probe.washer() || !probe.playType())
                    return
                // the added effect fades out first
                if (++settled < 8)
                    return
                var w = probe.washer()
                if (ProbeItems.reportSteadyOnHover(probe, "buttons live node=" + c.nodeID + " wiper tip=" + w.tooltip.text
                                                   + " enabled=" + w.enabled, w, c))
                    next()
            } else if (probe.step === 3) {
                var live = probe.playType()
                if (ProbeItems.reportSteadyOnHover(probe, "buttons play type tip=" + live.tooltip.text + " live="
                                                   + live.isLive, live, c))
                    next()
            } else if (probe.step === 4) {
                var back = probe.playType()
                // the cover comes with the media server's answer that nothing is recorded, which a busy
                // machine gives late: the report waits for it
                if (c.isLive || back.isLive || probe.noRecording() === "none" || ++settled < 5)
                    return
                if (ProbeItems.reportSteadyOnHover(probe, "buttons playback tip=" + back.tooltip.text + " live="
                                                   + back.isLive + " cover=" + probe.noRecording(), back, c))
                    next()
            } else if (probe.step === 5) {
                if (!probe.playing(c) || !c.isLive || ++settled < 5)
                    return
                probe.report("buttons live again tip=" + probe.playType().tooltip.text + " cover=" + probe.noRecording()
                             + " centre=" + ProbeItems.mainPoint(probe, c))
                next()
                stop()
            }
        }
    }
}
