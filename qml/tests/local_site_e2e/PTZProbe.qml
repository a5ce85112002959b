import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// PTZ of the site's camera C_4 in the program's live tab, driven by the test's pointer: the probe
// only reports where things are and what they show. It reports the launcher's "Liveview"
// application, the tree's filter (the test clicks it and types the camera's name) and the row of
// "Camera 4" (double-clicked); once the first cell plays it live and the site said whether its PTZ
// starts on, the cell's PTZ button (clicked: the pointer brings the cell's buttons up); once the
// PTZ panel shows, its Home button (clicked), then its Presets button (clicked); once the preset
// pop-up lists the site's presets, the row of "Entrance" (clicked); last, the pop-up closed.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    readonly property string cameraName: "Camera 4"
    property var tab: null
    // -1 the launcher, 0 the filter, 1 the row, 2 live (the PTZ button), 3 the panel (Home),
    // 4 Presets, 5 the presets (Entrance), 6 chosen, 7 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""
    // whether the site says a cell's PTZ starts on, by the cell's id
    property var defaultOn: ({})

    function cell() { return tab ? tab.videoPanel.focusViewCell : null }
    function widgets() {
        var loader = ProbeItems.find(cell(), "cellWidgets")
        return loader ? loader.item : null
    }
    function button() {
        var loader = ProbeItems.find(widgets(), "ptzButton")
        return loader ? loader.item : null
    }
    function panel() { return ProbeItems.find(widgets(), "ptzControlPanel") }
    function parts() {
        var loader = ProbeItems.find(panel(), "ptzPanelParts")
        return loader ? loader.item : null
    }
    function presetList() {
        var popup = parts() ? parts().presetPanel : null
        var list = popup && popup.opened ? ProbeItems.find(popup.contentItem, "ptzList") : null
        return list && list.visible ? list : null
    }

    Connections {
        target: CameraControlPlugin
        function onGetPTZSettingsResp(requestID, defaultOnOff) { probe.defaultOn[String(requestID)] = defaultOnOff }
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
                probe.report("ptz stuck step=" + probe.step + " tab=" + !!probe.tab
                             + " cell=" + (c ? c.nodeID + "," + c.isLive + "," + c.playState + "," + c.uid : "none")
                             + " default=" + (c ? probe.defaultOn[c.uid] : "none") + " button=" + !!probe.button()
                             + " panel=" + (probe.panel() ? probe.panel().visible + "," + probe.panel().openPopup : "none"))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step < 2) {
                if (ProbeItems.treeCameraStep(probe, "ptz", probe.cameraName))
                    next()
            } else if (probe.step === 2) {
                // the cell's buttons show under the pointer
                var button = probe.button()
                if (!c || c.nodeID !== "C_4" || !c.isLive || c.playState !== KvViewCellPlayState.playing || !button
                        || probe.defaultOn[c.uid] === undefined || ++settled < 5)
                    return
                if (ProbeItems.reportSteadyOnHover(probe, "ptz live node=" + c.nodeID + " default=" + probe.defaultOn[c.uid]
                                                   + " checked=" + button.checked + " panel=" + probe.panel().visible
                                                   + " button", button, c))
                    next()
            } else if (probe.step === 3) {
                var home = probe.parts() ? ProbeItems.find(probe.parts().zoomColumn, "ptzHome") : null
                if (!probe.panel().visible || !home)
                    return
                if (ProbeItems.reportSteady(probe, "ptz panel shown=" + probe.panel().visible + " checked="
                                           + probe.button().checked + " control=" + (c.ptzControl !== null) + " home", home))
                    next()
            } else if (probe.step === 4) {
                if (ProbeItems.reportSteady(probe, "ptz presets button", ProbeItems.find(probe.parts().controlRow, "ptzPresets")))
                    next()
            } else if (probe.step === 5) {
                var list = probe.presetList()
                var names = list ? list.getNameList() : []
                var at = names.indexOf("Entrance")
                var row = at < 0 ? null : ProbeItems.find(list, "selectionListView").itemAtIndex(at)
                if (row && ProbeItems.reportSteady(probe, "ptz presets popup=" + probe.panel().openPopup + " names="
                                                   + names.join(",") + " entrance", row))
                    next()
            } else if (probe.step === 6) {
                if (probe.panel().openPopup !== "" || ++settled < 3)
                    return
                probe.report("ptz chosen popup=[" + probe.panel().openPopup + "] panel=" + probe.panel().visible)
                next()
                stop()
            }
        }
    }
}
