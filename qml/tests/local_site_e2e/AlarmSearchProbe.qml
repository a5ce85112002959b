import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The alarm search of the program over the site's alarms. The probe reports, one step at a time for
// the test's clicks and keys: the launcher's "Alarm search" application; in the tab it opens on its
// criteria, the time frame's button, the start time's hour once the frame's panel shows, the station
// filter box (a click there closes the frame's panel), the select-all toggle, the local server's
// check box once the toggle cleared every station, the search button once the local server alone is
// chosen; the first result and what the search found; the detail panel with the alarm's history.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // 0 the launcher, 1 the frame button, 2 the hour, 3 the frame changed, 4 the toggle, 5 the local
    // server's box, 6 the search button, 7 the first result, 8 the detail panel, 9 done
    property int step: 0
    property int historyAnswers: 0

    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function listedIds(vm) {
        var ids = []
        for (var r = 0; r < vm.rowCount(); ++r)
            ids.push(vm.alarmIdOf(r))
        return ids.join(",")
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
    function stationBox(id) {
        var tree = tab.criteriaPanel.stationSelection.tree
        var row = tree.getItemDelegateObj(tree._viewRowOf(tree.findModelIndexByTreeId(id)))
        return row ? ProbeItems.find(row, "selectionCheckBox") : null
    }

    Connections {
        target: AlarmSearchPlugin
        function onGetAlarmHistoryFinished(changeLogs) { ++probe.historyAnswers }
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        property int left: 900
        // reports `what` once a click on `item` lands there, and goes on to the next step
        function steady(item, what, dx) {
            if (ProbeItems.reportSteady(probe, what, item, dx))
                ++probe.step
        }
        onTriggered: {
            if (--left <= 0) {
                stop()
                var t = probe.tab
                probe.report("alarmsearch stuck step=" + probe.step
                             + (t ? " state=" + t.viewModel.state + " ids=" + probe.listedIds(t.viewModel)
                                    + " stations=" + JSON.stringify(t.criteriaPanel.stationSelection.currentSelectedIDs)
                                    + " detail=" + t.detailPanel.isOpened : ""))
                return
            }
            var crit = probe.tab ? probe.tab.criteriaPanel : null
            if (probe.step === 0) {
                steady(ProbeItems.findInWindow(probe, "launcherApp_Alarm search"), "alarmsearch launcher")
            } else if (probe.step === 1) {
                probe.tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "alarmSearchView",
                                                function (v) { return v.viewModel !== undefined })
                crit = probe.tab ? probe.tab.criteriaPanel : null
                // the tab opens on its criteria, every connected station chosen
                if (!crit || !crit.isOpened || crit.stationSelection.currentSelectedIDs.indexOf("") < 0)
                    return
                steady(ProbeItems.find(crit, "rangeFilterButton"), "alarmsearch criteria stations="
                       + crit.stationSelection.currentSelectedIDs.slice().sort().join(";") + " frame")
            } else if (probe.step === 2) {
                steady(probe.hourBlock(), "alarmsearch hour")
            } else if (probe.step === 3) {
                // the hour stepped while the frame's panel shows
                var panel = crit.criteria.timeFilter.settingPanel
                if (panel.visible && panel.dirty)
                    steady(crit.stationSelection.filterBox, "alarmsearch frame changed filter")
            } else if (probe.step === 4) {
                var f = crit.criteria.timeFilter
                if (!f.hasSelectionRange)
                    return
                var hours = Math.round((f.getEndTimestamp() - f.getStartTimestamp()) / 3600000)
                steady(crit.stationSelection.selectAllToggle, "alarmsearch frame hours=" + hours + " toggle", 10)
            } else if (probe.step === 5) {
                if (crit.stationSelection.currentSelectedIDs.length !== 0)
                    return
                steady(probe.stationBox(""), "alarmsearch cleared local")
            } else if (probe.step === 6) {
                var ids = crit.stationSelection.currentSelectedIDs
                if (ids.length !== 1 || ids[0] !== "" || !crit.searchButton.enabled)
                    return
                steady(crit.searchButton, "alarmsearch chosen stations=local search")
            } else if (probe.step === 7) {
                var vm = probe.tab.viewModel
                if (vm.state !== "search" || vm.alarmModelCount < 1 || crit.isOpened && crit.isRunning)
                    return
                steady(ProbeItems.find(probe.tab.resultPanel, "resultCell_0_0"), "alarmsearch found state=" + vm.state
                       + " ids=" + probe.listedIds(vm) + " first=" + vm.getAlarmDataByRow(0, 257) + "|"
                       + vm.getAlarmDataByRow(0, 260) + "|" + vm.getAlarmDataByRow(0, 262) + " row")
            } else if (probe.step === 8) {
                var detail = probe.tab.detailPanel
                var dvm = detail.viewModel
                if (!detail.isOpened || detail.isRunning || probe.historyAnswers === 0 || dvm.historyDataModel.length === 0)
                    return
                var history = dvm.historyDataModel.map(function (h) {
                    return h.modifier + "|" + h.status + "|" + h.comment + (h.isLastHistory ? "|last" : "")
                })
                var comment = ProbeItems.find(detail.historyList, "historyComment")
                probe.report("alarmsearch detail id=" + dvm.focusAlarmID + " name=" + dvm.alarmName + " status="
                             + detail.statusBox.status + "," + detail.statusBox.visible + " history=" + history.join(";") + " listed="
                             + detail.historyList.count + " shown=" + (comment && comment.visible ? comment.text : "none")
                             + " acknowledge=" + detail.acknowledgment.visible)
                probe.step = 9
                stop()
            }
        }
    }
}
