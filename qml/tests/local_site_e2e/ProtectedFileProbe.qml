import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// A protected recording file in the standalone player, driven by the test's pointer and keys: the
// probe only reports where things are and what they show. It reports the empty list's hint and the
// file browser's row of the one file and its apply button (the test clicks them), then the password
// window the file opens (its title, the file it names, the box holding the keys), then, after the
// test typed a wrong password and Enter, the refusal: the box shook and the window still asks for
// the file, nothing joined the play list, with the apply button's point. After the right password
// and a click on apply, the window has closed and the file is listed (the test double-clicks the
// row); then the focused cell plays it, with a point of its picture. Points to click are in the main
// window's coordinates, those of the pop-up windows too; picture points are on the screen.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property var panel: null
    // 0 hint, 1 browser row, 2 apply, 3 asked, 4 refused, 5 listed, 6 plays, 7 done
    property int step: 0
    property bool shook: false
    property real from: 0
    readonly property var cell: tab ? tab.videoPanel.focusViewCell : null
    readonly property var window: panel && panel.parent ? panel.parent.passwordWindow : null
    property string lastPoint: ""
    readonly property int steadyTurns: 5

    function pictureAt(cell) { return ProbeItems.screenPoint(cell, cell.width / 4, cell.height * 3 / 4) }
    function shownFiles(w) {
        var m = w.panel.viewModel.model, names = []
        for (var i = 0; i < m.count; ++i)
            names.push(m.get(i).filePath.replace(/^.*[\/\\]/, ""))
        return names.join(";")
    }

    Connections {
        target: probe.window ? probe.window.panel.viewModel : null
        ignoreUnknownSignals: true
        function onShowFailChanged() {
            if (probe.window.panel.viewModel.showFail)
                probe.shook = true
        }
    }
    Connections {
        target: probe.cell
        ignoreUnknownSignals: true
        function onPlayingTimeChanged() {
            if (probe.cell.nodeID === "Mount_1/Loc1" && probe.from === 0 && probe.cell.playingTime > 0)
                probe.from = probe.cell.playingTime
        }
    }

    Timer {
        running: true
        interval: 100
        repeat: true
        // each step has 60 s
        property int left: 600
        onTriggered: {
            if (--left <= 0) {
                stop()
                var w = probe.window, c = probe.cell
                probe.report("protected stuck step=" + probe.step + " panel=" + !!probe.panel
                             + " window=" + (w ? w.visible + "," + w.panel.videoCount + "," + w.panel.passwordBox.text.length
                                             + "," + w.panel.viewModel.showFail : "none")
                             + " rows=" + (probe.panel ? probe.panel.viewModel.count : -1)
                             + " cell=" + (c ? c.nodeID + "," + c.playState + "," + c.playingTime : "none"))
                return
            }
            var w = probe.window
            if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                probe.panel = probe.tab ? ProbeItems.find(probe.tab, "playListPanel") : null
                var hint = probe.panel ? ProbeItems.find(probe.panel, "playListDropHintArea") : null
                if (!ProbeItems.reportSteady(probe, "protected hint", hint))
                    return
                probe.step = 1
                left = 600
            } else if (probe.step === 1 || probe.step === 2) {
                var browser = probe.panel.fileBrowser
                if (!browser || !browser.visible)
                    return
                var vm = browser.content.viewModel
                if (vm.folderModel.count !== 1 || vm.selectedIndexes.length !== probe.step - 1)
                    return
                var target = ProbeItems.find(browser.contentItem, probe.step === 1 ? "fileRow0" : "fileBrowserApply")
                var what = probe.step === 1 ? "protected browser row " + vm.folderModel.get(0, "fileName")
                                            : "protected browser apply"
                if (!ProbeItems.reportSteady(probe, what, target))
                    return
                probe.step += 1
                left = 600
            } else if (probe.step === 3) {
                // asked: the window shows the file and its box takes the keys
                if (!w || !w.visible || w.panel.videoCount !== 1 || !w.panel.passwordBox.inputBoxTxtInfo.activeFocus
                        || probe.panel.fileBrowser.visible)
                    return
                probe.report("protected asked title=" + w.titleBar.txtInfo.text + " files=" + probe.shownFiles(w)
                             + " apply=" + w.panel.applyButton.text + "," + w.panel.applyButton.enabled
                             + " rows=" + probe.panel.viewModel.count)
                probe.step = 4
                left = 600
            } else if (probe.step === 4) {
                // refused: the box shook and is still again, the file still asked for
                if (!probe.shook || w.panel.viewModel.showFail || !w.visible)
                    return
                if (!ProbeItems.reportSteady(probe, "protected refused title=" + w.titleBar.txtInfo.text + " files="
                                                    + probe.shownFiles(w) + " typed=" + w.panel.passwordBox.text.length
                                                    + " rows=" + probe.panel.viewModel.count + " apply",
                                             w.panel.applyButton))
                    return
                probe.step = 5
                left = 600
            } else if (probe.step === 5) {
                var model = probe.panel.viewModel
                if (w.visible || model.count !== 1)
                    return
                var row = ProbeItems.find(probe.panel, "playListRow0")
                if (!ProbeItems.reportSteady(probe, "protected listed rows=" + model.fileName(model.model.get(0).filePath)
                                                    + ":" + model.nodeIdAt(0) + " first", row))
                    return
                probe.step = 6
                left = 600
            } else if (probe.step === 6) {
                var c = probe.cell
                if (!c || c.nodeID !== "Mount_1/Loc1" || c.playState !== KvViewCellPlayState.playing || probe.from === 0)
                    return
                probe.report("protected plays from=" + Math.round(probe.from) + " highlighted=" + probe.panel.highlightNodeId
                             + " centre=" + probe.pictureAt(c))
                probe.step = 7
                stop()
            }
        }
    }
}
