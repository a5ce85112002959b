import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/DeviceInfo"
import "../common"

// Live device facts, digital outputs, device web pages and recording questions over the fixture
// topology (read through a stand-in main panel).
TestCase {
    id: tc
    name: "DeviceFacts"

    property var models

    FixtureMainPanel { id: panel }
    DeviceDOControl { id: doControl }
    OpenCameraWebsite { id: website }
    RecordQryCtrl { id: recordQry }

    Component { id: recordingComponent; IsRecording {} }
    Component { id: kesl1Component; IsKesl1Device {} }
    Component { id: kesl2Component; IsKesl2Device {} }

    function init() {
        benchControl.resetFake("TopologyMgtPlugin")
        benchControl.resetFake("DeviceManagerPlugin")
        benchControl.resetFake("IntervalSearchPlugin")
        models = panel.load("topology")
        verify(panel.decorate(models.standardTopology, {
            "S_1": { isKesl2Role: true },
            "S_2": { isProfessionalRole: true },
            "C_1": { portRole: "8443", useSSLRole: true },
            "C_2": { portRole: "80", useSSLRole: false }
        }))
        framework.clearRecords()
    }

    function cleanup() {
        panel.unload()
    }

    function test_is_recording_follows_its_node_only() {
        var fact = createTemporaryObject(recordingComponent, tc, { nodeId: "C_1" })
        compare(fact.value, true, "read from the camera model")
        TopologyMgtPlugin.emitNow("recordingStatusChanged", "C_2", false)
        compare(fact.value, true, "another node's announcement")
        TopologyMgtPlugin.emitLater("recordingStatusChanged", "C_1", false)
        tryCompare(fact, "value", false)
        TopologyMgtPlugin.emitNow("recordingStatusChanged", "C_1", true)
        compare(fact.value, true)
        fact.nodeId = "C_2"
        compare(fact.value, false, "read again for the new node")
        fact.nodeId = "S_2/S_3/C_1"
        compare(fact.value, true)
    }

    function test_generation_facts_follow_node_id_data() {
        return [
            { tag: "station of the second generation", id: "S_1", kesl1: false, kesl2: true },
            { tag: "its camera", id: "S_1/C_1", kesl1: false, kesl2: true },
            { tag: "station of the first generation", id: "S_2", kesl1: true, kesl2: false },
            { tag: "its camera", id: "S_2/C_2", kesl1: true, kesl2: false },
            { tag: "root camera", id: "C_1", kesl1: false, kesl2: true },
            { tag: "unknown", id: "X_9", kesl1: false, kesl2: false }
        ]
    }
    function test_generation_facts_follow_node_id(data) {
        var k1 = createTemporaryObject(kesl1Component, tc)
        var k2 = createTemporaryObject(kesl2Component, tc)
        compare(k1.nodeId, "-1")
        compare(k1.value, false)
        k1.nodeId = data.id
        k2.nodeId = data.id
        compare(k1.value, data.kesl1)
        compare(k2.value, data.kesl2)
    }

    function test_update_func_runs_on_each_change() {
        var runs = []
        var u = createTemporaryQmlObject("import QtQuick 2.15; import \"qrc:/Kesl2/Common/DeviceInfo\"; DeviceInfoUpdater {}", tc)
        u.updateFunc = function () { runs.push(u.nodeId) }
        u.nodeId = "C_1"
        u.nodeId = "C_1"
        u.nodeId = "C_2"
        compare(runs, ["C_1", "C_2"])
        compare(u.topologyMgt, TopologyMgtPlugin)
    }

    // Outputs: "<device node id>_<number>", the number counting the device's inputs first.
    function test_set_do_data() {
        return [
            { tag: "camera output of index 0", id: "C_1_1", index: 0, model: "cameraDiDo", rising: true,
              call: ["C_1", 1, true, ""] },
            { tag: "sub-station camera output", id: "S_2/S_3/C_1_0", index: 2, model: "cameraDiDo", rising: false,
              call: ["C_1", 3, false, "S_2/S_3"] },
            { tag: "station with its own outputs", id: "S_1_1", index: 0, model: "stationDiDo", rising: true,
              station: "S_1", call: ["__self__", 1, true, "S_1"] },
            { tag: "sub-station with its own outputs", id: "S_2/S_3_0", index: 1, model: "stationDiDo", rising: true,
              station: "S_2/S_3", call: ["__self__", 2, true, "S_2/S_3"] }
        ]
    }
    function test_set_do(data) {
        verify(modelFixture.insertRecord(models[data.model], "dido",
                                         { idRole: data.id, nameRole: "out", typeRole: 1, baseIndexRole: data.index }))
        if (data.station)
            verify(modelFixture.insertRecord(models.stationDiDo, "dido", { idRole: data.station, nameRole: "station" }))
        verify(doControl.setDO(data.id, data.rising))
        var calls = DeviceManagerPlugin.callsOf("setDO")
        compare(calls.length, 1)
        compare(calls[0].args, data.call)
    }

    function test_set_do_of_unknown_output_sends_nothing() {
        verify(!doControl.setDO("C_77_1", true))
        verify(!doControl.setDO(undefined, true))
        compare(DeviceManagerPlugin.callsOf("setDO").length, 0)
        verify(framework.logs.some(function (l) { return String(l.text).indexOf("unknown output C_77_1") >= 0 }))
    }

    function test_open_device_web_page_data() {
        return [
            { tag: "SSL device", id: "C_1", path: undefined, url: "https://10.0.0.1:8443" },
            { tag: "plain device", id: "C_2", path: undefined, url: "http://10.0.0.2:80" },
            { tag: "with a path", id: "C_2", path: "/setup/index.html", url: "http://10.0.0.2:80/setup/index.html" }
        ]
    }
    function test_open_device_web_page(data) {
        DeviceManagerPlugin.returns = { openUrlByIE: true }
        if (data.path === undefined)
            verify(website.open(data.id))
        else
            verify(website.openWithURL(data.id, data.path))
        compare(DeviceManagerPlugin.callsOf("openUrlByIE")[0].args, [data.url])
    }

    function test_device_without_address_opens_nothing() {
        verify(!website.open("X_9"))
        compare(DeviceManagerPlugin.callsOf("openUrlByIE").length, 0)
        benchControl.removeContextProperty("DeviceManagerPlugin")
        verify(!website.open("C_1"))
        verify(!doControl.setDO("C_1_1", true))
        benchControl.resetFake("DeviceManagerPlugin")
    }

    function test_record_questions_are_forwarded_data() {
        return [
            { tag: "hasRecordingData", plugin: "hasRecordData" },
            { tag: "hasBeforeData", plugin: "hasBeforeData" },
            { tag: "hasFutureData", plugin: "hasFutureData" }
        ]
    }
    function test_record_questions_are_forwarded(data) {
        var r = {}
        r[data.plugin] = function (uid, t) { return uid === "cell-1" && t === 1700000000000 }
        IntervalSearchPlugin.returns = r
        compare(recordQry[data.tag]("cell-1", 1700000000000), true)
        compare(recordQry[data.tag]("cell-2", 1700000000000), false)
        compare(IntervalSearchPlugin.callsOf(data.plugin)[0].args, ["cell-1", 1700000000000])
        benchControl.removeContextProperty("IntervalSearchPlugin")
        compare(recordQry[data.tag]("cell-1", 1700000000000), false)
        benchControl.resetFake("IntervalSearchPlugin")
    }
}
