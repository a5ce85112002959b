import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/LogManager"
import "qrc:/Kesl2/Common/LogManager/MonitorLog"

// The log vocabulary as the plug-in takes it, and the operation log a view's cameras and maps
// write through the log plug-in.
TestCase {
    id: tc
    name: "LogVocabulary"

    Component { id: loggerComponent; MonitorLogger {} }

    function init() {
        benchControl.resetFake("LogManagerPlugin")
        benchControl.resetFake("EMapPlugin")
    }

    function test_values_data() {
        return [
            { tag: "LogCategory", object: LogCategory, values: { operation: 1, event: 2, system: 4, all: 7 } },
            { tag: "LogSeverity", object: LogSeverity, values: { all: "All", high: "High", normal: "Normal", low: "Low" } },
            { tag: "LogStatus", object: LogStatus, values: { all: 0, success: 1, fail: 2 } },
            { tag: "LogCriteriaType", object: LogCriteriaType, values: { user: 1, description: 2 } },
            { tag: "LogType", object: LogType, values: { all: 0, loginout: 1, user: 2, site: 3, cameraManagement: 4,
                iodevice: 5, recording: 6, network: 7, alarmManagement: 8, ptz: 9, backup: 10, systemManagement: 12,
                cameraEvent: 13, systemEvent: 14, alarmEvent: 15, systemStatus: 16, view: 17, live: 18,
                dataBrennix: 19, telvaro: 20, matrix: 21, pptz: 22, emap: 23 } }
        ]
    }
    function test_values(data) {
        for (var k in data.values)
            compare(data.object[k], data.values[k], k)
    }

    readonly property var expectedTypes: [
        [1, "Login/out", 1], [2, "User", 1], [3, "Site", 1], [4, "Camera management", 1], [5, "I/O device", 1],
        [6, "Recording", 1], [7, "Network", 1], [8, "Alarm management", 1], [9, "PTZ", 1], [10, "Backup", 1],
        [12, "System management", 1], [17, "View", 1], [18, "Live", 1], [19, "Data brennix", 1],
        [20, "Telvaro", 1], [21, "Matrix", 1], [22, "PPTZ", 1], [23, "E-Map", 1],
        [13, "Camera event", 2], [14, "System event", 2], [15, "Alarm event", 2], [16, "System status", 4]
    ]
    function triples(list) { return list.map(function (t) { return [t.id, t.name, t.category] }) }

    function test_type_list_in_order() {
        compare(triples(LogType.logTypeList), expectedTypes)
    }
    function test_type_list_of_a_category_data() {
        var of = function (c) { return expectedTypes.filter(function (t) { return c === 7 || t[2] === c }) }
        return [
            { tag: "all", category: LogCategory.all, types: of(7), count: 22 },
            { tag: "operation", category: LogCategory.operation, types: of(1), count: 18 },
            { tag: "event", category: LogCategory.event, types: of(2), count: 3 },
            { tag: "system", category: LogCategory.system, types: of(4), count: 1 }
        ]
    }
    function test_type_list_of_a_category(data) {
        var list = LogType.getTypeList(data.category)
        compare(list.length, data.count + 1)
        compare(list[0], { category: 7, id: 0, name: "All" })
        compare(triples(list.slice(1)), data.types)
        // the answer is a copy: changing it leaves the list as it is
        list[1].name = "changed"
        compare(LogType.getTypeList(data.category)[1].name, data.types[0][1])
    }

    // ---- operation log of a view ----------------------------------------------------------------

    function cam(text) { return text === "" ? { param: "" } : { param: text, type: "camera" } }
    function sent() { return LogManagerPlugin.callsOf("addOperationalLog").map(function (c) { return c.args }) }

    function test_camera_rules_data() {
        return [
            { tag: "only added", call: "playCamera", args: [["C_3"], ["C_1"], ["C_1", "C_3"]],
              log: [["AddMonitorCamera", [cam("C_3"), cam("C_1,C_3")]]] },
            { tag: "only removed", call: "playCamera", args: [["C_3"], ["C_1", "C_2"], ["C_1"]],
              log: [["UpdMonitorCamera", [cam("C_2"), cam("C_3"), cam("C_1")]]] },
            { tag: "added and removed", call: "playCamera", args: [["C_3"], ["C_1", "C_2"], ["C_1", "C_3"]],
              log: [["UpdMonitorCamera", [cam("C_2"), cam("C_3"), cam("C_1,C_3")]]] },
            { tag: "empty ids dropped", call: "playCamera", args: [["C_3", ""], ["", "C_1"], ["C_1", "", "C_3"]],
              log: [["AddMonitorCamera", [cam("C_3"), cam("C_1,C_3")]]] },
            { tag: "nothing changed", call: "playCamera", args: [["C_1"], ["C_1", "C_2"], ["C_2", "C_1"]], log: [] },
            { tag: "empty on both sides", call: "playCamera", args: [[], [], []], log: [] },
            { tag: "only empty ids", call: "playCamera", args: [[""], [""], ["", ""]], log: [] },
            { tag: "all removed: empty parameters carry no type", call: "playCamera", args: [[], ["C_1"], []],
              log: [["UpdMonitorCamera", [cam("C_1"), cam(""), cam("")]]] },
            { tag: "remove", call: "removeCamera", args: [["C_1", "C_2", "S_2/C_7"], ["C_1"]],
              log: [["DelMonitorCamera", [cam("C_2,S_2/C_7"), cam("C_1")]]] },
            { tag: "remove all", call: "removeCamera", args: [["C_1"], []], log: [["DelMonitorCamera", [cam("C_1"), cam("")]]] },
            { tag: "remove nothing", call: "removeCamera", args: [["C_1"], ["C_1"]], log: [] },
            { tag: "remove from empty", call: "removeCamera", args: [[], []], log: [] }
        ]
    }
    function test_camera_rules(data) {
        var logger = createTemporaryObject(loggerComponent, tc)
        logger[data.call].apply(logger, data.args)
        compare(sent(), data.log)
    }

    // the maps are logged by their names, read from the e-map plug-in's tree (the site's maps)
    readonly property string lobby: "/Campus/North Building/Floor 1/Lobby"
    readonly property string dock: "/Warehouse/Loading Dock"
    function test_map_rules_data() {
        var p = function (t) { return { param: t } }
        return [
            { tag: "only added", call: "playEMap", args: [[dock], [lobby], [lobby, dock]],
              log: [["AddEMap", [p("Loading Dock"), p("Lobby,Loading Dock")]]] },
            { tag: "added and removed", call: "playEMap", args: [[dock], [lobby], [dock]],
              log: [["UpdEMap", [p("Lobby"), p("Loading Dock"), p("Loading Dock")]]] },
            { tag: "nothing changed", call: "playEMap", args: [[lobby], [lobby], [lobby]], log: [] },
            { tag: "empty lists", call: "playEMap", args: [[], [], []], log: [] },
            { tag: "remove", call: "removeEMap", args: [[lobby, dock], [dock]],
              log: [["DelEMap", [p("Lobby"), p("Loading Dock")]]] },
            { tag: "remove nothing", call: "removeEMap", args: [[lobby], [lobby]], log: [] }
        ]
    }
    function test_map_rules(data) {
        var maps = benchControl.loadEMaps("emaps")
        verify(maps !== null)
        EMapPlugin.returns = { getSortFilterModel: function (owner) { return maps.sortFilterModel(owner) } }
        var logger = createTemporaryObject(loggerComponent, tc)
        logger[data.call].apply(logger, data.args)
        compare(sent(), data.log)
    }
    // without the e-map plug-in's tree no map has a name: nothing to log, and no error
    function test_maps_without_a_tree_log_nothing() {
        var logger = createTemporaryObject(loggerComponent, tc)
        logger.playEMap([lobby], [], [lobby])
        logger.removeEMap([lobby], [])
        compare(sent(), [])
    }
}
