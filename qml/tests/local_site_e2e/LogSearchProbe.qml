import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The log search of the program against the site. The probe reports where the toolbar's settings
// group is, then its "Log search" entry, then (once the tab's criteria panel slid in) the box that
// ticks every station, then the search button once a station is ticked, for the test's clicks;
// after the search, the amount found and the user and description cells the table shows.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // 0 the group, 1 the entry, 2 and 6 the stations, 3 the search button, 4 the results, 5 done
    property int step: 0

    // what the last turn saw of the point to click next
    property string lastPoint: ""
    function findTab() {
        return ProbeItems.findView(ProbeItems.windowRoot(probe), "logSearchView",
                                   function (v) { return v.criteriaPanel !== undefined })
    }
    function cellText(table, row, column) {
        var text = ProbeItems.find(ProbeItems.find(table, "resultCell_" + row + "_" + column), "resultCellText")
        return text ? String(text.text) : "?"
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        property int left: 900
        onTriggered: {
            if (--left <= 0) {
                stop()
                var t = probe.findTab()
                probe.report("log stuck step=" + probe.step + " tab=" + !!t + (t ? " state=" + t.logTable.state + " ids="
                             + t.criteriaPanel.stationSelection.currentSelectedIDs.length + " can=" + t.criteriaPanel.canSearch : ""))
                return
            }
            if (probe.step === 0) {
                var group = ProbeItems.findInWindow(probe, "toolbarGroup_settings_button")
                if (ProbeItems.reportSteady(probe, "log group", group))
                    probe.step = 1
            } else if (probe.step === 1) {
                var entry = ProbeItems.findInWindow(probe, "groupItem_Log search")
                if (ProbeItems.reportSteady(probe, "log entry", entry))
                    probe.step = 2
            } else if (probe.step === 2) {
                var tab = probe.findTab()
                var all = tab ? ProbeItems.find(tab.criteriaPanel, "selectAllStations") : null
                // every station starts ticked: the first click clears them, the second ticks them again
                if (all && tab.criteriaPanel.isOpened && all.checked
                        && ProbeItems.reportSteady(probe, "log clear stations", all)) {
                    probe.tab = tab
                    probe.step = 6
                }
            } else if (probe.step === 6) {
                var box = ProbeItems.find(probe.tab.criteriaPanel, "selectAllStations")
                if (!box.checked && probe.tab.criteriaPanel.stationSelection.currentSelectedIDs.length === 0
                        && ProbeItems.reportSteady(probe, "log stations", box))
                    probe.step = 3
            } else if (probe.step === 3) {
                probe.tab = probe.findTab()
                if (!probe.tab)
                    return
                var panel = probe.tab.criteriaPanel
                var button = ProbeItems.find(panel, "logSearchButton")
                if (panel.stationSelection.currentSelectedIDs.length > 0 && button && button.enabled
                        && ProbeItems.reportSteady(probe, "log search stations=" + panel.stationSelection.currentSelectedIDs.length,
                                                   button))
                    probe.step = 4
            } else if (probe.step === 4) {
                var logTable = probe.tab.logTable
                var table = logTable.table
                if (logTable.state !== "done" || !table || table.rowCount === 0)
                    return
                var roles = logTable.logic.roles()
                var user = roles.indexOf("User"), description = roles.indexOf("Description")
                var rows = []
                for (var r = 0; r < table.rowCount; ++r)
                    rows.push(probe.cellText(table, r, user) + "|" + probe.cellText(table, r, description))
                probe.report("log found amount=" + LogManagerPlugin.logAmount + " title=" + probe.tab.titlePanel.searchResults
                             + " rows=" + rows.join(";"))
                probe.step = 5
                stop()
            }
        }
    }
}
