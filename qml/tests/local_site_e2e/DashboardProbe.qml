import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The dashboard tab as the toolbar opens it over the local site, driven by the test's pointer: the
// probe only reports where things are and what they show. Once the tab shows the site's stations
// and the management server's errors and charts, it reports them with the management server's icon
// (the test rests the pointer there) and the error badge's colour point; then, with the icon's tip,
// Station 10's icon (the pointer rests there: the redundant server of the fail-over pair); with
// that tip, Station 2's icon (clicked); once that station's errors and charts show, Station 3's icon
// (clicked); last what shows for Station 3, whose monitor the site does not run.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var view: null
    // 0 the management server shown, 1 its tip, 2 Station 10's tip, 3 Station 2 shown, 4 Station 3
    // shown, 5 done
    property int step: 0
    property string lastPoint: ""

    function find(item, name) { return ProbeItems.find(item, name) }
    function station(id) { return find(probe.view, "station_" + id) }
    // Each station of the diagram in the diagram's order: its name, and in brackets what marks it
    // (disconnected, fail-over, the take-over ring, the error badge's number, selected).
    function stations() {
        return probe.view.viewModel.stationList.map(function (s) {
            var item = probe.station(s.stationID)
            if (!item)
                return "?"
            var marks = []
            if (String(find(item, "stationIcon").source).indexOf("disconnected") >= 0)
                marks.push("disconnected")
            if (find(item, "stationFailoverIcon").visible)
                marks.push("failover")
            if (find(item, "stationBusyRing").visible)
                marks.push("ring")
            if (find(item, "stationErrorBadge").visible)
                marks.push(find(item, "stationErrorNumber").text)
            if (find(item, "stationSelectionCircle").visible)
                marks.push("selected")
            return find(item, "stationName").text + (marks.length > 0 ? "[" + marks.join(",") + "]" : "")
        }).join(";")
    }
    // The error list's rows as shown, top down: name|device|time.
    function errorRows() {
        var list = find(probe.view, "errorList")
        var rows = []
        for (var i = 0; i < list.contentItem.children.length; ++i) {
            var r = list.contentItem.children[i]
            var name = find(r, "errorName")
            if (name && r.visible)
                rows.push({ y: r.y, text: name.text + "|" + find(r, "errorDevice").text + "|" + find(r, "errorTime").text })
        }
        rows.sort(function (a, b) { return a.y - b.y })
        return rows.map(function (r) { return r.text }).join(";")
    }
    // What the tab shows of the selected station: the error list's title and count, its rows, the
    // bar's counts and each chart's title, current value and warning mark (or the cover's text).
    function selectedShown() {
        var charts = []
        for (var i = 0; find(probe.view, "systemChart" + i); ++i) {
            var c = find(probe.view, "systemChart" + i)
            charts.push(find(c, "chartTitle").text + " " + find(c, "chartCurrent").text + (find(c, "chartWarning").visible ? "!" : ""))
        }
        var cover = find(probe.view, "systemCover")
        var count = find(probe.view, "errorCount")
        return "station=" + find(probe.view, "errorStationName").text + " errors=" + (count.visible ? count.text : "")
                + " rows=" + probe.errorRows() + " counts=" + find(probe.view, "systemStationCount").text + ","
                + find(probe.view, "systemCameraCount").text + " charts="
                + (cover.visible ? "covered:" + find(cover, "systemCoverText").text : charts.join(","))
    }

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 60 s
        property int left: 300
        property int settled: 0
        function next() {
            ++probe.step
            left = 300
            settled = 0
        }
        // the selected station answered: its errors listed, its charts refreshed
        function answered(id) {
            var vm = probe.view.viewModel
            return vm.selectedID === id && !vm.waitingConnect && find(probe.view, "errorList").count > 0 && ++settled >= 3
        }
        onTriggered: {
            if (--left <= 0) {
                stop()
                var vm = probe.view ? probe.view.viewModel : null
                probe.report("dashboard stuck step=" + probe.step + " view=" + !!probe.view
                             + (vm ? " selected=" + vm.selectedID + " waiting=" + vm.waitingConnect + " stations="
                                     + vm.stationList.length + " " + probe.selectedShown() : ""))
                return
            }
            if (!probe.view)
                probe.view = ProbeItems.findView(ProbeItems.windowRoot(probe), "dashboardView",
                                                 function (v) { return v.viewModel !== undefined })
            if (!probe.view)
                return
            if (probe.step === 0) {
                if (probe.view.viewModel.stationList.length === 0 || !answered(""))
                    return
                var root = probe.station("")
                var badge = find(root, "stationErrorBadge")
                if (ProbeItems.reportSteady(probe, "dashboard shown stations=" + probe.stations() + " "
                                            + probe.selectedShown() + " badge="
                                            + ProbeItems.screenPoint(badge, 4, badge.height / 2) + " root",
                                            find(root, "stationMouseArea")))
                    next()
            } else if (probe.step === 1) {
                var tip = find(probe.station(""), "stationTip")
                if (!tip.visible || tip.text === "")
                    return
                if (ProbeItems.reportSteady(probe, "dashboard tip=" + tip.text.replace(/\n/g, "/") + " station10",
                                            find(probe.station("S_10"), "stationMouseArea")))
                    next()
            } else if (probe.step === 2) {
                var tip10 = find(probe.station("S_10"), "stationTip")
                if (!tip10.visible || tip10.text === "")
                    return
                if (ProbeItems.reportSteady(probe, "dashboard tip10=" + tip10.text.replace(/\n/g, "/") + " station2",
                                            find(probe.station("S_2"), "stationMouseArea")))
                    next()
            } else if (probe.step === 3) {
                if (!answered("S_2"))
                    return
                if (ProbeItems.reportSteady(probe, "dashboard station2 stations=" + probe.stations() + " "
                                            + probe.selectedShown() + " station3",
                                            find(probe.station("S_2/S_3"), "stationMouseArea")))
                    next()
            } else if (probe.step === 4) {
                var vm3 = probe.view.viewModel
                if (vm3.selectedID !== "S_2/S_3" || vm3.waitingConnect || ++settled < 3)
                    return
                probe.report("dashboard station3 " + probe.selectedShown())
                next()
                stop()
            }
        }
    }
}
