import QtQuick 2.15
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView"
import "ProbeItems.js" as ProbeItems

// The general event search of the program against the site. The probe reports where the toolbar's
// applications group is and then its "Event search" entry, for the test's clicks; once the tab
// shows, the devices its tree lists and checks and where the search button is; once the test's
// click searched, what the table lists and where its first row is; after the test's double click
// there, what the detail panel shows.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // 0 finding the group, 1 the entry, 2 the tab and its tree, 3 the results, 4 the detail panel, 5 done
    property int step: 0

    // what the last turn saw of the point to click next
    property string lastPoint: ""

    function findTab() {
        return ProbeItems.findView(ProbeItems.windowRoot(probe), "eventSearchView",
                                   function (v) { return v.viewModel !== undefined })
    }
    // the ids of the rows without rows under them
    function leaves(model, parent, out) {
        for (var r = 0; r < model.rowCount(parent); ++r) {
            var idx = model.index(r, 0, parent)
            if (model.rowCount(idx) === 0)
                out.push(String(model.data(idx, 257)))
            else
                leaves(model, idx, out)
        }
        return out
    }

    Timer {
        id: watching
        running: true
        interval: 200
        repeat: true
        property int left: 900
        onTriggered: {
            if (--left <= 0) {
                stop()
                var g = ProbeItems.findInWindow(probe, "toolbarGroup_applications")
                var e = ProbeItems.findInWindow(probe, "groupItem_Event search")
                var t = probe.findTab()
                probe.report("flavour stuck step=" + probe.step + " opened=" + (g && g.selectionList ? g.selectionList.opened : "none")
                             + " entry=" + (e ? e.visible + "," + e.width : "none")
                             + " tab=" + (t ? (t.flavourView ? "view " + (t.flavourView.viewModel ? t.flavourView.viewModel.stationIdList.length + " " + t.flavourView.viewModel.state : "none") : "no view") : "none"))
                return
            }
            if (probe.step === 0) {
                var group = ProbeItems.findInWindow(probe, "toolbarGroup_applications_button")
                if (ProbeItems.reportSteady(probe, "flavour group", group))
                    probe.step = 1
            } else if (probe.step === 1) {
                var groupButton = ProbeItems.findInWindow(probe, "toolbarGroup_applications")
                var list = groupButton ? groupButton.selectionList : null
                var entry = ProbeItems.findInWindow(probe, "groupItem_Event search")
                if (list && list.opened && ProbeItems.reportSteady(probe, "flavour entry", entry))
                    probe.step = 2
            } else if (probe.step === 2) {
                var tab = probe.findTab()
                var view = tab ? tab.flavourView : null
                if (!view || !view.viewModel || !view.deviceModel || view.viewModel.stationIdList.length === 0)
                    return
                var button = view.criteriaPanel.searchButton
                if (!button.enabled || view.height === 0)
                    return
                // once the view is laid out and the button stays where it is
                var searchAt = ProbeItems.steadyPoint(probe, button)
                if (!searchAt)
                    return
                probe.tab = tab
                var ids = probe.leaves(view.deviceModel, view.deviceModel.index(-1, -1), []).sort()
                probe.report("flavour tree type=" + tab.viewModel.searchType + " devices=" + ids.join(";")
                             + " checked=" + view.viewModel.stationIdList.slice().sort().join(";"))
                probe.report("flavour search at=" + searchAt)
                probe.step = 3
            } else if (probe.step === 3) {
                var v = probe.tab.flavourView
                var vm = v.viewModel
                var table = v.resultPanel.table
                if (vm.state !== "done")
                    return
                var model = vm.eventModel
                var first = model.rowCount() > 0 ? model.index(0, 0) : null
                // with rows, once the table shows and its first row stays where it is
                var rowAt = first ? ProbeItems.steadyPoint(probe, table, 80, table.titleHeight + table.rowHeight / 2) : ""
                if (first && !rowAt)
                    return
                var devices = []
                for (var i = 0; i < model.rowCount(); ++i)
                    devices.push(String(model.data(model.index(i, 0), ModelRoles.deviceID)))
                probe.report("flavour found results=" + vm.searchResults + " pages=" + vm.totalPage + " devices="
                             + devices.filter(function (d, k) { return devices.indexOf(d) === k }).join(";")
                             + " type=" + (first ? model.data(first, ModelRoles.eventType) : "")
                             + " description=" + (first ? model.data(first, ModelRoles.description) : "")
                             + " state=" + v.resultPanel.statePanel.state)
                if (!first) {
                    stop()
                    return
                }
                probe.report("flavour row at=" + rowAt)
                probe.step = 4
            } else if (probe.step === 4) {
                var d = probe.tab.flavourView.detailPanel
                if (!d.isOpened || d.isRunning)
                    return
                probe.report("flavour detail opened row=" + probe.tab.flavourView.viewModel.selectedRow
                             + " device=" + d.viewModel.deviceID + " title=" + d.viewModel.title
                             + " description=" + d.viewModel.description)
                probe.step = 5
                stop()
            }
        }
    }
}
