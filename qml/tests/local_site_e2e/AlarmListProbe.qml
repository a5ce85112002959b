import QtQuick 2.15
import QtQuick.Window 2.15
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

    function find(name) { return ProbeItems.find(probe.Window.contentItem, name) }
    function findTab(item) {
        if (!item)
            return null
        if (String(item.objectName).indexOf("alarmSearchView") === 0 && item.visible && item.viewModel !== undefined)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = findTab(item.children[i])
            if (found)
                return found
        }
        return null
    }
    function windowPoint(item) {
        var p = item.mapToItem(null, item.width / 2, item.height / 2)
        return Math.round(p.x) + "," + Math.round(p.y)
    }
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
        property string lastEntry: ""
        property string lastRow: ""
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("alarm stuck step=" + probe.step)
                return
            }
            if (probe.step === 0) {
                var group = probe.find("toolbarGroup_alarm_button")
                if (!group || !group.visible || group.width === 0)
                    return
                probe.report("alarm group at=" + probe.windowPoint(group))
                probe.step = 1
            } else if (probe.step === 1) {
                var entry = probe.find("groupItem_Alarm list")
                if (!entry || !entry.visible || entry.width === 0)
                    return
                var at = probe.windowPoint(entry)
                if (at !== lastEntry) {
                    lastEntry = at
                    return
                }
                probe.report("alarm entry at=" + at)
                probe.step = 2
            } else if (probe.step === 2) {
                var tab = probe.findTab(probe.Window.contentItem)
                if (!tab || tab.viewModel.alarmModelCount < 2)
                    return
                // the second alarm's name cell (the bell column comes first in the live list)
                var row = ProbeItems.find(tab.resultPanel, "resultCell_1_1")
                if (!row || !row.visible || row.width === 0)
                    return
                // once the group's list has closed and the row stays where it is
                var groupButton = probe.find("toolbarGroup_alarm")
                if (groupButton && groupButton.selectionList && groupButton.selectionList.opened)
                    return
                var rowAt = probe.windowPoint(row)
                if (rowAt !== lastRow) {
                    lastRow = rowAt
                    return
                }
                probe.tab = tab
                probe.report("alarm listed state=" + tab.viewModel.state + " ids=" + probe.listedIds(tab.viewModel)
                             + " row at=" + rowAt)
                probe.step = 3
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
