import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The point-of-sale search of the program's live tab, driven by the test's pointer: the probe only
// reports where things are and what they show. It reports the launcher's "Liveview" application,
// then the toolbar's search button; on the search side, once the search lists the site's machines,
// the machine box, then the box's "Back office" row (the test clicks it away), the time frame's
// button, the start time's hour once the frame's panel shows (the test steps it up a key), the
// side's title (a click there closes the frame's panel), the search button; then the page of
// transactions found with what its rows show and its next-page button, the second page and its
// previous-page button, the first page again and its first row (double-clicked); last the cell
// that plays the row's camera back.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // 0 the launcher, 1 the toolbar's search, 2 the machine box, 3 its Back office row, 4 the frame
    // button, 5 the hour, 6 the title, 7 the search button, 8 the first page, 9 the second page,
    // 10 the first page again, 11 the cell played, 12 done
    property int step: 0
    property string lastPoint: ""

    function search() {
        var side = probe.tab ? probe.tab.sidePanel.searchSide : null
        return side ? side.posSearchPanel : null
    }
    // the first two-digit block of the start time (the hours)
    function hourBlock() {
        var picker = ProbeItems.findInWindow(probe, "startTimePicker")
        var blocks = []
        var walk = function (item) {
            if (!item)
                return
            if (typeof item.step === "function" && typeof item.startEditing === "function" && item.visible)
                blocks.push(item)
            for (var i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        walk(picker)
        blocks.sort(function (a, b) { return a.mapToItem(null, 0, 0).x - b.mapToItem(null, 0, 0).x })
        return blocks.length > 0 ? blocks[0] : null
    }
    // The texts a row shows, "|" between them.
    function rowTexts(row) {
        var out = []
        var walk = function (item) {
            for (var i = 0; i < item.children.length; ++i) {
                var c = item.children[i]
                if (c.text !== undefined && typeof c.text === "string" && c.visible)
                    out.push(c.text)
                walk(c)
            }
        }
        walk(row)
        return out.join("|")
    }
    // What the page shows: each group's title and row count, its first and last rows, the pager. The list
    // makes a group's rows only while the group is in view or near it, so each group is brought into view
    // (as a user scrolls) and read there; the list goes back to its top after.
    function pageShown(s) {
        var list = s.resultList
        var groups = []
        var first = "", last = ""
        for (var g = 0; g < list.count; ++g) {
            list.positionViewAtIndex(g, ListView.Beginning)
            var title = ProbeItems.find(list, "posGroupTitle_" + g)
            if (!title)
                break
            var rows = 0
            for (var r = 0; ProbeItems.find(list, "posRow_" + g + "_" + r); ++r)
                rows = r + 1
            groups.push(title.text + "=" + rows)
            if (rows > 0) {
                if (first === "")
                    first = rowTexts(ProbeItems.find(list, "posRow_" + g + "_0"))
                last = rowTexts(ProbeItems.find(list, "posRow_" + g + "_" + (rows - 1)))
            }
        }
        list.positionViewAtBeginning()
        var prev = ProbeItems.find(s, "posPrevPage"), next = ProbeItems.find(s, "posNextPage")
        return "groups=" + groups.join(";") + " first=" + first + " last=" + last + " pager=" + ProbeItems.shown(prev)
                + "," + prev.enabled + "," + next.enabled
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 60 s
        property int left: 300
        property int settled: 0
        function steady(item, what, x, y) {
            if (item && ProbeItems.reportSteady(probe, what, item, x, y)) {
                ++probe.step
                left = 300
                settled = 0
            }
        }
        onTriggered: {
            var s = probe.search()
            if (--left <= 0) {
                stop()
                var c = probe.tab ? probe.tab.videoPanel.focusViewCell : null
                probe.report("pos stuck step=" + probe.step + " tab=" + !!probe.tab + " side="
                             + (probe.tab ? probe.tab.sidePanel.mode : -1)
                             + (s ? " machines=" + s.criteria.mdPosMachine.count + " chosen="
                                    + s.criteria.machineBox.selectedIds.join(",") + " range="
                                    + s.criteria.timeFilter.hasSelectionRange + " enabled=" + s.criteria.searchButton.enabled
                                    + " answered=" + s.hasPOSQryResp + " count=" + s.posTransCount + " page=" + s.page : "")
                             + " cell=" + (c ? c.nodeID + "," + c.isLive + "," + c.playState : "none"))
                return
            }
            if (probe.step === 0) {
                steady(ProbeItems.findInWindow(probe, "launcherApp_Liveview"), "pos launcher")
            } else if (probe.step === 1) {
                probe.tab = ProbeItems.liveTab(probe)
                if (probe.tab && !probe.tab.scaleBar.animationRunning)
                    steady(ProbeItems.find(probe.tab.toolbar, "btnGoToPlayback"), "pos live search")
            } else if (probe.step === 2) {
                if (!s || probe.tab.sidePanel.mode !== 1 || s.criteria.mdPosMachine.count < 3
                        || probe.tab.scaleBar.animationRunning)
                    return
                var box = s.criteria.machineBox
                steady(box, "pos machines box=" + ProbeItems.find(box, "comboText").text)
            } else if (probe.step === 3) {
                var list = s.criteria.machineBox
                var row = list.opened ? list.dropList.listInfo.itemAtIndex(2) : null
                steady(row, "pos list row=" + (row ? probe.rowTexts(row) : ""))
            } else if (probe.step === 4) {
                var chosen = s.criteria.machineBox
                if (chosen.selectedIds.length !== 2)
                    return
                steady(s.criteria.timeFilter.filterButton, "pos chosen=" + chosen.selectedIds.join(",") + " box="
                       + ProbeItems.find(chosen, "comboText").text + " frame")
            } else if (probe.step === 5) {
                if (!s.criteria.timeFilter.settingPanel.visible)
                    return
                steady(probe.hourBlock(), "pos hour")
            } else if (probe.step === 6) {
                var panel = s.criteria.timeFilter.settingPanel
                if (panel.visible && panel.dirty)
                    steady(ProbeItems.find(probe.tab.sidePanel.searchSide, "playbackCtrlTitle"), "pos frame changed title")
            } else if (probe.step === 7) {
                var f = s.criteria.timeFilter
                if (!f.hasSelectionRange || !s.criteria.searchButton.enabled)
                    return
                var hours = Math.round((f.getEndTimestamp() - f.getStartTimestamp()) / 3600000)
                steady(s.criteria.searchButton, "pos frame hours=" + hours + " search")
            } else if (probe.step === 8 || probe.step === 9 || probe.step === 10) {
                var wanted = probe.step === 9 ? 1 : 0
                if (!s.hasPOSQryResp || s.posTransCount === 0 || s.page !== wanted || ++settled < 3)
                    return
                var line = "pos page=" + (wanted + 1) + " count=" + s.posTransCount + " " + probe.pageShown(s)
                if (probe.step === 10) {
                    var first = ProbeItems.find(s.resultList, "posRow_0_0")
                    steady(first, line + " row", 40, first ? first.height / 2 : 0)
                } else {
                    steady(ProbeItems.find(s, probe.step === 8 ? "posNextPage" : "posPrevPage"),
                           line + (probe.step === 8 ? " next" : " previous"))
                }
            } else if (probe.step === 11) {
                var filled = probe.tab.videoPanel.getAllViewCells().filter(function (v) { return v.nodeID !== "" })
                var cell = filled[0]
                if (!cell || cell.isLive || cell.playState !== KvViewCellPlayState.playing || ++settled < 8)
                    return
                probe.report("pos played node=" + cell.nodeID + " cells=" + filled.length + " start=" + cell.startTimestamp
                             + " playing=" + cell.playingTime + " timeline=" + (probe.tab.timeline ? probe.tab.timeline.isOpened : false)
                             + " centre=" + ProbeItems.screenPoint(cell, cell.width / 4, cell.height * 3 / 4))
                probe.step = 12
                stop()
            }
        }
    }
}
