import QtQuick 2.15
import "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView/ResultPanel"
import "ProbeItems.js" as ProbeItems

// A live alarm of the site in the program, driven by the test's pointer and keys: the probe only
// reports where things are and what they show. It reports the toolbar's alarm group and its "Alarm
// list" entry (the test clicks each); once the site has raised an alarm of its schedule, the alarm
// card and the tab's live list with the new alarm (its row clicked); once it is selected, the
// selection (the test mutes it: Ctrl+M, minutes, Return); then the list once the muted alarm has
// left it (muting marks it a false alarm), and last whether the next alarm the site raises sounds.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property string alarmId: ""
    // 0 the group, 1 the entry, 2 the raised alarm's row, 3 the selection, 4 muted, 5 the next alarm,
    // 6 done
    property int step: 0
    property string lastPoint: ""

    function ids(vm) {
        var out = []
        for (var r = 0; r < vm.rowCount(); ++r)
            out.push(vm.alarmIdOf(r))
        return out
    }
    // the row of the first alarm the site raised while it runs (ids "AL_L<n>"), -1 for none
    function raisedRow(vm) {
        var list = ids(vm)
        for (var r = 0; r < list.length; ++r)
            if (list[r].indexOf("AL_L") === 0)
                return r
        return -1
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 90 s
        property int left: 450
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("livealarm stuck step=" + probe.step
                             + " ids=" + (probe.tab ? probe.ids(probe.tab.viewModel).join(",") : ""))
                return
            }
            var next = function () { probe.step += 1; left = 450 }
            if (probe.step === 0) {
                if (ProbeItems.reportSteady(probe, "livealarm group", ProbeItems.findInWindow(probe, "toolbarGroup_alarm_button")))
                    next()
            } else if (probe.step === 1) {
                if (ProbeItems.reportSteady(probe, "livealarm entry", ProbeItems.findInWindow(probe, "groupItem_Alarm list")))
                    next()
            } else if (probe.step === 2) {
                var tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "alarmSearchView",
                                              function (v) { return v.viewModel !== undefined })
                var card = ProbeItems.findInWindow(probe, "alarmNotificationPanel")
                var groupButton = ProbeItems.findInWindow(probe, "toolbarGroup_alarm")
                if (!tab || !card || (groupButton && groupButton.selectionList && groupButton.selectionList.opened))
                    return
                var vm = tab.viewModel
                var r = probe.raisedRow(vm)
                if (r < 0 || !ProbeItems.shown(card) || card.alarmName === "")
                    return
                if (ProbeItems.reportSteady(probe, "livealarm listed name=" + vm.getAlarmDataByRow(r, ResultModelRole.name)
                                            + " sounding=" + vm.showSoundingIconForThumbnailView(r)
                                            + " card=" + card.alarmName + " row",
                                            ProbeItems.find(tab.resultPanel, "resultCell_" + r + "_1"))) {
                    probe.tab = tab
                    probe.alarmId = vm.alarmIdOf(r)
                    next()
                }
            } else if (probe.step === 3) {
                var selected = probe.tab.viewModel.selectedAlarmId
                if (selected.length !== 1 || selected[0] !== probe.alarmId)
                    return
                probe.report("livealarm selected ids=" + selected.join(","))
                next()
            } else if (probe.step === 4) {
                if (probe.ids(probe.tab.viewModel).indexOf(probe.alarmId) >= 0)
                    return
                probe.report("livealarm muted gone=" + probe.alarmId + " ids=" + probe.ids(probe.tab.viewModel).join(","))
                next()
            } else if (probe.step === 5) {
                // the next alarm of the muted timecard comes in silent
                var model = probe.tab.viewModel
                var list = probe.ids(model)
                var muted = Number(probe.alarmId.slice(4))
                for (var n = 0; n < list.length; ++n) {
                    if (list[n].indexOf("AL_L") === 0 && Number(list[n].slice(4)) > muted) {
                        probe.report("livealarm next " + list[n] + " sounding=" + model.showSoundingIconForThumbnailView(n))
                        next()
                        stop()
                        return
                    }
                }
            }
        }
    }
}
