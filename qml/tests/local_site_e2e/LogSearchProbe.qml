import QtQuick 2.15
import QtQuick.Window 2.15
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

    function find(name) { return ProbeItems.find(probe.Window.contentItem, name) }
    function findTab(item) {
        if (!item)
            return null
        if (String(item.objectName).indexOf("logSearchView") === 0 && item.visible && item.criteriaPanel !== undefined)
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
    property string lastPoint: ""
    // a point is reported once it held still over a tick and lies inside the window: a panel whose
    // slide has not begun yet holds still too, off the window's edge
    function reportSteady(line, point) {
        var xy = point.split(",")
        var inside = Number(xy[0]) >= 0 && Number(xy[1]) >= 0 && Number(xy[0]) < probe.Window.width
                && Number(xy[1]) < probe.Window.height
        if (!inside || point !== lastPoint) {
            lastPoint = point
            return false
        }
        lastPoint = ""
        probe.report(line + " at=" + point)
        return true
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
                var t = probe.findTab(probe.Window.contentItem)
                probe.report("log stuck step=" + probe.step + " tab=" + !!t + (t ? " state=" + t.logTable.state + " ids="
                             + t.criteriaPanel.stationSelection.currentSelectedIDs.length + " can=" + t.criteriaPanel.canSearch : ""))
                return
            }
            if (probe.step === 0) {
                var group = probe.find("toolbarGroup_settings_button")
                if (group && group.visible && group.width > 0 && probe.reportSteady("log group", probe.windowPoint(group)))
                    probe.step = 1
            } else if (probe.step === 1) {
                var entry = probe.find("groupItem_Log search")
                if (entry && entry.visible && entry.width > 0 && probe.reportSteady("log entry", probe.windowPoint(entry)))
                    probe.step = 2
            } else if (probe.step === 2) {
                var tab = probe.findTab(probe.Window.contentItem)
                var all = tab ? ProbeItems.find(tab.criteriaPanel, "selectAllStations") : null
                // every station starts ticked: the first click clears them, the second ticks them again
                if (all && tab.criteriaPanel.isOpened && !tab.criteriaPanel.isRunning && all.visible && all.width > 0 && all.checked
                        && probe.reportSteady("log clear stations", probe.windowPoint(all))) {
                    probe.tab = tab
                    probe.step = 6
                }
            } else if (probe.step === 6) {
                var box = ProbeItems.find(probe.tab.criteriaPanel, "selectAllStations")
                if (!box.checked && probe.tab.criteriaPanel.stationSelection.currentSelectedIDs.length === 0
                        && probe.reportSteady("log stations", probe.windowPoint(box)))
                    probe.step = 3
            } else if (probe.step === 3) {
                probe.tab = probe.findTab(probe.Window.contentItem)
                if (!probe.tab)
                    return
                var panel = probe.tab.criteriaPanel
                var button = ProbeItems.find(panel, "logSearchButton")
                if (panel.stationSelection.currentSelectedIDs.length > 0 && button && button.enabled
                        && probe.reportSteady("log search stations=" + panel.stationSelection.currentSelectedIDs.length,
                                              probe.windowPoint(button)))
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
