import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/EMap"

// The e-map plug-in wrapper: every operation reaches the plug-in with the caller's arguments and
// gives back its answer, its answers come back as the wrapper's signals, and without the plug-in
// nothing throws.
TestCase {
    id: tc
    name: "EMapWrapper"

    Component { id: spyComponent; SignalSpy {} }

    property var fake: null
    function init() { fake = benchControl.resetFake("EMapPlugin") }
    function cleanup() { benchControl.resetFake("EMapPlugin") }

    function test_operations_forward_data() {
        return [
            { tag: "requestMapTopology", args: [] },
            { tag: "getModel", args: [] },
            { tag: "getSortFilterModel", args: [tc] },
            { tag: "getMapImage", args: ["/Campus/Parking"] },
            { tag: "saveMapImage", args: ["/Campus", "file:///pictures/plan.png"] },
            { tag: "saveMapImagesInFolder", args: ["/Campus", "/pictures"], sent: ["/Campus", "/pictures", true] },
            { tag: "saveWidgetsInfo", args: ["/Overview", "{\"itemlist\":[]}"] },
            { tag: "getMapWidgetsInfo", args: ["/Overview"] },
            { tag: "requestWidgetsInfo", args: ["/Overview"] },
            { tag: "renameArea", args: ["/Campus", "/Main Campus"] },
            { tag: "renameMap", args: ["/Campus/Parking", "/Campus/Car Park"] },
            { tag: "isDir", args: ["/pictures"] },
            { tag: "createArea", args: ["/Campus", "South Building"] },
            { tag: "deleteMap", args: [["/Overview", "/Warehouse"]] },
            { tag: "getMapByNodeId", args: ["C_1"] },
            { tag: "getMapListByNodeId", args: ["S_2/C_1"] }
        ]
    }
    function test_operations_forward(row) {
        var answers = {}
        answers[row.tag] = "answer of " + row.tag
        fake.returns = answers
        compare(EMapPluginInterface[row.tag].apply(EMapPluginInterface, row.args), "answer of " + row.tag)
        var calls = fake.callsOf(row.tag)
        compare(calls.length, 1)
        compare(calls[0].args, row.sent || row.args)
    }

    function test_answers_are_re_emitted_data() {
        return [
            { tag: "mapModelChanged", args: [] },
            { tag: "receivedImage", args: ["/Campus/Parking", true] },
            { tag: "receivedWidgetsInfo", args: ["/Overview"] },
            { tag: "getMapByNodeIdResponse", args: [true, "/Overview", "C_1"] },
            { tag: "getMapListByNodeIdResponse", args: [false, ["/Overview", "/Campus/Parking"], "C_2"] }
        ]
    }
    function test_answers_are_re_emitted(row) {
        var spy = createTemporaryObject(spyComponent, tc, { target: EMapPluginInterface, signalName: row.tag })
        fake.emitNow.apply(fake, [row.tag].concat(row.args))
        compare(spy.count, 1)
        compare(spy.signalArguments[0].length, row.args.length)
        for (var i = 0; i < row.args.length; ++i)
            compare(spy.signalArguments[0][i], row.args[i])
    }

    // Outside the host, or without the plug-in: false (getters null), nothing thrown, nothing heard.
    function test_without_the_plugin() {
        benchControl.removeContextProperty("EMapPlugin")
        var spy = createTemporaryObject(spyComponent, tc, { target: EMapPluginInterface, signalName: "mapModelChanged" })
        var getters = ["getModel", "getSortFilterModel", "requestWidgetsInfo"]
        var rows = test_operations_forward_data()
        for (var i = 0; i < rows.length; ++i) {
            var answer = EMapPluginInterface[rows[i].tag].apply(EMapPluginInterface, rows[i].args)
            compare(answer, getters.indexOf(rows[i].tag) >= 0 ? null : false, rows[i].tag)
        }
        compare(EMapPluginInterface.plugin, null)
        fake.emitNow("mapModelChanged")
        compare(spy.count, 0)
    }
}
