import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/Playback"
import "qrc:/Kesl2/js/QryCtrl.js" as QryCtrl
import "../common"
import "../CameraTopology.js" as CameraTopology

// The camera tile over the fixture topology and the media stand-in: connection settings by node,
// reactions to the relay setting, Wi-Fi links and names, camera facts and the rule feed.
TestCase {
    id: tc
    name: "CameraTile"

    readonly property var fm: MediaFixture
    property var models
    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

    FixtureMainPanel { id: panel }

    Component {
        id: tileComponent
        ViewCell { width: 320; height: 180 }
    }

    function init() {
        models = CameraTopology.load(panel, modelFixture)
        framework.set("host", "10.0.0.100")
        framework.set("username", "admin")
        framework.set("password", "Adm1n-pass")
        framework.set("arch", "x64")
        ServerInfoPlugin.httpsPort = 3455
        ServerInfoPlugin.httpPort = 3454
        ClientSettingsPlugin.substationStreamingRelay = false
        ClientSettingsPlugin.localDBList = []
        SmartSearchIIPlugin.clearCalls()
        fm.manualClock = true
        fm.clearCallLog()
    }

    function cleanup() {
        panel.unload()
    }

    function makeTile(props) {
        var t = createTemporaryObject(tileComponent, tc, props || {})
        verify(t !== null)
        return t
    }
    function calls(t) {
        return fm.callLog.filter(function (e) { return e.item === findChild(t, "viewCellExt") }).map(function (e) { return e.call })
    }
    function lastEntry(t, call) {
        var all = fm.callLog.filter(function (e) { return e.item === findChild(t, "viewCellExt") && e.call === call })
        return all[all.length - 1]
    }
    function playLive(t) {
        t.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(200)
        compare(t.playState, KvViewCellPlayState.playing)
    }

    function test_connection_settings_data() {
        return [
            { tag: "root camera, relay off", node: "C_1", relay: false, host: "10.0.0.100", localDB: [],
              ip: "10.0.0.100", ssl: true, port: 3455, user: "admin", password: "Adm1n-pass", relayPath: "" },
            { tag: "sub-station camera, relay off", node: "S_2/C_7", relay: false, host: "10.0.0.100", localDB: [],
              ip: "10.0.20.254", ssl: true, port: 3455, user: "$$StationUser$$", password: "st2-pass", relayPath: "" },
            { tag: "sub-station camera, relay on", node: "S_2/C_7", relay: true, host: "10.0.0.100", localDB: [],
              ip: "10.0.0.100", ssl: true, port: 3455, user: "admin", password: "Adm1n-pass", relayPath: "S_2" },
            { tag: "relay on to 127.0.0.1", node: "S_2/C_7", relay: true, host: "127.0.0.1", localDB: [],
              ip: "127.0.0.1", ssl: false, port: 3454, user: "admin", password: "Adm1n-pass", relayPath: "S_2" },
            { tag: "relay on to localhost", node: "S_2/C_7", relay: true, host: "localhost", localDB: [],
              ip: "localhost", ssl: false, port: 3454, user: "admin", password: "Adm1n-pass", relayPath: "S_2" },
            { tag: "local database", node: "S_2/C_7", relay: false, host: "10.0.0.100", localDB: ["S_2"],
              ip: "10.0.20.254", ssl: true, port: 3455, user: "admin", password: "Adm1n-pass", relayPath: "S_2" }
        ]
    }
    function test_connection_settings(data) {
        ClientSettingsPlugin.substationStreamingRelay = data.relay
        ClientSettingsPlugin.localDBList = data.localDB
        framework.set("host", data.host)
        var t = makeTile({ nodeID: data.node })
        compare(t.ip, data.ip)
        compare(t.sslEnable, data.ssl)
        compare(t.rtspPort, data.port)
        compare(t.username, data.user)
        compare(t.password, data.password)
        compare(t.relayPath, data.relayPath)
        t.play(KvViewCellPlayType.live)
        var entry = lastEntry(t, "ConnectDataBroker")
        compare(entry.properties.ip, data.ip)
        compare(entry.properties.rtspPort, data.port)
        compare(entry.properties.sslEnable, data.ssl)
        compare(entry.properties.username, data.user)
        compare(entry.properties.password, "***")
        compare(entry.properties.relayPath, data.relayPath === "" ? "" : "/" + data.relayPath)
    }

    function test_without_wifi_address_the_station_address() {
        verify(panel.decorate(models.standardTopology, { "S_2": { wifiAddressRole: "" } }))
        compare(makeTile({ nodeID: "S_2/C_7" }).ip, "10.0.2.254")
    }

    function test_thread_count_data() {
        return [ { tag: "x64", arch: "x64", threads: 4 }, { tag: "x86", arch: "x86", threads: 2 } ]
    }
    function test_thread_count(data) {
        framework.set("arch", data.arch)
        compare(findChild(makeTile({ nodeID: "C_1" }), "viewCellExt").threadCount, data.threads)
    }

    // Direct to the station and through the relay, the stand-in plays what the tile composes.
    function test_relay_turned_on_while_live() {
        var t = makeTile({ nodeID: "S_2/C_7" })
        playLive(t)
        fm.clearCallLog()
        ClientSettingsPlugin.substationStreamingRelay = true
        compare(calls(t), ["DisconnectDataBroker", "Stop", "ConnectDataBroker"])
        compare(lastEntry(t, "ConnectDataBroker").properties.ip, "10.0.0.100")
        compare(lastEntry(t, "ConnectDataBroker").properties.relayPath, "/S_2")
        wait(0)
        fm.advance(200)
        compare(t.playState, KvViewCellPlayState.playing)
    }

    function test_relay_change_ignored_data() {
        return [ { tag: "root camera", node: "C_1" }, { tag: "empty tile", node: "" } ]
    }
    function test_relay_change_ignored(data) {
        var t = makeTile({ nodeID: data.node })
        if (data.node !== "")
            playLive(t)
        fm.clearCallLog()
        ClientSettingsPlugin.substationStreamingRelay = true
        compare(calls(t), [])
    }

    function test_relay_turned_on_in_playback() {
        var t = makeTile({ nodeID: "S_2/C_7", startTimestamp: at("10:00:10") })
        t.play(KvViewCellPlayType.playback)
        wait(0)
        fm.advance(1000)
        compare(t.playState, KvViewCellPlayState.playing)
        var was = t.playingTime
        fm.clearCallLog()
        ClientSettingsPlugin.substationStreamingRelay = true
        compare(calls(t), ["Stop", "Play"])
        compare(lastEntry(t, "Play").properties.startTimestamp, was)
        compare(lastEntry(t, "Play").properties.relayPath, "/S_2")
        wait(0)
        fm.advance(200)
        compare(t.playState, KvViewCellPlayState.playing)
    }

    function test_wifi_link_data() {
        return [
            { tag: "link lost, live", station: "S_2", connected: false, relay: false, playback: false,
              calls: ["DisconnectDataBroker", "Stop", "ConnectDataBroker"], ip: "10.0.2.254" },
            { tag: "link back, live", station: "S_2", connected: true, relay: false, playback: false,
              calls: ["DisconnectDataBroker", "Stop", "ConnectDataBroker"], ip: "10.0.20.254" },
            { tag: "link lost, rewinding", station: "S_2", connected: false, relay: false, playback: true,
              calls: ["DisconnectDataBroker", "Stop", "Rewind"], ip: "10.0.2.254" },
            { tag: "another station", station: "S_1", connected: false, relay: false, playback: false,
              calls: [], ip: "10.0.20.254" },
            { tag: "relay on", station: "S_2", connected: false, relay: true, playback: false,
              calls: [], ip: "10.0.0.100" }
        ]
    }
    function test_wifi_link(data) {
        ClientSettingsPlugin.substationStreamingRelay = data.relay
        var t = makeTile({ nodeID: "S_2/C_7", startTimestamp: at("10:00:30") })
        if (data.playback) {
            t.rewind()
            wait(0)
            fm.advance(1000)
        } else {
            playLive(t)
        }
        var was = t.playingTime
        fm.clearCallLog()
        TopologyMgtPlugin.emitNow("stationWifiConnectionStatusChanged", data.station, data.connected)
        compare(calls(t), data.calls)
        compare(t.ip, data.ip)
        if (data.playback)
            compare(lastEntry(t, "Rewind").properties.startTimestamp, was)
    }

    function test_camera_name_changes() {
        var t = makeTile({ nodeID: "C_1" })
        compare(t.camName, "Camera 1")
        TopologyMgtPlugin.emitNow("cameraNameChanged", "C_2", "Other")
        compare(t.camName, "Camera 1")
        TopologyMgtPlugin.emitNow("cameraNameChanged", "C_1", "Front door")
        compare(t.camName, "Front door")
        // Another camera, and back: the names are asked again.
        t.nodeID = "C_2"
        compare(t.camName, QryCtrl.qryCameraName("C_2"))
        verify(t.camName !== "" && t.camName !== "Front door")
        t.nodeID = "C_1"
        compare(t.camName, "Camera 1")
    }

    function test_camera_facts() {
        var empty = makeTile({ nodeID: "" })
        verify(empty.isEmpty)
        compare(SmartSearchIIPlugin.callsOf("getHumanDetectionJsonString").length, 0)
        var t = makeTile({ nodeID: "S_2/C_7" })
        verify(!t.isEmpty)
        compare(t.camName, "S2 Camera 7")
        compare(t.locId, "Loc9")
        compare(t.camId, "C_7")
        compare(t.camBrand, String(QryCtrl.qryCameraBrandId("S_2/C_7")))
        compare(t.isNVRDevice, false)
        compare(t.fromLocalDB, false)
        var asked = SmartSearchIIPlugin.callsOf("getHumanDetectionJsonString")
        compare(asked.length, 1)
        compare(asked[0].args[0], "S_2")
        compare(asked[0].args[1].cameraID, "C_7")
        // Answers: another node's is ignored; the area reaches the outside item only when switched on.
        SmartSearchIIPlugin.emitNow("humanDetectionJsonStringReceived", "C_1", "{\"area\":1}")
        compare(t.humanDetectionAreaResponse, "")
        SmartSearchIIPlugin.emitNow("humanDetectionJsonStringReceived", "S_2/C_7", "{\"area\":2}")
        compare(t.humanDetectionAreaResponse, "")
        t.humanDetectionSwitch = true
        compare(t.humanDetectionAreaResponse, "{\"area\":2}")
        // The recording source decides fromLocalDB.
        var s2Locations = models.location.FindItem("S_2", false).getData("childModelRole")
        verify(panel.decorate(s2Locations, { "S_2/C_7": { queryFromRole: MediaQuerySource.localDB } }))
        t.setCameraInfo()
        compare(t.fromLocalDB, true)
    }

    // The facts are asked again when the main panel sets its models anew (signing in); a name the
    // topology reported stands until the next camera, and a tile never given a camera asks nothing.
    function test_camera_facts_follow_models_set_anew() {
        var t = makeTile({ nodeID: "S_2/C_7" })
        var renamed = makeTile({ nodeID: "C_1" })
        var empty = makeTile({})
        TopologyMgtPlugin.emitNow("cameraNameChanged", "C_1", "Front door")
        var cameras = panel.mdCamInfoModel, locations = panel.mdLocation
        panel.mdCamInfoModel = null
        panel.mdLocation = null
        compare(t.camName, "")
        compare(t.locId, "")
        compare(t.camBrand, "-1")
        compare(renamed.camName, "Front door")
        panel.mdCamInfoModel = cameras
        panel.mdLocation = locations
        compare(t.camName, "S2 Camera 7")
        compare(t.locId, "Loc9")
        compare(t.camBrand, String(QryCtrl.qryCameraBrandId("S_2/C_7")))
        verify(t.camBrand !== "-1")
        compare(renamed.camName, "Front door")
        compare(empty.camName, "")
        compare(empty.camBrand, "")
    }

    function test_uid() {
        var a = makeTile({}), b = makeTile({})
        verify(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/.test(a.uid), a.uid)
        verify(a.uid !== b.uid)
        var first = a.uid
        a.nodeID = "C_1"
        compare(a.uid, first)
    }

    function test_live_rules_data() {
        return [
            { tag: "JSON rule", rule: { camID: "C_7", relayPath: "S_2", isJSON: true, rules: "{\"r\":1}" }, own: true,
              json: "{\"r\":1}", plain: "" },
            { tag: "plain rule", rule: { camID: "C_7", relayPath: "S_2", isJSON: false, rules: "<r/>" }, own: true,
              json: "", plain: "<r/>" },
            { tag: "another camera", rule: { camID: "C_8", relayPath: "S_2", isJSON: true, rules: "x" }, own: true,
              json: "old-json", plain: "old" },
            { tag: "another relay path", rule: { camID: "C_7", relayPath: "S_1", isJSON: true, rules: "x" }, own: true,
              json: "old-json", plain: "old" },
            { tag: "another request", rule: { camID: "C_7", relayPath: "S_2", isJSON: true, rules: "x" }, own: false,
              json: "old-json", plain: "old" },
            { tag: "no rule", rule: undefined, own: true, json: "", plain: "" }
        ]
    }
    function test_live_rules(data) {
        var t = makeTile({ nodeID: "S_2/C_7" })
        t.rulesResponse = "old"
        t.jsonRulesResponse = "old-json"
        CameraProxyPlugin.emitNow("getLiveVcaRulesResp", data.rule, data.own ? t.uid : "{someone else}")
        compare(t.jsonRulesResponse, data.json)
        compare(t.rulesResponse, data.plain)
    }

    function test_recording_rules_data() {
        return [
            { tag: "own location", own: true, success: true, relay: "S_2", map: { "Loc9": "{\"r\":9}" }, json: "{\"r\":9}", plain: "" },
            { tag: "another request", own: false, success: true, relay: "S_2", map: { "Loc9": "x" }, json: "old-json", plain: "old" },
            { tag: "failure", own: true, success: false, relay: "S_2", map: {}, json: "", plain: "" },
            { tag: "another relay path", own: true, success: true, relay: "S_1", map: { "Loc9": "x" }, json: "old-json", plain: "old" },
            { tag: "not its location", own: true, success: true, relay: "S_2", map: { "Loc1": "x" }, json: "old-json", plain: "old" }
        ]
    }
    function test_recording_rules(data) {
        var t = makeTile({ nodeID: "S_2/C_7" })
        t.rulesResponse = "old"
        t.jsonRulesResponse = "old-json"
        CameraProxyPlugin.emitNow("getRecordingVCARulesResp", data.own ? t.uid : "{someone else}", data.success,
                                  data.relay, data.map)
        compare(t.jsonRulesResponse, data.json)
        compare(t.rulesResponse, data.plain)
    }

    function test_node_change_clears_rules_and_reload() {
        var t = makeTile({ nodeID: "S_2/C_7" })
        var json = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"jsonRulesChanged\" }", tc)
        var plain = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"rulesChanged\" }", tc)
        json.target = t
        plain.target = t
        t.jsonRulesResponse = "{\"r\":1}"
        json.clear(); plain.clear()
        t.reloadVCARules()
        compare(json.count, 1)
        compare(plain.count, 0)
        t.nodeID = "C_1"
        compare(t.jsonRulesResponse, "")
        compare(t.rulesResponse, "")
    }

    function test_play_context_and_password() {
        var t = makeTile({ nodeID: "C_1", playSpeed: KvViewCellPlaySpeed.playSpeed_4x })
        compare(t.getPlayContext(), { playSpeed: 2, playStatus: KvViewCellPlayState.stopped })
        t.setPassword("new-pass")
        compare(t.password, "new-pass")
    }
}
