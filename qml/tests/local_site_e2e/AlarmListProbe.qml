import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The alarm list tab of the program over the site's alarms. The probe reports where the toolbar's
// alarm group is and then its "Alarm list" entry, for the test's clicks; once the tab lists the
// site's unhandled alarms, their ids and where the second row is; once the test's click selected
// that alarm, the selection; after the test's Ctrl+F, the list the server answered with and the
// alarms the status change answered for.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property var answered: null
    // 0 finding the group, 1 the entry, 2 the listed tab, 3 the selection, 4 the answer, 5 done
    property int step: 0

    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function listedIds(vm) {
        var ids = []
        for (var r = 0; r < vm.rowCount(); ++r)
            ids.push(vm.alarmIdOf(r))
        return ids.join(",")
    }

    Connections {
        target: AlarmSearchPlugin
        function onUpdateAlarmFinished(relayPath, results) {
            probe.answered = (results || []).map(function (e) { return e.alarmId + ":" + e.status }).join(",")
        }
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        property int left: 600
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("alarm stuck step=" + probe.step)
                return
            }
            if (probe.step === 0) {
                var group = ProbeItems.findInWindow(probe, "toolbarGroup_alarm_button")
                if (ProbeItems.reportSteady(probe, "alarm group", group))
                    probe.step = 1
            } else if (probe.step === 1) {
                var entry = ProbeItems.findInWindow(probe, "groupItem_Alarm list")
                if (ProbeItems.reportSteady(probe, "alarm entry", entry))
                    probe.step = 2
            } else if (probe.step === 2) {
                var tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "alarmSearchView",
                                              function (v) { return v.viewModel !== undefined })
                if (!tab || tab.viewModel.alarmModelCount < 2)
                    return
                // the second alarm's name cell (the bell column comes first in the live list), once the
                // group's list has closed
                var row = ProbeItems.find(tab.resultPanel, "resultCell_1_1")
                var groupButton = ProbeItems.findInWindow(probe, "toolbarGroup_alarm")
                if (groupButton && groupButton.selectionList && groupButton.selectionList.opened)
                    return
                if (ProbeItems.reportSteady(probe, "alarm listed state=" + tab.viewModel.state + " ids="
                                            + probe.listedIds(tab.viewModel) + " row", row)) {
                    probe.tab = tab
                    probe.step = 3
                }
            } else if (probe.step === 3) {
                var vm = probe.tab.viewModel
                if (vm.selectedAlarmId.length === 0)
                    return
                probe.report("alarm selected ids=" + vm.selectedAlarmId.join(","))
                probe.step = 4
            } else if (probe.step === 4) {
                if (probe.answered === null)
                    return
                probe.report("alarm updated answered=" + probe.answered + " ids=" + probe.listedIds(probe.tab.viewModel)
                             + " selected=" + probe.tab.viewModel.selectedAlarmId.join(","))
                probe.step = 5
                stop()
            }
        }
    }
}
