import QtQuick 2.15
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView"
import "ProbeItems.js" as ProbeItems

// The security event search of the program against the site. The probe reports where the toolbar's
// applications group is, then its "Event search" entry, then the tab's flavour box and its security
// entry, for the test's clicks; once the security flavour shows, the devices its tree checks and
// where the search button is; once the test's click searched, what the table lists and where the
// picture button is; after the test's click there, what the trend chart draws and where the
// brute-force line's highest point is, and whether the tab shows a timeline or a detail panel.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // 0 the group, 1 the entry, 2 the flavour box, 3 its entry, 4 the tree, 5 the results, 6 the chart, 7 done
    property int step: 0

    // what the last turn saw of the point to click next
    property string lastPoint: ""

    Timer {
        id: watching
        running: true
        interval: 200
        repeat: true
        property int left: 900
        onTriggered: {
            var view = probe.tab ? probe.tab.flavourView : null
            if (--left <= 0) {
                stop()
                probe.report("security stuck step=" + probe.step + " view=" + (view ? view.objectName : "none")
                             + (view && view.viewModel ? " state=" + view.viewModel.state + " devices="
                                + view.viewModel.stationIdList.length : ""))
                return
            }
            if (probe.step === 0) {
                var group = ProbeItems.findInWindow(probe, "toolbarGroup_applications_button")
                if (ProbeItems.reportSteady(probe, "security group", group))
                    probe.step = 1
            } else if (probe.step === 1) {
                var groupButton = ProbeItems.findInWindow(probe, "toolbarGroup_applications")
                var list = groupButton ? groupButton.selectionList : null
                var entry = ProbeItems.findInWindow(probe, "groupItem_Event search")
                if (list && list.opened && ProbeItems.reportSteady(probe, "security entry", entry))
                    probe.step = 2
            } else if (probe.step === 2) {
                var tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "eventSearchView",
                                              function (v) { return v.viewModel !== undefined })
                var box = tab ? ProbeItems.find(tab, "eventSearchTypeBox") : null
                if (box && tab.flavourView && ProbeItems.reportSteady(probe, "security flavours", box)) {
                    probe.tab = tab
                    probe.step = 3
                }
            } else if (probe.step === 3) {
                var typeBox = ProbeItems.find(probe.tab, "eventSearchTypeBox")
                var row = typeBox.opened ? typeBox.dropList.listInfo.itemAtIndex(2) : null
                if (row && ProbeItems.reportSteady(probe, "security flavour entry", row))
                    probe.step = 4
            } else if (probe.step === 4) {
                if (!view || probe.tab.viewModel.searchType !== EventSearchType.trendMicro || !view.viewModel
                        || view.viewModel.stationIdList.length === 0 || view.height === 0)
                    return
                var button = view.criteriaPanel.searchButton
                if (!button.enabled)
                    return
                var checked = view.viewModel.stationIdList.slice().sort()
                if (ProbeItems.reportSteady(probe, "security tree view=" + view.objectName + " checked=" + checked.join(";")
                                            + " search", button))
                    probe.step = 5
            } else if (probe.step === 5) {
                var vm = view.viewModel
                var table = view.resultPanel.table
                if (vm.state !== "done")
                    return
                var model = vm.eventModel.sourceModel
                var rows = []
                for (var i = 0; i < model.rowCount(); ++i) {
                    var idx = model.index(i, 0)
                    rows.push(model.data(idx, ModelRoles.deviceID) + ":" + view.resultLogic.getDisplayText("eventType", model.data(idx, ModelRoles.eventType))
                              + ":" + model.data(idx, ModelRoles.ruleId))
                }
                if (rows.length > 0 && !table.visible)
                    return
                var chartButton = view.titlePanel.chartButton
                if (ProbeItems.reportSteady(probe, "security found results=" + vm.searchResults + " columns=" + table.columnCount
                                            + " rows=" + rows.join(";") + " chart", chartButton))
                    probe.step = 6
            } else if (probe.step === 6) {
                var results = view.resultPanel
                var chart = results.lineChart
                if (!chart.visible || chart.drawn === null)
                    return
                var series = chart.chart.viewModel.lineSeriesList
                var brute = chart.series["Brute force attack"]
                if (!brute)
                    return
                var top = 0
                for (var k = 1; k < brute.data.length; ++k)
                    if (brute.data[k][1] > brute.data[top][1])
                        top = k
                var q = chart.chart.mapToPosition(brute.data[top])
                var totals = series.map(function (s) { return s.name + "=" + chart.drawn.totals[s.name] })
                if (ProbeItems.reportSteady(probe, "security chart series=" + totals.join(";") + " height=" + chart.height
                                            + " tableBelow=" + (results.table.parent.y >= chart.y + chart.height)
                                            + " timeline=" + (!!probe.tab.timelinePanel && probe.tab.timelinePanel.visible)
                                            + " detail=" + (view.detailPanel !== undefined) + " point", chart.chart, q.x, q.y)) {
                    probe.step = 7
                    stop()
                }
            }
        }
    }
}
