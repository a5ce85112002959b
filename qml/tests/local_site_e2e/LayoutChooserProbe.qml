import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The layout chooser of the program's live tab over the site's layout plug-in, driven by the test's
// pointer and keys: the probe only reports where things are and what they show. It reports the
// launcher's "Liveview" application, then the toolbar's layout button (the test clicks each); once
// the chooser lists the site's families, the 3 x 3 layout (clicked: the chooser closes and the video
// panel shows nine cells); the layout button again (clicked) and, once the chooser shows 3 x 3
// chosen, its add button (clicked: the site keeps the layout and the chooser shows it chosen); the
// new layout's name (clicked, then the test types the new one and Enter); once the site lists the
// name, a drag of the layout's picture onto the delete target; last, the layouts left.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // -1 the launcher, 0 the layout button, 1 the families (3 x 3), 2 the panel switched (the
    // button), 3 the chooser again (add), 4 added (the name), 5 renamed (the drag), 6 deleted, 7 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""
    // the id the site gave the added layout
    property string added: ""

    function control() { return tab ? tab.toolbar.layoutControl : null }
    // the chooser, once it shows
    function chooser() {
        var loader = control() ? ProbeItems.find(tab, "layoutChooserLoader") : null
        return loader && loader.item && loader.item.visible ? loader.item : null
    }
    function families() {
        var out = []
        var m = chooser() ? chooser().mdLayout : null
        for (var i = 0; m && i < m.count; ++i) {
            var layouts = m.FindItemValue(i, "childModelRole")
            var names = []
            for (var j = 0; layouts && j < layouts.count; ++j)
                names.push(layouts.FindItemValue(j, "nameRole"))
            out.push(m.FindItemValue(i, "nameRole") + ":" + names.join(","))
        }
        return out.join("|")
    }
    function custom(id) { return chooser() ? ProbeItems.find(chooser().selfDefineBlock, "layoutItem_" + id) : null }
    // the cells the video panel shows
    function cells() {
        var panel = tab.videoPanel.curLayoutObj
        var n = 0
        while (panel && panel.getViewCellByIndex(n) && panel.getViewCellByIndex(n).visible)
            ++n
        return n
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 50 s
        property int left: 250
        property int settled: 0
        onTriggered: {
            var c = probe.chooser()
            if (--left <= 0) {
                stop()
                probe.report("chooser stuck step=" + probe.step + " tab=" + !!probe.tab + " chooser=" + !!c
                             + " selected=" + (c ? c.selectedLayoutId : "") + " families=" + probe.families()
                             + " custom=" + (c ? c.selfDefineBlock.customCount : -1)
                             + " cells=" + (probe.tab ? probe.cells() : -1))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step === -1) {
                if (ProbeItems.reportSteady(probe, "chooser launcher", ProbeItems.findInWindow(probe, "launcherApp_Liveview")))
                    next()
            } else if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                var button = probe.control() ? ProbeItems.find(probe.control(), "btnLayout") : null
                if (button && !probe.tab.scaleBar.animationRunning && ProbeItems.reportSteady(probe, "chooser button", button))
                    next()
            } else if (probe.step === 1) {
                var nine = c && c.mdLayout && c.mdLayout.count > 0 ? ProbeItems.find(c, "layoutItem_L_9") : null
                if (nine && ProbeItems.reportSteady(probe, "chooser families=" + probe.families() + " custom="
                                                    + c.selfDefineBlock.customCount + " cells=" + probe.cells() + " nine",
                                                    nine.picture))
                    next()
            } else if (probe.step === 2) {
                var control = probe.control()
                if (c || probe.cells() !== 9 || ++settled < 3)
                    return
                if (ProbeItems.reportSteady(probe, "chooser chose=" + control.layoutId + " panel cells=" + probe.cells()
                                            + " button cells=" + control.cellRect.length + " button",
                                            ProbeItems.find(control, "btnLayout")))
                    next()
            } else if (probe.step === 3) {
                var nineAgain = c ? ProbeItems.find(c, "layoutItem_L_9") : null
                if (!nineAgain)
                    return
                if (ProbeItems.reportSteady(probe, "chooser open selected=" + c.selectedLayoutId + " chosen="
                                            + nineAgain.isSelected + " add", c.selfDefineBlock.addButton))
                    next()
            } else if (probe.step === 4) {
                var id = c ? c.selectedLayoutId : ""
                var item = id !== "L_9" ? probe.custom(id) : null
                if (!item)
                    return
                probe.added = id
                if (ProbeItems.reportSteady(probe, "chooser added selected=" + id.replace(/[0-9]+$/, "N") + " name="
                                            + item.displayName + " cells=" + item.cellNum + " chosen=" + item.isSelected
                                            + " custom=" + c.selfDefineBlock.customCount + " control="
                                            + probe.control().layoutId.replace(/[0-9]+$/, "N") + " name", item.nameBox))
                    next()
            } else if (probe.step === 5) {
                // the name the site lists, once the box was left
                var renamed = probe.custom(probe.added)
                if (!renamed || renamed.displayName !== "Garage" || renamed.nameBox.textInputActiveFocus)
                    return
                var from = ProbeItems.steadyPoint(probe, renamed.picture)
                if (!from)
                    return
                // the dragged picture's hot spot is its top right: it is to end on the delete target's centre
                var xy = from.split(",").map(Number)
                var spot = ProbeItems.mainPoint(probe, renamed.picture, renamed.picture.width, 0).split(",").map(Number)
                var target = ProbeItems.mainPoint(probe, c.selfDefineBlock.deleteTarget).split(",").map(Number)
                probe.report("chooser renamed name=" + renamed.displayName + " box=" + renamed.nameBox.text + " drag="
                             + from + "," + (xy[0] + target[0] - spot[0]) + "," + (xy[1] + target[1] - spot[1]))
                next()
            } else if (probe.step === 6) {
                if (!c || probe.custom(probe.added) || ++settled < 3)
                    return
                probe.report("chooser deleted custom=" + c.selfDefineBlock.customCount
                             + " cells=" + probe.cells())
                next()
                stop()
            }
        }
    }
}
