import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The alarm tab's video export in the program, driven by the test's pointer: the probe only reports
// where things are and what they show. It reports the toolbar's alarm group and its "Alarm list"
// entry (the test clicks each); once the site has raised its alarm, the alarm card's close button
// (the card lies over the title bar's export button); once the card is gone, the live list's row of
// the alarm; once it is selected, the title bar's export button, then the menu's "Export selected
// alarm videos" entry; last the alarm task's row once it finished or failed, with the export state
// the title bar shows.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    readonly property var tasks: ExportMediaPlugin.getAlarmTaskModel()
    property var tab: null
    property string alarmId: ""
    // 0 the group, 1 the entry, 2 the card's close button, 3 the raised alarm's row, 4 the selection
    // and the export button, 5 the menu's entry, 6 the task, 7 done
    property int step: 0
    property string lastPoint: ""

    // the row of the first alarm the site raised while it runs (ids "AL_L<n>"), -1 for none
    function raisedRow(vm) {
        for (var r = 0; r < vm.rowCount(); ++r)
            if (String(vm.alarmIdOf(r)).indexOf("AL_L") === 0)
                return r
        return -1
    }
    function cardShown() {
        return ProbeItems.shown(ProbeItems.findInWindow(probe, "alarmNotificationPanel"))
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
                probe.report("alarmexport stuck step=" + probe.step + " tasks=" + (probe.tasks ? probe.tasks.count : -1))
                return
            }
            var next = function () { probe.step += 1; left = 450 }
            if (probe.step === 0) {
                if (ProbeItems.reportSteady(probe, "alarmexport group", ProbeItems.findInWindow(probe, "toolbarGroup_alarm_button")))
                    next()
            } else if (probe.step === 1) {
                if (ProbeItems.reportSteady(probe, "alarmexport entry", ProbeItems.findInWindow(probe, "groupItem_Alarm list")))
                    next()
            } else if (probe.step === 2) {
                var tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "alarmSearchView",
                                              function (v) { return v.viewModel !== undefined })
                var card = ProbeItems.findInWindow(probe, "alarmNotificationPanel")
                var groupButton = ProbeItems.findInWindow(probe, "toolbarGroup_alarm")
                if (!tab || !card || !ProbeItems.shown(card) || card.alarmName === ""
                        || (groupButton && groupButton.selectionList && groupButton.selectionList.opened))
                    return
                if (probe.raisedRow(tab.viewModel) < 0)
                    return
                if (ProbeItems.reportSteady(probe, "alarmexport card close", ProbeItems.find(card, "btnAlarmNotifyClose"))) {
                    probe.tab = tab
                    next()
                }
            } else if (probe.step === 3) {
                if (probe.cardShown())
                    return
                var r = probe.raisedRow(probe.tab.viewModel)
                if (ProbeItems.reportSteady(probe, "alarmexport row", ProbeItems.find(probe.tab.resultPanel, "resultCell_" + r + "_1"))) {
                    probe.alarmId = probe.tab.viewModel.alarmIdOf(r)
                    next()
                }
            } else if (probe.step === 4) {
                var selected = probe.tab.viewModel.selectedAlarmId
                var button = ProbeItems.find(probe.tab, "alarmExportButton")
                if (selected.length !== 1 || selected[0] !== probe.alarmId || !button || !button.enabled || probe.cardShown())
                    return
                if (ProbeItems.reportSteady(probe, "alarmexport button selected=" + selected.join(","), button))
                    next()
            } else if (probe.step === 5) {
                var entry = ProbeItems.find(probe.tab, "exportVideosEntry")
                if (!entry || !ProbeItems.shown(entry))
                    return
                if (ProbeItems.reportSteady(probe, "alarmexport videos", entry))
                    next()
            } else if (probe.step === 6) {
                var row = probe.tasks && probe.tasks.count > 0 ? probe.tasks.get(0) : null
                if (!row || (row.statusRole !== 2 && row.statusRole !== 3))
                    return
                var exporter = ProbeItems.find(probe.tab, "alarmExportButtonWithMenu")
                probe.report("alarmexport task status=" + row.statusRole + " err=" + row.errTypeRole + " progress="
                             + row.progressRole + " overall=" + ExportMediaPlugin.alarmTaskProgress + "/"
                             + ExportMediaPlugin.alarmTaskStatus + " path=" + row.exportPathRole + " name="
                             + row.baseNameRole + " tasks=" + probe.tasks.count + " outcome="
                             + (exporter ? exporter.model.outcome : "?"))
                next()
                stop()
            }
        }
    }
}
