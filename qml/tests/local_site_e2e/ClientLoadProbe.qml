import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The toolbar's client indicator of the program once signed in: what its CPU and memory values
// show, once the memory shows a figure (or after 30 s).
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    function shownText(name) {
        var usage = ProbeItems.findInWindow(probe, name)
        var value = usage ? ProbeItems.find(usage, "usageValue") : null
        return value && ProbeItems.shown(value) ? value.text : "none"
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        property int left: 150
        onTriggered: {
            var memory = probe.shownText("clientMemoryUsage")
            if ((memory === "none" || memory === "0%") && --left > 0)
                return
            stop()
            probe.report("load cpu=" + probe.shownText("clientCpuUsage") + " memory=" + memory)
        }
    }
}
