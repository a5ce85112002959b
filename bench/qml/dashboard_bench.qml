import QtQuick 2.15
import QtQuick.Window 2.15
import QtCharts 2.3 as Charts
import "qrc:/Kesl2/Common/Topology"
import "qrc:/Kesl2/MainTab/TabContent/DashboardView"

// Both sides of the dashboard benchmark. The view model alone rebuilds the diagram
// (updateStationInfo) and selects; the dashboard tab in its window gets one resource refresh a step
// (60-point usage lists of its three rows, then systemResourceChanged), beside the floor: three
// Qt Charts ChartViews of the same size, each with a line and an area series set to the same values.
// The root is no item: windows declared inside an item wait for that item's window to show.
QtObject {
    id: root

    property QtObject viewModel: null
    property QtObject view: null
    property int step: 0
    readonly property var titles: ["CPU", "Memory", "Network"]

    property Component viewModelMaker: Component { DashboardViewModel {} }
    property Component viewMaker: Component { DashboardView {} }

    function usage(row, s) {
        var list = []
        for (var i = 0; i < 60; ++i)
            list.push(50 + 40 * Math.sin((s + i) / 7 + row))
        return list
    }
    function resourceRows(s) {
        return { kind: "systemResource", items: [0, 1, 2].map(function (r) {
            return { titleRole: titles[r], subtitleRole: "", typeRole: r, thresholdRole: 80, usageListRole: usage(r, s) }
        }) }
    }

    // A view model over the topology in place (the one the stand-ins hand out).
    function makeViewModel() {
        if (viewModel)
            viewModel.destroy()
        viewModel = viewModelMaker.createObject(null)
        return viewModel.stationList.length
    }
    function update() { viewModel.updateStationInfo(); return viewModel.stationList.length }
    // The whole topology the view model reads (every row of its filtered model, cameras too) as
    // plain records with `children`: the floor's input.
    function topologyJson() {
        var m = viewModel.filteredTopologyModel
        var dataRole = TopologyTreeRoles.dataRole
        function rows(parent) {
            var out = []
            var n = parent ? m.rowCount(parent) : m.rowCount()
            for (var i = 0; i < n; ++i) {
                var idx = parent ? m.index(i, 0, parent) : m.index(i, 0)
                var rec = m.data(idx, dataRole)
                var copy = {}
                for (var k in rec)
                    copy[k] = rec[k]
                copy.children = rows(idx)
                out.push(copy)
            }
            return out
        }
        return JSON.stringify(rows(null))
    }
    function select(id) { viewModel.select(id); return viewModel.selectedCameraCount }
    function lastStation() { return viewModel.stationList[viewModel.stationList.length - 1].stationID }

    // The tab in its window over the topology in place, and the floor's charts filled once.
    function showView() {
        if (view)
            view.destroy()
        benchMonitor.resources = benchFixture.build(resourceRows(0))
        view = viewMaker.createObject(dashboardWindow.contentItem, { width: 1600, height: 900 })
        step = 0
        stepDashboard()
        stepCharts()
        return view.viewModel.stationList.length
    }
    // The monitor's rows take their new usage lists in place (as a plug-in updates a row's value),
    // then the signal.
    function stepDashboard() {
        ++step
        for (var r = 0; r < 3; ++r)
            benchMonitor.resources.FindItem(r).setData("usageListRole", usage(r, step))
        var last = [0, 1, 2].map(function (r) { return usage(r, step)[59] })
        benchMonitor.systemResourceChanged(last[0], last[1], [last[2]])
    }
    function stepCharts() {
        var charts = [floor0, floor1, floor2]
        for (var r = 0; r < 3; ++r) {
            var values = usage(r, step)
            var line = charts[r].line, upper = charts[r].upper
            line.clear()
            upper.clear()
            for (var i = 0; i < 60; ++i) {
                line.append(i, values[i])
                upper.append(i, values[i])
            }
        }
    }

    property Window dashboardWindow: Window {
        width: 1600; height: 900
        visible: true
        color: "#141517"
    }
    property Component floorChart: Component {
        Charts.ChartView {
            property alias line: line
            property alias upper: upper
            width: 350; height: 210
            antialiasing: true
            backgroundColor: "transparent"
            legend.visible: false
            Charts.ValueAxis { id: ax; min: 0; max: 59; tickCount: 7; labelsVisible: false; lineVisible: false
                               gridLineColor: Qt.rgba(1, 1, 1, 0.07) }
            Charts.ValueAxis { id: ay; min: 0; max: 100; tickCount: 3; labelsVisible: false; lineVisible: false
                               gridLineColor: Qt.rgba(1, 1, 1, 0.07) }
            Charts.AreaSeries {
                axisX: ax; axisY: ay
                color: Qt.rgba(0.2, 0.59, 0.85, 0.1)
                borderWidth: 0
                upperSeries: Charts.LineSeries { id: upper }
            }
            Charts.LineSeries { id: line; axisX: ax; axisY: ay; color: "white"; width: 1.5 }
        }
    }
    property var floor0: null
    property var floor1: null
    property var floor2: null
    property Window chartsWindow: Window {
        width: 1600; height: 900
        visible: true
        color: "#141517"
        Component.onCompleted: {
            root.floor0 = root.floorChart.createObject(contentItem, { x: 12, y: 640 })
            root.floor1 = root.floorChart.createObject(contentItem, { x: 372, y: 640 })
            root.floor2 = root.floorChart.createObject(contentItem, { x: 732, y: 640 })
        }
    }
}
