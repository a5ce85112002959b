import QtQuick 2.15
import QtTest 1.2
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "qrc:/Kesl2/MainTab/TabContent/DashboardView"
import "qrc:/Kesl2/Common/SystemMonitor"
import "../common"
import "DashboardFixture.js" as Fx

// The dashboard tab over fixture topologies and the monitor's fakes: the diagram's lists and
// colours, rebuilds, selection, the monitor's answers, centring, station items, the error list, the
// charts, the split and the client indicator.
TestCase {
    id: tc
    name: "Dashboard"
    width: 1400
    height: 800
    visible: true
    when: windowShown

    Component { id: viewMaker; DashboardView {} }
    Component { id: monitorMaker; SystemMonitor {} }
    Component { id: errorModelMaker; SystemErrorModel {} }
    Component { id: flickMaker; Flickable {} }
    Component { id: viewModelMaker; DashboardViewModel {} }
    // A tree model answering the item-model calls alone (no columns()), over the plug-in's filter.
    Component {
        id: plainModelMaker
        QtObject {
            property QtObject model: null
            function setFilter(rules) { model.setFilter(rules) }
            function rowCount(parent) { return parent === undefined ? model.rowCount() : model.rowCount(parent) }
            function index(row, column, parent) {
                return parent === undefined ? model.index(row, column) : model.index(row, column, parent)
            }
            function data(index, role) { return model.data(index, role) }
        }
    }
    FixtureMainPanel { id: panel }

    // Root, S_1 (disconnected, 2 cameras), S_2 (3 cameras) with S_2/S_3 below it (1 camera); S_4 takes
    // over S_1; S_2 has two errors.
    readonly property var six: [
        { id: "S_1", name: "Lobby", connected: false, cameras: 2 },
        { id: "S_2", name: "Yard", ip: "10.0.2.254", cameras: 3 },
        { id: "S_2/S_3", name: "Gate", cameras: 1 },
        { id: "S_4", name: "Backup", redundant: true, takesOver: "S_1" },
        { id: "S_5", name: "Annex" }
    ]
    property var errors: null
    property var resources: null

    function init() {
        framework.set("host", "192.0.2.7")
        errors = modelFixture.build(Fx.errorDescription([
            [1, "CPU usage high", "Yard", Date.UTC(2026, 0, 5, 10, 0, 0), "S_2"],
            [2, "Camera disconnected", "Camera S_2/C_1", Date.UTC(2026, 0, 5, 11, 30, 5), "S_2"],
            [1, "Memory usage high", "Root Station", Date.UTC(2026, 0, 6, 8, 0, 0), ""]
        ]))
        resources = modelFixture.build(Fx.resourceDescription([
            ["CPU", SystemResourceType.cpu, 80, Fx.usage(40)],
            ["Memory", SystemResourceType.memory, 80, Fx.usage(85)],
            ["Network", SystemResourceType.network, 80, Fx.usage(12.5)]
        ]))
        SystemMonitorPlugin.returns = {
            getSystemErrorSortFilterModel: function (owner) {
                return errorModelMaker.createObject(owner, { sourceModel: errors })
            },
            getSystemResourceModel: resources
        }
        SystemMonitorPlugin.stationErrorList = [{ stationID: "S_2", errorNumber: 2 }]
        SystemMonitorPlugin.clearCalls()
        TopologyMgtPlugin.clearCalls()
    }
    function cleanup() {
        SystemMonitorPlugin.returns = {}
        SystemMonitorPlugin.stationErrorList = []
        TopologyMgtPlugin.returns = {}
        panel.unload()
    }

    function makeView(stations, rootCameras) {
        Fx.useTopology(benchControl, modelFixture, panel, TopologyMgtPlugin, stations, rootCameras)
        var v = createTemporaryObject(viewMaker, tc, { width: 1400, height: 800 })
        verify(v)
        return v
    }
    function child(v, name) {
        var c = findChild(v, name)
        verify(c, name)
        return c
    }
    function ids(list) { return list.map(function (s) { return s.stationID }) }

    function test_singletons_data() {
        return [
            { tag: "SystemResourceType", s: SystemResourceType, v: { cpu: 0, memory: 1, network: 2 } },
            { tag: "SystemErrorCategoryType", s: SystemErrorCategoryType, v: { none: 0, server: 1, camera: 2, all: 3 } },
            { tag: "SystemErrorType", s: SystemErrorType, v: { cpu: 0, memory: 1, network: 2, cameraDisconnection: 3 } }
        ]
    }
    function test_singletons(d) {
        for (var k in d.v)
            compare(d.s[k], d.v[k], k)
    }

    function test_layout_of_a_root_with_two_stations() {
        var vm = makeView([{ id: "S_1", name: "A" }, { id: "S_2", name: "B", ip: "10.9.9.9", connected: false }]).viewModel
        compare(vm.stationList, [
            { ip: "192.0.2.7", stationID: "", stationName: "Root Station", x: 0, y: 0 },
            { ip: "10.0.0.1", stationID: "S_1", stationName: "A", x: -50, y: 100 },
            { ip: "10.9.9.9", stationID: "S_2", stationName: "B", x: 50, y: 100 }])
        compare(vm.stationLinkList, [{ p1: { x: 0, y: 0 }, p2: { x: -50, y: 100 } },
                                     { p1: { x: 0, y: 0 }, p2: { x: 50, y: 100 } }])
        compare(vm.disconnectedStationList, ["S_2"])
        compare(vm.layoutBounds, { minX: -50, minY: 0, maxX: 50, maxY: 100 })
    }

    function test_pre_order_and_links_of_a_deeper_tree() {
        var vm = makeView(six).viewModel
        compare(ids(vm.stationList), ["", "S_1", "S_2", "S_2/S_3", "S_4", "S_5"])
        compare(vm.stationLinkList.length, 5)
        var gate = vm.stationList[3], yard = vm.stationList[2]
        compare(gate.y, 200)
        compare(gate.x, yard.x)         // an only child sits under its parent
        compare(vm.getStationNameList(vm.findStationNode(vm.stationTree, "S_2")), ["S_2", "S_2/S_3"])
        compare(vm.countStationNode(vm.stationTree, 1), 6)
    }

    // A generated topology: 80 stations at random depths, some below group rows (kept by the
    // station filter for the station below them), cameras, disconnected and redundant stations, names
    // repeating, records without an address, one station listed twice. Returns the fixture
    // description and the diagram's tree as copied from the description itself.
    function generatedTopology() {
        var seed = 11
        function next(n) { seed = (seed * 1103515245 + 12345) % 2147483648; return Math.floor(seed / 65536) % n }
        var root = { idRole: "", nodeIDRole: "", nodeTypeRole: 1, nameRole: "Root Station", ipRole: "10.0.0.100",
                     connectedRole: true, kids: [] }
        var stations = [root]
        for (var i = 1; i <= 80; ++i) {
            var above = stations[next(stations.length)]
            var id = (above.idRole === "" ? "" : above.idRole + "/") + "S_" + i
            var rec = { idRole: id, nodeIDRole: id, nodeTypeRole: 1, nameRole: "Station " + (i % 9),
                        connectedRole: i % 7 !== 0, kids: [] }
            if (i % 13 !== 0)
                rec.ipRole = "10.0." + i + ".254"
            if (i % 11 === 0)
                rec.redundantServerRole = true
            for (var c = 0; c < i % 3; ++c)
                rec.kids.push({ idRole: id + "/C_" + c, nodeIDRole: id + "/C_" + c, nodeTypeRole: 0, nameRole: "Camera", kids: [] })
            if (i % 5 === 0) {
                var group = { idRole: id + "/G", nodeTypeRole: 4, nameRole: "Group", kids: [rec] }
                if (i % 10 === 0)
                    group = { idRole: id + "/GG", nodeTypeRole: 4, nameRole: "Outer", kids: [group] }
                above.kids.push(group)
            } else {
                above.kids.push(rec)
            }
            stations.push(rec)
        }
        stations[80].kids.push({ idRole: "S_1", nodeIDRole: "S_1", nodeTypeRole: 1, nameRole: "Twice", kids: [] })
        function described(r) {
            var out = {}
            for (var k in r)
                if (k !== "kids")
                    out[k] = r[k]
            if (r.kids.length > 0)
                out.children = { items: r.kids.map(described) }
            return out
        }
        function copied(r, into) {
            if (r.nodeTypeRole !== 1) {
                r.kids.forEach(function (k) { copied(k, into) })
                return
            }
            var node = { nodeIDRole: r.nodeIDRole, nodeTypeRole: 1, idRole: r.idRole, nameRole: r.nameRole,
                         ipRole: r.ipRole === undefined ? "" : r.ipRole, connectedRole: r.connectedRole !== false,
                         redundantServerRole: r.redundantServerRole === true, children: [] }
            into.push(node)
            r.kids.forEach(function (k) { copied(k, node.children) })
        }
        var tree = []
        copied(root, tree)
        return { description: { kind: "topology", items: [described(root)] }, tree: tree[0] }
    }

    // The diagram copies the same tree and lays out the same lists whether the filter hands its
    // rows over as columns or they are read a row at a time from a model with no columns().
    function test_a_generated_topology_read_either_way() {
        var g = generatedTopology()
        var std = modelFixture.build(g.description)
        panel.mdStdTopologyModel = modelFixture.hierarchical(std)
        benchControl.setContextProperty("kesl2MainPanel", panel)
        var made = {}
        ;[false, true].forEach(function (plain) {
            TopologyMgtPlugin.returns = {
                getStandardTopologyModel: std,
                getFilteredStandardTopologyModel: function (owner) {
                    var filter = modelFixture.idFilterModel(owner, std)
                    return plain ? plainModelMaker.createObject(owner, { model: filter }) : filter
                }
            }
            var vm = createTemporaryObject(viewModelMaker, tc)
            compare(typeof vm.filteredTopologyModel.columns === "function", !plain)
            compare(vm.stationTree, g.tree, plain ? "read a row at a time" : "columns")
            made[plain] = vm
        })
        var columns = made[false], rows = made[true]
        compare(columns.stationList.length, 82)
        compare(columns.stationList, rows.stationList)
        compare(columns.stationLinkList, rows.stationLinkList)
        compare(columns.layoutBounds, rows.layoutBounds)
        compare(columns.disconnectedStationList, rows.disconnectedStationList)
        compare(columns.disconnectedStationList.length, 11)
    }

    function test_disconnected_list_follows_the_signals() {
        var vm = makeView(six).viewModel
        compare(vm.disconnectedStationList, ["S_1"])
        TopologyMgtPlugin.emitNow("stationConnectionStatusChanged", "S_5", false)
        compare(vm.disconnectedStationList, ["S_1", "S_5"])
        verify(!vm.isConnectedByStationID("S_5"))
        TopologyMgtPlugin.emitNow("stationConnectionStatusChanged", "S_1", true)
        compare(vm.disconnectedStationList, ["S_5"])
    }

    // The main panel's models as the program holds them (list models) or as hierarchical views.
    function test_pair_colours_and_camera_count_data() {
        return [{ tag: "hierarchical views", lists: false }, { tag: "list models", lists: true }]
    }
    function test_pair_colours_and_camera_count(d) {
        Fx.useTopology(benchControl, modelFixture, panel, TopologyMgtPlugin, six, 4, d.lists)
        var vm = createTemporaryObject(viewMaker, tc, { width: 1400, height: 800 }).viewModel
        compare(vm.selectedCameraCount, 10)
        vm.select("S_2")
        compare(vm.selectedCameraCount, 4)
        vm.select("S_2/S_3")
        compare(vm.selectedCameraCount, 1)
        compare(vm.takenOverPairs, { "S_4": "S_1" })
        compare(vm.getProcessingColor("S_4"), "#a66317")
        compare(vm.getProcessingColor("S_1"), "#a66317")
        compare(vm.getProcessingColor("S_2"), "")
        verify(vm.isRedundantServer("S_4"))
        verify(!vm.isRedundantServer("S_1"))
    }

    function test_eleven_pairs_wrap_and_a_rebuild_restarts() {
        var stations = []
        for (var i = 0; i < 11; ++i) {
            stations.push({ id: "R_" + i, redundant: true, takesOver: "T_" + i })
            stations.push({ id: "T_" + i })
        }
        var vm = makeView(stations).viewModel
        var expected = ["#a66317", "#852eff", "#6d8763", "#09afff", "#d91fa4", "#9db9d4", "#00bb00", "#eeeeee",
                        "#ebd200", "#00a637", "#a66317"]
        for (i = 0; i < 11; ++i) {
            compare(vm.getProcessingColor("R_" + i), expected[i], "pair " + i)
            compare(vm.getProcessingColor("T_" + i), expected[i], "taken " + i)
        }
        vm.updateStationInfo()
        compare(vm.getProcessingColor("R_0"), "#a66317")
        compare(vm.getProcessingColor("R_10"), "#a66317")
    }

    function test_rebuilds_data() {
        return [
            { tag: "stationRemoved", signal: ["stationRemoved", "S_5"] },
            { tag: "stationConnectionStatusChanged", signal: ["stationConnectionStatusChanged", "S_5", true] },
            { tag: "deviceRemoved", signal: ["deviceRemoved"] },
            { tag: "failoverStatusChanged", signal: ["failoverStatusChanged", 1, "S_1", "S_4"] },
            { tag: "rows inserted", insert: true }
        ]
    }
    function test_rebuilds(d) {
        var std = Fx.useTopology(benchControl, modelFixture, panel, TopologyMgtPlugin, six)
        var v = createTemporaryObject(viewMaker, tc, { width: 1400, height: 800 })
        var vm = v.viewModel
        compare(vm.stationList.length, 6)         // built on creation
        if (d.insert) {
            // a station the model gains (under the root) is laid out at once
            var rootKids = std.FindItem(0).getData("childModelRole")
            verify(modelFixture.insertRecord(rootKids, "topology", { idRole: "S_9", nodeIDRole: "S_9", nodeTypeRole: 1,
                                                                      nameRole: "Late", connectedRole: true }))
            tryCompare(vm.stationList, "length", 7)
            compare(vm.stationList[6].stationID, "S_9")
            return
        }
        vm.stationList = []
        TopologyMgtPlugin.emitNow.apply(TopologyMgtPlugin, d.signal)
        compare(vm.stationList.length, 6)
    }

    function test_select() {
        var v = makeView(six, 4)
        var vm = v.viewModel
        // opening the tab selects the management server
        compare(vm.selectedID, "")
        compare(vm.focusStationName, "Root Station")
        compare(vm.selectedStationCount, 6)
        compare(vm.selectedCameraCount, 4 + 2 + 3 + 1)
        compare(SystemMonitorPlugin.callsOf("checkSupportSystemMonitor").map(function (c) { return c.args[0] }), [""])
        vm.select("S_2")
        compare(SystemMonitorPlugin.callsOf("checkSupportSystemMonitor").length, 2)
        compare(SystemMonitorPlugin.callsOf("checkSupportSystemMonitor")[1].args, ["S_2"])
        compare(SystemMonitorPlugin.focusStationResource, "S_2")
        verify(vm.waitingConnect)
        compare(vm.focusStationName, "Yard")
        compare(vm.selectedStationCount, 2)
        compare(vm.selectedCameraCount, 4)
        compare(vm.systemErrorModel.stationID, "S_2")
        // the same id again changes nothing
        vm.waitingConnect = false
        vm.select("S_2")
        compare(SystemMonitorPlugin.callsOf("checkSupportSystemMonitor").length, 2)
        verify(!vm.waitingConnect)
        // an id the diagram does not hold
        vm.select("S_77")
        compare(vm.focusStationName, "VMS station")
        compare(vm.selectedStationCount, 0)
        compare(vm.selectedCameraCount, 0)
    }

    function test_the_monitor_is_told_no_station_at_creation() {
        Fx.useTopology(benchControl, modelFixture, panel, TopologyMgtPlugin, six)
        SystemMonitorPlugin.focusStationResource = "x"
        var seen = []
        var watch = function () { seen.push(SystemMonitorPlugin.focusStationResource) }
        SystemMonitorPlugin.focusStationResourceChanged.connect(watch)
        createTemporaryObject(viewMaker, tc, { width: 1400, height: 800 })
        SystemMonitorPlugin.focusStationResourceChanged.disconnect(watch)
        compare(seen, ["-1", ""])
    }

    function test_selection_follows_the_topology_data() {
        return [
            { tag: "selected removed", selected: "S_2", signal: ["stationRemoved", "S_2"], after: "" },
            { tag: "one above removed", selected: "S_2/S_3", signal: ["stationRemoved", "S_2"], after: "" },
            { tag: "another removed", selected: "S_2", signal: ["stationRemoved", "S_5"], after: "S_2" },
            { tag: "a prefix of the id that is no ancestor", selected: "S_2", signal: ["stationRemoved", "S_"], after: "S_2" },
            { tag: "one above disconnects", selected: "S_2/S_3", signal: ["stationConnectionStatusChanged", "S_2", false], after: "" },
            { tag: "selected disconnects", selected: "S_2", signal: ["stationConnectionStatusChanged", "S_2", false],
              after: "S_2", cover: "Server disconnected" },
            { tag: "one below disconnects", selected: "S_2", signal: ["stationConnectionStatusChanged", "S_2/S_3", false],
              after: "S_2" }
        ]
    }
    function test_selection_follows_the_topology(d) {
        var v = makeView(six)
        var vm = v.viewModel
        vm.select(d.selected)
        TopologyMgtPlugin.emitNow.apply(TopologyMgtPlugin, d.signal)
        compare(vm.selectedID, d.after)
        var cover = child(v, "systemCover")
        if (d.cover) {
            verify(cover.visible)
            compare(child(v, "systemCoverText").text, d.cover)
            verify(!child(v, "systemBusy").visible)
        }
    }

    function test_monitor_answers() {
        var v = makeView(six)
        var vm = v.viewModel
        vm.select("S_2")
        verify(child(v, "systemBusy").visible)
        verify(child(v, "systemCover").visible)
        var forwarded = []
        var spy = function (cpu, memory, net) { forwarded.push([cpu, memory, net]) }
        vm.systemResourceChanged.connect(spy)
        SystemMonitorPlugin.emitNow("systemResourceChanged", 10, 20, [1, 2])
        vm.systemResourceChanged.disconnect(spy)
        compare(forwarded, [[10, 20, [1, 2]]])
        verify(!vm.waitingConnect)
        verify(!child(v, "systemCover").visible)
        // not supported: only the selected station's answer counts
        vm.select("S_5")
        SystemMonitorPlugin.emitNow("isSupportSystemMonitor", "S_2", false)
        verify(vm.waitingConnect)
        SystemMonitorPlugin.emitNow("isSupportSystemMonitor", "S_5", true)
        verify(vm.waitingConnect)
        SystemMonitorPlugin.emitNow("isSupportSystemMonitor", "S_5", false)
        verify(!vm.waitingConnect)
        verify(vm.showNotSupportSystemMonitor)
        compare(child(v, "systemCoverText").text, "Live status is not supported on this server")
        verify(!child(v, "systemBusy").visible)
        // a new selection clears the flag
        vm.select("S_2")
        verify(!vm.showNotSupportSystemMonitor)
    }

    function test_busy_only_while_waiting_on_a_connected_station() {
        var v = makeView(six)
        v.viewModel.select("S_1")          // disconnected
        verify(v.viewModel.waitingConnect)
        verify(!child(v, "systemBusy").visible)
        compare(child(v, "systemCoverText").text, "Server disconnected")
    }

    function test_centring_data() {
        return [
            { tag: "smaller content", cw: 400, ch: 200, margins: [600, 600, 400, 400], content: [-300, -200] },
            { tag: "wider content", cw: 1200, ch: 200, margins: [0, 0, 400, 400], content: [100, -200] },
            { tag: "empty topology", cw: 400, ch: 200, empty: true, margins: [0, 0, 0, 0], content: [0, 0] }
        ]
    }
    function test_centring(d) {
        var vm = makeView(d.empty ? [] : six).viewModel
        if (d.empty)
            vm.stationList = []
        var f = createTemporaryObject(flickMaker, tc, { width: 1000, height: 600, contentWidth: d.cw, contentHeight: d.ch })
        vm.horizontalize(f)
        compare([f.leftMargin, f.rightMargin, f.topMargin, f.bottomMargin], d.margins)
        compare([f.contentX, f.contentY], d.content)
    }

    function test_station_items() {
        var v = makeView(six)
        var vm = v.viewModel
        var items = {}
        ;["", "S_1", "S_2", "S_4", "S_5"].forEach(function (id) { items[id] = child(v, "station_" + id) })
        compare(String(findChild(items["S_2"], "stationIcon").source).split("/").pop(), "icon_global_Station_dashboard.svg")
        compare(String(findChild(items["S_1"], "stationIcon").source).split("/").pop(),
                "icon_global_Station_dashboard_disconnected.svg")
        verify(findChild(items["S_4"], "stationFailoverIcon").visible)
        verify(!findChild(items["S_5"], "stationFailoverIcon").visible)
        // busy rings in the pair's colour
        var ring = findChild(items["S_4"], "stationBusyRing")
        verify(ring.visible)
        compare(String(ring.lineColor), "#a66317")
        compare(ring.lineWidth, 6)
        compare(String(findChild(items["S_1"], "stationBusyRing").lineColor), "#a66317")
        verify(!findChild(items["S_5"], "stationBusyRing").visible)
        // error badge with the number unless 0
        verify(findChild(items["S_2"], "stationErrorBadge").visible)
        compare(findChild(items["S_2"], "stationErrorNumber").text, "2")
        verify(!findChild(items["S_5"], "stationErrorBadge").visible)
        SystemMonitorPlugin.stationErrorList = [{ stationID: "S_5", errorNumber: 7 }]
        compare(findChild(items["S_5"], "stationErrorNumber").text, "7")
        verify(!findChild(items["S_2"], "stationErrorBadge").visible)
        // selection circle and clicking selects
        verify(findChild(items[""], "stationSelectionCircle").visible)
        mouseClick(findChild(items["S_5"], "stationMouseArea"))
        compare(vm.selectedID, "S_5")
        verify(findChild(items["S_5"], "stationSelectionCircle").visible)
        verify(!findChild(items[""], "stationSelectionCircle").visible)
    }

    function test_tooltips_data() {
        return [
            { tag: "redundant server", id: "S_4", text: "The redundant server is backing up Lobby" },
            { tag: "taken over", id: "S_1", text: "The server is being backing up by Backup" },
            { tag: "plain", id: "S_2", text: "Yard\n10.0.2.254" },
            { tag: "management server", id: "", text: "Root Station\n192.0.2.7" }
        ]
    }
    function test_tooltips(d) {
        var v = makeView(six)
        compare(v.viewModel.getStationTooltip(d.id), d.text)
        var area = findChild(child(v, "station_" + d.id), "stationMouseArea")
        mouseMove(area, 10, 10)
        var tip = findChild(child(v, "station_" + d.id), "stationTip")
        tryVerify(function () { return tip.visible })
        compare(tip.text, d.text)
        compare(tip.y, area.y + 10 + 20)
    }

    function test_station_names_are_plain_text() {
        var v = makeView([{ id: "S_1", name: "<b>x</b>" }])
        var label = findChild(child(v, "station_S_1"), "stationName")
        compare(label.textFormat, Text.PlainText)
        compare(label.text, "<b>x</b>")
        verify(label.contentWidth > 40)        // all the characters, not a bold "x"
    }

    function test_error_count_text_data() {
        return [
            { tag: "two", station: "S_2", filter: "", text: "2 Errors", shown: true },
            { tag: "one", station: "", filter: "", text: "1 Error", shown: true },
            { tag: "none, no filter", station: "S_5", filter: "", text: "No error", shown: false, empty: false },
            { tag: "none with a filter", station: "S_2", filter: "fan", text: "No error", shown: true, empty: true },
            { tag: "filtered to one", station: "S_2", filter: "camera", text: "1 Error", shown: true, empty: false }
        ]
    }
    function test_error_count_text(d) {
        var v = makeView(six)
        v.viewModel.select(d.station)
        var box = child(v, "errorSearchBox")
        box.text = d.filter
        compare(v.viewModel.systemErrorModel.text, d.filter)
        var count = child(v, "errorCount")
        compare(count.text, d.text)
        compare(count.visible, d.shown)
        if (d.empty !== undefined)
            compare(child(v, "errorEmptyPicture").visible, d.empty)
    }

    function test_error_categories_data() {
        // clicks on All, Server, Camera in order; then the boxes and the category
        return [
            { tag: "start", clicks: [], boxes: [true, true, true], category: 3, rows: 2 },
            { tag: "camera off", clicks: ["Camera"], boxes: [false, true, false], category: 1, rows: 1 },
            { tag: "server off", clicks: ["Server"], boxes: [false, false, true], category: 2, rows: 1 },
            { tag: "both off", clicks: ["Server", "Camera"], boxes: [false, false, false], category: 0, rows: 0 },
            { tag: "both on again", clicks: ["Server", "Camera", "Server", "Camera"], boxes: [true, true, true], category: 3, rows: 2 },
            { tag: "all off", clicks: ["All"], boxes: [false, false, false], category: 0, rows: 0 },
            { tag: "all on", clicks: ["All", "All"], boxes: [true, true, true], category: 3, rows: 2 }
        ]
    }
    function test_error_categories(d) {
        var v = makeView(six)
        v.viewModel.select("S_2")
        var panelItem = child(v, "errorCategoryPanel")
        verify(!panelItem.visible)
        mouseClick(child(v, "errorFilterButton"))
        verify(panelItem.visible)
        d.clicks.forEach(function (name) { mouseClick(child(v, "errorCategory" + name)) })
        compare([child(v, "errorCategoryAll").checked, child(v, "errorCategoryServer").checked,
                 child(v, "errorCategoryCamera").checked], d.boxes)
        compare(v.viewModel.systemErrorCategoryFilter, d.category)
        compare(v.viewModel.systemErrorModel.category, d.category)
        compare(v.viewModel.systemErrorModel.rowCount(), d.rows)
        tryCompare(child(v, "errorList"), "count", d.rows)
    }

    function test_error_rows() {
        var v = makeView(six)
        v.viewModel.select("S_2")
        var list = child(v, "errorList")
        tryCompare(list, "count", 2)
        list.forceLayout()
        var rows = []
        for (var i = 0; i < 2; ++i) {
            var row = list.itemAtIndex(i)
            rows.push([String(findChild(row, "errorIcon").source).split("/").pop(), findChild(row, "errorName").text,
                       findChild(row, "errorDevice").text, findChild(row, "errorDivider").visible])
        }
        compare(rows, [["icon_global_Station_settings.svg", "CPU usage high", "Yard", true],
                       ["icon_global_camera.svg", "Camera disconnected", "Camera S_2/C_1", false]])
        // local time of the timestamp (the suite runs in UTC)
        compare(findChild(list.itemAtIndex(1), "errorTime").text, "2026/01/05 11:30:05")
    }

    function test_charts() {
        var v = makeView(six)
        var vm = v.viewModel
        vm.select("S_2")
        SystemMonitorPlugin.emitNow("systemResourceChanged", 40, 85, [12.5])
        var expected = [
            { current: "40%", over: false, last: 40 },
            { current: "85%", over: true, last: 85 },
            { current: "12.50%", over: false, last: 12.5 }
        ]
        for (var i = 0; i < 3; ++i) {
            var c = child(v, "systemChart" + i)
            compare(findChild(c, "chartCurrent").text, expected[i].current, "chart " + i)
            compare(findChild(c, "chartWarning").visible, expected[i].over, "warning " + i)
            compare(c.lineSeries.data.length, 60)
            compare(c.lineSeries.data[59], [59, expected[i].last])
            compare(c.areaSeries.data, c.lineSeries.data)
            compare(Number(c.lineSeries.lineWidth), 1.5)
            verify(!c.lineSeries.showPoints)
            compare(String(c.lineSeries.color), expected[i].over ? String(Qt.rgba(0.94, 0.76, 0.05, 1)) : "#ffffff")
            compare(String(c.areaSeries.color), String(Qt.rgba(0.2, 0.59, 0.85, 0.1)))
            var ch = c.chart
            compare([ch.axisX.min, ch.axisX.max, ch.axisX.tickCount, ch.axisY.min, ch.axisY.max, ch.axisY.tickCount],
                    [0, 59, 7, 0, 100, 3])
            compare(ch.plotAreaPadding, 20)
        }
        // at the threshold exactly: over it
        modelFixture.refill(resources, Fx.resourceDescription([["CPU", 0, 80, Fx.usage(80)], ["Memory", 1, 80, Fx.usage(10)],
                                                                ["Network", 2, 80, Fx.usage(1)]]))
        SystemMonitorPlugin.emitNow("systemResourceChanged", 80, 10, [1])
        verify(findChild(child(v, "systemChart0"), "chartWarning").visible)
        verify(!findChild(child(v, "systemChart1"), "chartWarning").visible)
        compare(findChild(child(v, "systemChart2"), "chartCurrent").text, "1.00%")
    }

    // The newest value is drawn at "0s", the right end, one a second before it to the left; the area
    // rises from the axis under the oldest value shown.
    function test_chart_history_data() {
        var hour = []
        for (var i = 0; i < 70; ++i)
            hour.push(i)
        return [
            { tag: "six seconds", usage: [31, 35, 38, 36, 42, 47],
              line: [[54, 31], [55, 35], [56, 38], [57, 36], [58, 42], [59, 47]], areaStart: [[54, 0], [54, 31]] },
            { tag: "one value", usage: [12], line: [[59, 12]], areaStart: [[59, 0], [59, 12]] },
            { tag: "a minute", usage: Fx.usage(40), line: null, areaStart: [[0, 10.5]] },
            { tag: "more than a minute", usage: hour, line: null, areaStart: [[0, 10], [1, 11]] },
            { tag: "none yet", usage: [], line: [], areaStart: [] }
        ]
    }
    function test_chart_history(d) {
        var v = makeView(six)
        v.viewModel.select("S_2")
        modelFixture.refill(resources, Fx.resourceDescription([["CPU", 0, 80, d.usage]]))
        SystemMonitorPlugin.emitNow("systemResourceChanged", 40, 85, [])
        var c = child(v, "systemChart0")
        var line = c.lineSeries.data
        if (d.line !== null)
            compare(line, d.line)
        if (d.usage.length > 0) {
            compare(line[line.length - 1], [59, d.usage[d.usage.length - 1]], "the newest value at the end")
            compare(line.length, Math.min(60, d.usage.length))
            for (var i = 1; i < line.length; ++i)
                compare(line[i][0] - line[i - 1][0], 1, "one a second")
        }
        compare(c.areaSeries.data.slice(0, d.areaStart.length), d.areaStart)
        compare(c.areaSeries.data.slice(c.areaSeries.data.length - line.length), line)
    }

    function test_split() {
        var v = makeView(six)
        var bar = child(v, "systemView").barHeight
        verify(bar > 0)
        compare(v.treeHeight, 800 - (bar + 10 + 210))
        // a width change of the window: the tree leaves the larger of the chart area and the bar
        var w = tc.Window.window.width
        v.treeHeight = 700
        tc.Window.window.width = w + 10
        tryCompare(v, "_windowWidth", w + 10)
        compare(v.treeHeight, 700)
        v.treeHeight = 795
        tc.Window.window.width = w
        tryCompare(v, "treeHeight", 800 - bar)
    }

    function test_client_indicator_data() {
        return [
            { tag: "low", cpu: 12, memory: 89.4, texts: ["12%", "89%"], high: [false, false] },
            { tag: "at the threshold", cpu: 90, memory: 95, texts: ["90%", "95%"], high: [true, true] },
            { tag: "cpu only", cpu: 95, memory: 30, texts: ["95%", "30%"], high: [true, false] }
        ]
    }
    function test_client_indicator(d) {
        var m = createTemporaryObject(monitorMaker, tc)
        SystemMonitorPlugin.emitNow("clientResourceChanged", d.cpu, d.memory)
        var cpu = findChild(m, "clientCpuUsage"), mem = findChild(m, "clientMemoryUsage")
        compare([findChild(cpu, "usageTitle").text, findChild(mem, "usageTitle").text], ["CPU", "MEM"])
        compare([findChild(cpu, "usageValue").text, findChild(mem, "usageValue").text], d.texts)
        var hint = Preferences.settings.style.common.importantHintColor
        compare([Qt.colorEqual(findChild(cpu, "usageValue").color, hint), Qt.colorEqual(findChild(mem, "usageValue").color, hint)],
                d.high)
    }
}
