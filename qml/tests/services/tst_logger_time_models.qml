import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/js/Logger.js" as Logger
import "qrc:/Kesl2/js/SrvDateCtrl.js" as SrvDateCtrl
import "qrc:/Kesl2/js/StdModelUtility.js" as StdModelUtility
import "qrc:/Kesl2/js/NonSingletonCommon.js" as NonSingletonCommon

// The log script, server time through a zone clock, and searches over the fixture topology.
TestCase {
    id: tc
    name: "LoggerTimeModels"

    function cleanup() {
        benchControl.setContextProperty("uifEnv", true)
        framework.clearRecords()
        benchControl.clearConsole()
    }

    function test_logger_levels_data() {
        return [
            { tag: "fatal", fn: "fatal", level: 1, printed: "[Fatal][M] x" },
            { tag: "error", fn: "error", level: 2, printed: "[Error][M] x" },
            { tag: "info", fn: "info", level: 3, printed: "" },
            { tag: "debug", fn: "debug", level: 4, printed: "" },
            { tag: "trace", fn: "trace", level: 5, printed: "" },
        ]
    }
    function test_logger_levels(d) {
        framework.clearRecords()
        benchControl.clearConsole()
        Logger[d.fn]("x", "M")
        var logs = framework.logs
        compare(logs.length, 1)
        compare(logs[0], { level: d.level, text: "x", category: "UI", module: "M" })
        var printed = benchControl.consoleMessages()
        compare(printed, d.printed === "" ? [] : [d.printed])
    }

    function test_logger_default_module_and_outside_host() {
        Logger.error("y")
        compare(framework.logs[0].module, "QML")
        framework.clearRecords()
        benchControl.clearConsole()
        benchControl.removeContextProperty("uifEnv")
        Logger.error("z", "M")
        Logger.info("z", "M")
        compare(framework.logs.length, 0)
        compare(benchControl.consoleMessages(), [])
        compare("camera".capitalize(), "Camera")
        compare("".capitalize(), "")
    }

    function test_server_time_data() {
        return [
            { tag: "Perth", zone: "Australia/Perth", utc: Date.UTC(2026, 0, 1, 0, 0, 0), text: "20260101_080000",
              offset: 28800, local: [2026, 1, 1, 8, 0, 0] },
            { tag: "New York winter", zone: "America/New_York", utc: Date.UTC(2026, 0, 15, 17, 0, 0),
              text: "20260115_120000", offset: -18000, local: [2026, 1, 15, 12, 0, 0] },
            { tag: "New York summer", zone: "America/New_York", utc: Date.UTC(2026, 6, 1, 16, 0, 0, 250),
              text: "20260701_120000", offset: -14400, local: [2026, 7, 1, 12, 0, 0, 250] },
        ]
    }
    function test_server_time(d) {
        verify(zoneClock.use(d.zone))
        compare(SrvDateCtrl.getFormattedStr(d.utc, "yyyyMMdd_hhmmss"), d.text)
        compare(SrvDateCtrl.getUtcOffsetSec(d.utc), d.offset)
        var l = d.local
        compare(SrvDateCtrl.getUtcTimestamp(l[0], l[1], l[2], l[3], l[4], l[5], l[6]), d.utc)
        compare(ServerInfoPlugin.callsOf("getTimestamp").pop().args.length, 7)
    }

    function test_server_time_gap_and_missing_plugin() {
        verify(zoneClock.use("America/New_York"))
        // 02:30 on the day clocks go forward does not exist in New York.
        compare(SrvDateCtrl.getUtcTimestamp(2026, 3, 8, 2, 30, 0), undefined)
        compare(SrvDateCtrl.getUtcTimestamp(2026, 3, 8, 3, 30, 0), Date.UTC(2026, 2, 8, 7, 30, 0))
        compare(SrvDateCtrl.getUtcTimestampByDate(new Date(2026, 2, 8, 2, 30, 0)), undefined)
        compare(SrvDateCtrl.getUtcTimestampByDate(new Date(2026, 0, 15, 12, 0, 0)), Date.UTC(2026, 0, 15, 17, 0, 0))
        verify(!zoneClock.use("Nowhere/Atlantis"))
        var fake = benchControl.contextProperty("ServerInfoPlugin")
        benchControl.removeContextProperty("ServerInfoPlugin")
        compare(SrvDateCtrl.getUtcOffsetSec(0), undefined)
        compare(SrvDateCtrl.getUtcTimestamp(2026, 1, 1, 0, 0, 0), undefined)
        benchControl.setContextProperty("ServerInfoPlugin", fake)
    }

    function test_model_searches() {
        var models = benchControl.loadTopology("topology")
        var tree = modelFixture.hierarchical(models.standardTopology)
        var hit = StdModelUtility.findIndex(tree, undefined, 257, "S_2/S_3/C_1")
        verify(hit !== undefined)
        compare(tree.data(hit.parent, 257), "S_2/S_3")
        compare(StdModelUtility.findIndex(tree, undefined, 257, "s_2/s_3/c_1"), undefined)
        compare(StdModelUtility.findIndex(null, undefined, 257, "x"), undefined)
        compare(StdModelUtility.getDataList(tree, 257), [""])

        var s2 = StdModelUtility.findIndex(tree, undefined, 257, "S_2")
        compare(StdModelUtility.retrieveModelData(tree, 257, s2),
                ["S_2/C_1", "S_2/C_2", "S_2/S_3/C_1", "S_2/S_3/C_2", "S_2/S_3"])
        var all = StdModelUtility.retrieveModelData(tree, 257)
        compare(all[all.length - 1], "")
        verify(all.indexOf("S_2/S_3/C_2") < all.indexOf("S_2/S_3"))
        verify(all.indexOf("S_2/S_3") < all.indexOf("S_2"))
    }

    function test_the_fakes_hand_out_the_fixture_models() {
        var models = benchControl.loadTopology("topology")
        compare(TopologyMgtPlugin.getCameraModel(), models.camera)
        compare(TopologyMgtPlugin.getStandardTopologyModel(), models.standardTopology)
        compare(TopologyMgtPlugin.getFailoverTopologyModel(tc), models.failoverTopology)
        compare(PeopleCountingPlugin.getAreaModel(), models.area)
        compare(TopologyMgtPlugin.getCameraModel().count, 24)
        compare(models.area.get(1).nameRole, "Exit")
        compare(Object.keys(benchControl.loadTopology("no_such_topology")).length, 0)
        compare(Object.keys(benchControl.loadTopology("../topology")).length, 0)
    }

    Component {
        id: nodeComponent
        Item {
            property var names: []
            property var types: []
            property alias reptChildren: rept
            Repeater {
                id: rept
                model: names.length
                Loader {
                    sourceComponent: Item {
                        property var dataMap: ({ nodeTypeRole: types[index] })
                        property Text nodeNameInfo: Text { text: names[index] }
                    }
                }
            }
        }
    }

    function test_tree_node_sorted_data() {
        return [
            { tag: "cameras sorted", cam: true, names: ["a", "b", "c"], types: [0, 2, 0], ok: true },
            { tag: "cameras unsorted", cam: true, names: ["b", "a"], types: [0, 0], ok: false },
            { tag: "stations ignore cameras", cam: false, names: ["z", "a", "b"], types: [0, 1, 1], ok: true },
            { tag: "stations unsorted", cam: false, names: ["b", "x", "a"], types: [1, 0, 1], ok: false },
        ]
    }
    function test_tree_node_sorted(d) {
        var node = createTemporaryObject(nodeComponent, tc, { names: d.names, types: d.types })
        compare(node.reptChildren.count, d.names.length)
        compare(NonSingletonCommon.checkIfTreeNodeSorted(d.cam, node), d.ok)
    }
}
