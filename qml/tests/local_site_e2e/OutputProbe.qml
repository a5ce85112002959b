import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The digital inputs and outputs of the program's live tab, driven by the test's pointer: the probe
// only reports where things are and what they show. It reports the launcher's "Liveview"
// application (the test clicks it), then, once the tab's device tree lists the site's camera input
// and output, the output's button (clicked: the site's server sets the output low), then the
// output's row once it shows the new level, and last the input's row once the camera's alarm
// schedule has raised it.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // -1 the launcher, 0 the output's button, 1 switched, 2 the input raised, 3 done
    property int step: -1
    property string lastPoint: ""

    function tree() {
        var side = tab && tab.sidePanel ? tab.sidePanel.liveSide : null
        return side && side.deviceGroup ? side.deviceGroup.tree : null
    }
    function button(name) {
        var t = probe.tree()
        var row = t ? ProbeItems.treeRow(t, name) : null
        return row ? ProbeItems.find(row, "liveRowDiDoButton") : null
    }
    function level(name) {
        var b = probe.button(name)
        return b ? (b.isDigitalTrigger ? "high" : "low") : "none"
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 90 s (the input rises once a minute)
        property int left: 450
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("output stuck step=" + probe.step + " tab=" + !!probe.tab + " output="
                             + probe.level("C_1 Output 1") + " input=" + probe.level("C_1 Input 1")
                             + " failed=" + (probe.tree() ? probe.tree().failedOutputs.join(",") : ""))
                return
            }
            var next = function () { probe.step += 1; left = 450 }
            if (probe.step === -1) {
                if (ProbeItems.reportSteady(probe, "output launcher", ProbeItems.findInWindow(probe, "launcherApp_Liveview")))
                    next()
            } else if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                var out = probe.button("C_1 Output 1")
                if (!out || !ProbeItems.shown(out) || probe.tab.scaleBar.animationRunning)
                    return
                if (ProbeItems.reportSteady(probe, "output rows output=" + probe.level("C_1 Output 1") + " button", out))
                    next()
            } else if (probe.step === 1) {
                if (probe.level("C_1 Output 1") !== "low")
                    return
                probe.report("output switched output=low failed=" + probe.tree().failedOutputs.join(",")
                             + " icon=" + probe.button("C_1 Output 1").iconSource)
                next()
            } else if (probe.step === 2) {
                if (probe.level("C_1 Input 1") !== "high")
                    return
                probe.report("output input=high output=" + probe.level("C_1 Output 1"))
                next()
                stop()
            }
        }
    }
}
