import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The standalone player's play list, driven by the test's pointer: the probe only reports where
// things are and what they show. It reports the empty list's hint (the test clicks it: the file
// browser opens on the folder the player was started in), the browser's rows of the two recording
// files and its apply button (clicked one after the other), the first listed file (the test's right
// click opens the menu) and the menu's "Play all videos" (clicked). Then it follows the focused
// cell: the first file's first and last recording times and a point of its picture while it plays,
// then the second file's first recording time and a point of its picture. Points to click are in the
// main window's coordinates, those of the browser's pop-up window too; picture points are on the
// screen.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property var panel: null
    // 0 hint, 1..3 browser rows and apply, 4 listed, 5 menu, 6 the first file plays, 7 the second, 8 done
    property int step: 0
    property real firstFrom: 0
    property real firstLast: 0
    property real secondFrom: 0
    readonly property var cell: tab ? tab.videoPanel.focusViewCell : null

    // a point of the cell's picture away from the middle, where the video panel shows its play badge
    function pictureAt(cell) { return ProbeItems.screenPoint(cell, cell.width / 4, cell.height * 3 / 4) }
    // What the last turn saw of the point to click next; a point is reported once it stayed where it
    // was for half a second (the list slides in, windows take their place).
    property string lastPoint: ""
    readonly property int steadyTurns: 5
    function menuOption(menu, text) {
        var found = null
        var walk = function (item) {
            for (var i = 0; i < item.children.length && !found; ++i) {
                var c = item.children[i]
                if (c.option && c.option.text === text && c.visible)
                    found = c
                walk(c)
            }
        }
        walk(menu)
        return found
    }

    // Every recording time the focused cell shows, as it shows it.
    Connections {
        target: probe.cell
        ignoreUnknownSignals: true
        function onPlayingTimeChanged() {
            var c = probe.cell
            if (c.playingTime <= 0)
                return
            if (c.nodeID === "Mount_1/Loc1" && probe.secondFrom === 0) {
                if (probe.firstFrom === 0)
                    probe.firstFrom = c.playingTime
                probe.firstLast = Math.max(probe.firstLast, c.playingTime)
            } else if (c.nodeID === "Mount_2/Loc1" && probe.secondFrom === 0) {
                probe.secondFrom = c.playingTime
            }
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
                var c = probe.cell
                var b = probe.panel ? probe.panel.fileBrowser : null
                probe.report("playlist stuck step=" + probe.step + " tab=" + !!probe.tab + " panel=" + !!probe.panel
                             + " browser=" + (b ? b.visible + "," + b.content.viewModel.path + ","
                                              + b.content.viewModel.folderModel.count + ","
                                              + b.content.viewModel.selectedIndexes.length : "none")
                             + " rows=" + (probe.panel ? probe.panel.viewModel.count : -1)
                             + " cell=" + (c ? c.nodeID + "," + c.playState + "," + c.playingTime : "none"))
                return
            }
            if (probe.step === 0) {
                probe.tab = ProbeItems.liveTab(probe)
                probe.panel = probe.tab ? ProbeItems.find(probe.tab, "playListPanel") : null
                var hint = probe.panel ? ProbeItems.find(probe.panel, "playListDropHintArea") : null
                if (!ProbeItems.reportSteady(probe, "playlist hint", hint))
                    return
                probe.step = 1
                left = 600
            } else if (probe.step >= 1 && probe.step <= 3) {
                var browser = probe.panel.fileBrowser
                if (!browser || !browser.visible)
                    return
                var vm = browser.content.viewModel
                if (vm.folderModel.count !== 2 || vm.selectedIndexes.length !== probe.step - 1)
                    return
                var target = ProbeItems.find(browser.contentItem, probe.step < 3 ? "fileRow" + (probe.step - 1)
                                                                                  : "fileBrowserApply")
                var what = probe.step < 3 ? "playlist browser row " + vm.folderModel.get(probe.step - 1, "fileName")
                                          : "playlist browser apply enabled=" + vm.canApply
                if (!ProbeItems.reportSteady(probe, what, target))
                    return
                probe.step += 1
                left = 600
            } else if (probe.step === 4) {
                var model = probe.panel.viewModel
                var first = ProbeItems.find(probe.panel, "playListRow0")
                if (model.count !== 2 || probe.panel.fileBrowser.visible)
                    return
                var rows = []
                for (var i = 0; i < model.count; ++i)
                    rows.push(model.fileName(model.model.get(i).filePath) + ":" + model.nodeIdAt(i))
                if (!ProbeItems.reportSteady(probe, "playlist listed rows=" + rows.join(";") + " first", first))
                    return
                probe.step = 5
                left = 600
            } else if (probe.step === 5) {
                if (!probe.panel.menu.visible)
                    return
                var all = probe.menuOption(probe.panel.menu, "Play all videos")
                if (!ProbeItems.reportSteady(probe, "playlist menu play all", all))
                    return
                probe.step = 6
                left = 600
            } else if (probe.step === 6) {
                var c1 = probe.cell
                // played by the list, not previewed (the right click selected the row)
                if (!c1 || c1.nodeID !== "Mount_1/Loc1" || c1.playState !== KvViewCellPlayState.playing
                        || probe.firstFrom === 0 || probe.panel.highlightNodeId !== "Mount_1/Loc1")
                    return
                probe.report("playlist first plays from=" + Math.round(probe.firstFrom) + " highlighted="
                             + probe.panel.highlightNodeId + " centre=" + probe.pictureAt(c1))
                probe.step = 7
                left = 600
            } else if (probe.step === 7) {
                var c2 = probe.cell
                if (!c2 || c2.nodeID !== "Mount_2/Loc1" || c2.playState !== KvViewCellPlayState.playing
                        || probe.secondFrom === 0)
                    return
                probe.report("playlist second plays from=" + Math.round(probe.secondFrom) + " firstLast="
                             + Math.round(probe.firstLast) + " highlighted=" + probe.panel.highlightNodeId
                             + " centre=" + probe.pictureAt(c2))
                probe.step = 8
                stop()
            }
        }
    }
}
