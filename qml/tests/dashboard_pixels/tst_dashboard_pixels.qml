import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/MainTab/TabContent/DashboardView"
import "qrc:/Kesl2/Common/SystemMonitor"
import "qrc:/Kesl2/MainTab/TabContent/DashboardView/SystemView"
import "../common"
import "../dashboard"
import "../dashboard/DashboardFixture.js" as Fx
import "../common/Pixels.js" as Pixels

// The dashboard as drawn: six stations (a fail-over pair, a disconnected station, an error badge,
// the selection circle), the error list with its category panel open, three charts (one over its
// threshold) and the client indicator at 95 % CPU.
TestCase {
    id: tc
    name: "DashboardPixels"
    width: 1600
    height: 900
    visible: true
    when: windowShown

    Rectangle { anchors.fill: parent; color: "#2b3033" }
    Component { id: viewMaker; DashboardView {} }
    Component { id: monitorMaker; SystemMonitor {} }
    Component { id: errorModelMaker; SystemErrorModel {} }
    Component { id: chartMaker; SystemChart {} }
    QtObject { id: monitorSignals; signal systemResourceChanged() }
    FixtureMainPanel { id: panel }

    property var errors: null
    property var resources: null
    readonly property color overColour: Qt.rgba(0.94, 0.76, 0.05, 1)

    function cleanup() {
        SystemMonitorPlugin.returns = {}
        SystemMonitorPlugin.stationErrorList = []
        TopologyMgtPlugin.returns = {}
        panel.unload()
    }

    function test_dashboard_screen() {
        framework.set("host", "192.0.2.7")
        errors = modelFixture.build(Fx.errorDescription([
            [1, "CPU usage high", "Root Station", Date.UTC(2026, 0, 5, 10, 0, 0), ""],
            [2, "Camera disconnected", "Camera 3", Date.UTC(2026, 0, 5, 11, 30, 5), ""]]))
        resources = modelFixture.build(Fx.resourceDescription([
            ["CPU", SystemResourceType.cpu, 80, Fx.usage(40)],
            ["Memory", SystemResourceType.memory, 80, Fx.usage(90)],
            ["Network", SystemResourceType.network, 80, Fx.usage(20)]]))
        SystemMonitorPlugin.returns = {
            getSystemErrorSortFilterModel: function (owner) { return errorModelMaker.createObject(owner, { sourceModel: errors }) },
            getSystemResourceModel: resources
        }
        SystemMonitorPlugin.stationErrorList = [{ stationID: "S_2", errorNumber: 3 }]
        Fx.useTopology(benchControl, modelFixture, panel, TopologyMgtPlugin, [
            { id: "S_1", name: "Lobby", connected: false },
            { id: "S_2", name: "Yard" },
            { id: "S_2/S_3", name: "Gate" },
            { id: "S_4", name: "Backup", redundant: true, takesOver: "S_1" },
            { id: "S_5", name: "Annex" }])
        var monitor = createTemporaryObject(monitorMaker, tc, { x: 1450, y: 8 })
        var v = createTemporaryObject(viewMaker, tc, { y: 50, width: 1600, height: 850 })
        SystemMonitorPlugin.emitNow("clientResourceChanged", 95, 40)
        SystemMonitorPlugin.emitNow("systemResourceChanged", 40, 90, [20])
        mouseClick(findChild(v, "errorFilterButton"))
        verify(findChild(v, "errorCategoryPanel").visible)
        // the rings spin: grab once both show an arc of some length
        var rings = ["S_4", "S_1"].map(function (id) { return findChild(findChild(v, "station_" + id), "stationBusyRing") })
        rings.forEach(function (r) {
            tryVerify(function () {
                var arc = (r.endAngle - r.startAngle + 2 * Math.PI) % (2 * Math.PI)
                return arc > 0.5 && arc < 5.5
            }, 3000)
        })
        benchControl.waitForFrame(v)
        var img = grabImage(tc)
        img.save(benchControl.screenshotPath("dashboard"))

        // the pair's rings share the first colour of the list; the unpaired stations have none
        var pairColour = "#a66317"
        ;["S_4", "S_1"].forEach(function (id) {
            var ring = findChild(findChild(v, "station_" + id), "stationBusyRing")
            verify(Pixels.anyNear(img, tc, ring, 0, 0, ring.width, ring.height, pairColour, 24), "ring of " + id)
        })
        var plain = findChild(findChild(v, "station_S_5"), "stationBusyRing")
        verify(!Pixels.anyNear(img, tc, plain, 0, 0, plain.width, plain.height, pairColour, 24))
        // the error badge and the selection circle
        var badge = findChild(findChild(v, "station_S_2"), "stationErrorBadge")
        verify(Pixels.anyNear(img, tc, badge, 0, 0, badge.width, badge.height, "#e5484d", 12))
        var circle = findChild(findChild(v, "station_"), "stationSelectionCircle")
        verify(Pixels.anyNear(img, tc, circle, 0, 0, circle.width, 4, "#3498db", 16))
        // the over-threshold line in yellow, the other charts' lines without it
        for (var i = 0; i < 3; ++i) {
            var chart = findChild(findChild(v, "systemChart" + i), "resourceChart")
            compare(Pixels.anyNear(img, tc, chart, 20, 20, chart.width - 40, chart.height - 40, overColour, 20), i === 1,
                    "chart " + i)
        }
        // the category panel's three boxes and the client indicator's high CPU
        var boxes = findChild(v, "errorCategoryPanel")
        verify(Pixels.anyNear(img, tc, boxes, 0, 0, 40, boxes.height, "#2a2d31", 4))
        var cpu = findChild(findChild(monitor, "clientCpuUsage"), "usageValue")
        verify(Pixels.anyNear(img, tc, cpu, 0, 0, cpu.width, cpu.height, Preferences.settings.style.common.importantHintColor, 30))
        var mem = findChild(findChild(monitor, "clientMemoryUsage"), "usageValue")
        verify(!Pixels.anyNear(img, tc, mem, 0, 0, mem.width, mem.height, Preferences.settings.style.common.importantHintColor, 30))
    }

    // Six seconds of history, as a station reports them just after it started: the line ends at
    // "0s" and the area under it stops where the line starts, nothing filled to its left.
    function test_chart_history() {
        var c = createTemporaryObject(chartMaker, tc, { x: 40, y: 40, width: 520, viewModel: monitorSignals,
                                                        title: "CPU", usageList: [31, 35, 38, 36, 42, 47] })
        monitorSignals.systemResourceChanged()
        var chart = findChild(c, "resourceChart")
        benchControl.waitForFrame(c)
        var img = grabImage(tc)
        img.save(benchControl.screenshotPath("dashboard_chart_history"))
        function at(x, y) { var q = chart.mapToPosition([x, y]); return Pixels.pixelOf(img, tc, chart, q.x, q.y) }
        var empty = at(25, 5), filled = at(58.5, 5)
        verify(Pixels.near(empty, c.color, 3), "nothing filled left of the oldest value: " + Pixels.channels(empty))
        verify(!Pixels.near(filled, c.color, 6), "the area under the newest values: " + Pixels.channels(filled))
        // the newest value's line near the end, none at the start
        var line = chart.mapToPosition([58, 42])
        verify(Pixels.anyNear(img, tc, chart, line.x - 6, line.y - 6, 12, 12, "white", 60), "the line at its newest values")
        var start = chart.mapToPosition([0, 31])
        verify(!Pixels.anyNear(img, tc, chart, start.x, start.y - 6, 12, 12, "white", 60), "no line at 60s")
    }
}
