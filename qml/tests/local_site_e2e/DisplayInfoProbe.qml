import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The display information of a cell in the program's live tab, driven by the test's pointer: the
// probe only reports where things are and what they show. It reports the launcher's "Liveview"
// application (the test clicks it), then the row of "Camera 1" in the tab's device tree
// (double-clicked); once the first cell plays the camera live, a point of its picture (right-clicked),
// the live menu's "Display information" (the pointer rests on it) and the sub-menu's "Show display
// information" (clicked); once the cell shows its information bar, the picture again, "Display
// information" and "Edit display information"; in the editor, the "Resolution" switch (clicked)
// and, once the preview's top bar holds the resolution, "Apply" (clicked); last, what the cell's
// top bar shows then.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // -1 the launcher, 0 the tree row, 1 live (the picture), 2 the menu's entry, 3 the sub-menu's
    // entry, 4 the information shown (the picture), 5 the menu's entry, 6 the sub-menu's editor
    // entry, 7 the editor's switch, 8 apply, 9 applied, 10 done
    property int step: -1
    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function cell() { return tab.videoPanel.curLayoutObj.getViewCellByIndex(0) }
    function logic() { return ProbeItems.find(tab.videoPanel.curLayoutObj, "layoutPanelLogic") }
    function editor() { return probe.logic().displaySettingsLoader.item }
    // What the cell's top bar shows, "-" when it shows none: "status" for the status badge, and the
    // texts, the time as "<time>" once it is a time.
    function topBar() {
        var bar = ProbeItems.find(probe.cell(), "topInformationBar")
        var row = bar && bar.item && ProbeItems.shown(bar.item) ? ProbeItems.find(bar.item, "informationRow") : null
        if (!row)
            return "-"
        var out = []
        for (var i = 0; i < row.children.length; ++i) {
            var entry = row.children[i].item
            if (!entry || !ProbeItems.shown(entry))
                continue
            var text = entry.objectName === "statusEntry" ? "status" : String(entry.text)
            out.push(/\d\d:\d\d:\d\d$/.test(text) ? "<time>" : text)
        }
        return out.join(";")
    }
    function keys(model) {
        var out = []
        for (var i = 0; i < model.count; ++i)
            out.push(model.get(i).key)
        return out.join(",")
    }
    // The live menu's "Display information", reported with the round of the menu.
    function reportMenu(round) {
        var menu = probe.logic().menuLoader.item
        var info = menu && menu.visible ? ProbeItems.menuEntry(menu, "Display information") : null
        return !!info && ProbeItems.reportSteady(probe, "display menu " + round + " info", info)
    }
    function reportSubMenu(round, text) {
        var sub = probe.logic().subMenuLoader.item
        var entry = sub && sub.objectName === "displayInformationMenu" && sub.visible ? ProbeItems.menuEntry(sub, text) : null
        return !!entry && ProbeItems.reportSteady(probe, "display sub " + round + " entries="
                                                  + ProbeItems.menuTexts(sub).join(";") + " checked="
                                                  + sub.menuModel[0].checked + "," + sub.menuModel[1].checked
                                                  + " entry", entry)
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
                var c = probe.tab ? probe.cell() : null
                probe.report("display stuck step=" + probe.step + " cell=" + (c ? c.nodeID + "," + c.playState + ","
                             + c.cameraInfoVisible + "," + JSON.stringify(c.displayOptions) + " bar=" + probe.topBar() : "none")
                             + " menu=" + (c && probe.logic().menuLoader.item ? probe.logic().menuLoader.item.visible + ","
                                           + ProbeItems.menuTexts(probe.logic().menuLoader.item).join(";") : "none")
                             + " sub=" + (c && probe.logic().subMenuLoader.item ? probe.logic().subMenuLoader.item.objectName : "none")
                             + " editor=" + (c && probe.editor() ? probe.keys(probe.editor().viewModel.topRegionListModel) : "none"))
                return
            }
            var next = function () { probe.step += 1; left = 250; settled = 0 }
            if (probe.step === -1) {
                if (ProbeItems.reportSteady(probe, "display launcher", ProbeItems.findInWindow(probe, "launcherApp_Liveview")))
                    next()
            } else if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                var group = probe.tab && probe.tab.sidePanel.liveSide ? probe.tab.sidePanel.liveSide.deviceGroup : null
                var row = group ? ProbeItems.treeRow(group.tree, "Camera 1") : null
                if (row && !probe.tab.scaleBar.animationRunning && ProbeItems.reportSteady(probe, "display row", row, 60))
                    next()
            } else if (probe.step === 1 || probe.step === 4) {
                var c = probe.cell()
                if (c.nodeID !== "C_1" || !c.isLive || c.playState !== KvViewCellPlayState.playing
                        || (probe.step === 4 && (!c.cameraInfoVisible || probe.logic().menuLoader.item)))
                    return
                // the added effect fades out first
                if (++settled >= 8 && ProbeItems.reportSteady(probe, "display live " + (probe.step === 1 ? 1 : 2) + " bar="
                                                              + probe.topBar() + " picture", c, c.width / 4, c.height * 3 / 4))
                    next()
            } else if (probe.step === 2 || probe.step === 5) {
                if (probe.reportMenu(probe.step === 2 ? 1 : 2))
                    next()
            } else if (probe.step === 3) {
                if (probe.reportSubMenu(1, "Show display information"))
                    next()
            } else if (probe.step === 6) {
                if (probe.reportSubMenu(2, "Edit display information"))
                    next()
            } else if (probe.step === 7) {
                var e = probe.editor()
                var box = e && e.window.visible ? ProbeItems.find(e.settingsPanel.rowOf("resolution"), "setting_resolution") : null
                var vm = e ? e.viewModel : null
                if (box && vm.topRegionListModel.count > 0
                        && ProbeItems.reportSteady(probe, "display editor title=" + ProbeItems.find(e.window.contentItem,
                                                                                             "displaySettingsTitle").text
                                                   + " top=" + probe.keys(vm.topRegionListModel) + " bottom="
                                                   + probe.keys(vm.bottomRegionListModel) + " resolution=" + box.checked
                                                   + " switch", box))
                    next()
            } else if (probe.step === 8) {
                var ed = probe.editor()
                var apply = ProbeItems.find(ed.window.contentItem, "btnApplyDisplaySettings")
                if (probe.keys(ed.viewModel.topRegionListModel).indexOf("resolution") >= 0
                        && ProbeItems.reportSteady(probe, "display chosen top=" + probe.keys(ed.viewModel.topRegionListModel)
                                                   + " apply", apply))
                    next()
            } else if (probe.step === 9) {
                var cell = probe.cell()
                if (probe.editor() || probe.topBar().split(";").length < 4 || ++settled < 5)
                    return
                probe.report("display applied options=" + JSON.stringify(cell.displayOptions) + " bar=" + probe.topBar())
                next()
                stop()
            }
        }
    }
}
