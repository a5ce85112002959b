import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/Topology"
import "qrc:/Kesl2/Common/Topology/LogicalTree"
import "qrc:/Kesl2/Playback"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/js/QryCtrl.js" as QryCtrl
import "qrc:/Kesl2/js/DiDoQryCtrl.js" as DiDoQryCtrl
import "qrc:/Kesl2/js/DisconnectedSubstationNamesGetter.js" as DisconnectedSubstationNamesGetter
import "qrc:/Kesl2/js/TreeViewCtrl.js" as TreeViewCtrl
import "qrc:/Kesl2/js/DeviceQueryTypes.js" as DeviceQueryTypes
import "../common"

// The device queries over the fixture topology, read through a stand-in main panel that holds the
// fixture's models. Each test loads fresh models and adds the fields the fixture leaves out.
TestCase {
    id: tc
    name: "DeviceQueries"

    property var models
    property var stdTree

    FixtureMainPanel { id: panel }

    // Fields the fixture records lack, by model and node id.
    readonly property var extraCameraFields: ({
        "C_1": { suppAutoTrackingRole: true, suppFocusRole: true, suppIrisRole: true, suppZoomRole: true,
                 suppMechPtzRole: true, supportZoomModuleRole: true, supportHumanDetectionRole: true,
                 supportTalkRole: true, supportWasherRole: true, suppSmartMotionRole: true,
                 authWebsocketRole: true, focusSpeedRole: 5, isVCARole: 1, supportSmartVCARole: 1,
                 camModelRole: "SC-1", vcaVersionRole: "6.0.41" },
        "C_2": { camModelRole: "ASC-1", brandRole: "ONVI" },
        "C_3": { brandRole: "URLC" },
        "C_4": { brandRole: "HNWL" },
        "C_5": { brandRole: "ABCD" }
    })
    readonly property var extraTopologyFields: ({
        "C_1": { portRole: "554", useSSLRole: true, wifiAddressRole: "192.168.9.1", ptSpeedLevelRole: 50,
                 zoomSpeedLevelRole: 3, supPPTZRole: true, isPPTZEnabledRole: true, p2pSerialNumberRole: "P2P-1" },
        "C_2": { supPPTZRole: true, isPPTZEnabledRole: false, p2pSerialNumberRole: "" },
        "C_3": { p2pSerialNumberRole: null },
        "C_5": { brandRole: "ABCD" },
        "": { stationPasswordRole: "root-secret" },
        "S_1": { isKesl2Role: true },
        "S_2": { isProfessionalRole: true },
        "S_2/S_3": { isNVRStationRole: true, httpPortRole: 8080, stationPasswordRole: "s3-secret" }
    })

    function init() {
        models = panel.load("topology")
        verify(panel.decorate(models.camera, extraCameraFields))
        verify(panel.decorate(models.standardTopology, extraTopologyFields))
        stdTree = panel.mdStdTopologyModel
    }

    function cleanup() {
        panel.unload()
        benchControl.resetFake("TopologyMgtPlugin")
    }

    // The scripts read the singletons' values through one table; it must not drift from them.
    function test_type_table_matches_the_singletons_data() {
        return [
            { tag: "TopologyTreeRoles", singleton: TopologyTreeRoles },
            { tag: "TopologyNodeType", singleton: TopologyNodeType },
            { tag: "CameraModelRoles", singleton: CameraModelRoles },
            { tag: "ExtDevModelRoles", singleton: ExtDevModelRoles },
            { tag: "LogicalTreeRoles", singleton: LogicalTreeRoles },
            { tag: "LogicalTreeTypes", singleton: LogicalTreeTypes },
            { tag: "CameraTypeEnum", singleton: CameraTypeEnum },
            { tag: "DeviceBrand", singleton: DeviceBrand },
            { tag: "DeviceBrandName", singleton: DeviceBrandName },
            { tag: "MediaQuerySource", singleton: MediaQuerySource },
            { tag: "TimelineStatus", singleton: TimelineStatus },
            { tag: "KvViewCellPlaySpeed", singleton: KvViewCellPlaySpeed }
        ]
    }
    function test_type_table_matches_the_singletons(data) {
        var table = DeviceQueryTypes[data.tag]
        verify(table !== undefined)
        for (var key in table)
            compare(table[key], data.singleton[key], data.tag + "." + key)
    }

    // Each camera fact: a camera with the field, then one without it.
    function test_camera_facts_data() {
        return [
            { tag: "isConnected", has: "C_1", value: true, lacks: "C_90", fallback: false },
            { tag: "isRecording", has: "C_1", value: true, lacks: "C_90", fallback: false },
            { tag: "isSupportAutoTracking", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "isSupportFocus", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "isSupportIris", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "isSupportZoom", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "isSupportMechanicalPtz", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "isSupportMechanicalZoom", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "isSupportHumanDetection", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "isSupportTalk", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "isSupportWasher", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "isSupportSmartMotion", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "isSupportAuthWebsocket", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "focusSpeed", has: "C_1", value: 5, lacks: "C_2", fallback: 0 },
            { tag: "qryCameraType", has: "C_4", value: CameraTypeEnum.ptz_speedDome, lacks: "C_90", fallback: "" },
            { tag: "qryIsVCACamera", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "qrySupportSmartVCACamera", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "isStereoCamera", has: "C_1", value: true, lacks: "C_3", fallback: false },
            { tag: "isSupportSmartSearchII", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "qryCameraBrandId", has: "C_1", value: DeviceBrand.korvane, lacks: "C_90", fallback: -1 },
            { tag: "qryCameraName", has: "S_2/S_3/C_1", value: "S3 Camera 1", lacks: "C_99", fallback: "" },
            { tag: "qryDeviceIp", has: "C_1", value: "10.0.0.1", lacks: "F_1", fallback: "" },
            { tag: "qryDevicePort", has: "C_1", value: "554", lacks: "C_2", fallback: "" },
            { tag: "qryDeviceUseSSL", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "qryWifiIp", has: "C_1", value: "192.168.9.1", lacks: "C_2", fallback: "" },
            { tag: "qryPTSpeedLevel", has: "C_1", value: 50, lacks: "C_2", fallback: 127 },
            { tag: "qryZoomSpeedLevel", has: "C_1", value: 3, lacks: "C_2", fallback: 7 },
            { tag: "qryPPTZAvailable", has: "C_1", value: true, lacks: "C_2", fallback: false },
            { tag: "qryDeviceName", has: "S_1", value: "Station 1", lacks: "C_99", fallback: "" },
            { tag: "qryDeviceBrandName", has: "C_1", value: DeviceBrandName.korvane, lacks: "C_99", fallback: "" },
            { tag: "qryStationIP", has: "S_2/S_3/C_1", value: "10.0.3.254", lacks: "X_9/C_1", fallback: "" },
            { tag: "qryStationHttpPort", has: "S_2/S_3/C_1", value: 8080, lacks: "X_9/C_1", fallback: "" },
            { tag: "qryStationHttpsPort", has: "C_1", value: 3455, lacks: "X_9/C_1", fallback: "" },
            { tag: "qryStationPassword", has: "S_2/S_3/C_2", value: "s3-secret", lacks: "S_10/C_1", fallback: "" },
            { tag: "qryLocationID", has: "S_2/S_3/C_1", value: "Loc1", lacks: "C_99", fallback: "" },
            { tag: "qryLocationQueryFrom", has: "C_1", value: MediaQuerySource.localServer, lacks: "C_99",
              fallback: MediaQuerySource.localServer },
            { tag: "queryAreaName", has: "A_2", value: "Exit", lacks: "A_9", fallback: "" }
        ]
    }
    function test_camera_facts(data) {
        compare(QryCtrl[data.tag](data.has), data.value, "with the field")
        compare(QryCtrl[data.tag](data.lacks), data.fallback, "without it")
        compare(QryCtrl[data.tag](undefined), data.fallback, "no id")
    }

    // The tile's facts in one call answer what the single queries answer, node by node, over the
    // tree and over the list models; the expected values keep both from agreeing on a wrong answer.
    function test_tile_facts_are_the_single_answers_data() {
        var rows = [
            { node: "C_1", name: "Camera 1", brand: DeviceBrand.korvane, nvr: false },
            { node: "C_2", brand: DeviceBrand.onvif, nvr: false },
            { node: "C_5", brand: -1, nvr: false },
            { node: "C_50", name: "Lobby location", location: "LOC_50", nvr: false },
            { node: "S_2/S_3/C_1", name: "S3 Camera 1", location: "Loc1", nvr: true },
            { node: "S_2/S_3/C_2", nvr: true },
            { node: "S_2/S_3", nvr: true },
            { node: "S_2/C_1", nvr: false },
            { node: "S_2/S_3/C_9", name: "", location: "", brand: -1, nvr: false },
            { node: "", nvr: false },
            { node: undefined, name: "", location: "", brand: -1, nvr: false }
        ]
        var out = []
        rows.forEach(function (r) {
            [false, true].forEach(function (lists) {
                var row = Object.assign({ lists: lists }, r)
                row.tag = String(r.node) + (lists ? ", list models" : ", tree")
                out.push(row)
            })
        })
        return out
    }
    function test_tile_facts_are_the_single_answers(data) {
        if (data.lists)
            panel.mdStdTopologyModel = models.standardTopology
        var rootLocations = models.location.FindItem("", false).getData("childModelRole")
        verify(modelFixture.insertRecord(rootLocations, "location",
                                         { idRole: "C_50", nameRole: "Lobby location", locationRole: "LOC_50",
                                           queryFromRole: MediaQuerySource.localDB }))
        var f = QryCtrl.cameraFacts(data.node)
        compare(f.name, QryCtrl.qryCameraName(data.node))
        compare(f.locationID, QryCtrl.qryLocationID(data.node))
        compare(f.brandID, QryCtrl.qryCameraBrandId(data.node))
        compare(f.isNVRDevice, !!QryCtrl.isNVRDevice(data.node))
        compare(f.queryFrom, QryCtrl.qryLocationQueryFrom(data.node))
        if (data.name !== undefined)
            compare(f.name, data.name)
        if (data.location !== undefined)
            compare(f.locationID, data.location)
        if (data.brand !== undefined)
            compare(f.brandID, data.brand)
        compare(f.isNVRDevice, data.nvr)
        if (data.node === "C_50")
            compare(f.queryFrom, MediaQuerySource.localDB)
    }

    function test_tile_facts_before_the_models_are_filled() {
        benchControl.removeContextProperty("kesl2MainPanel")
        compare(QryCtrl.cameraFacts("S_2/S_3/C_1"), { name: "", locationID: "", brandID: -1, isNVRDevice: false,
                                                     queryFrom: MediaQuerySource.localServer })
    }

    function test_defaults_before_the_models_are_filled() {
        benchControl.removeContextProperty("kesl2MainPanel")
        compare(QryCtrl.isConnected("C_1"), false)
        compare(QryCtrl.qryPTSpeedLevel("C_1"), 127)
        compare(QryCtrl.qryCamIdsByPartialName("cam"), [])
        compare(DiDoQryCtrl.qryDiDoIndex("C_1_DI_1"), -1)
        compare(QryCtrl.existedInLogicalTreeByNodeID("C_1"), false)
    }

    function test_focus_speed_default_given() {
        compare(QryCtrl.focusSpeed("C_2", 9), 9)
        compare(QryCtrl.focusSpeed("C_1", 9), 5)
    }

    function test_stereo_by_prefix_only() {
        verify(QryCtrl.isStereoCamera("C_1"))   // "SC-1"
        verify(!QryCtrl.isStereoCamera("C_2"))  // "ASC-1"
    }

    function test_brands_data() {
        return [
            { tag: "KRVN", id: "C_1", brand: DeviceBrand.korvane, name: DeviceBrandName.korvane },
            { tag: "ONVI", id: "C_2", brand: DeviceBrand.onvif, name: DeviceBrandName.onvif },
            { tag: "URLC", id: "C_3", brand: DeviceBrand.rtsp, name: DeviceBrandName.rtsp },
            { tag: "HNWL", id: "C_4", brand: -1, name: DeviceBrandName.honeyWell },
            // unknown to the table: the node's own brand text answers the name
            { tag: "unknown", id: "C_5", brand: -1, name: "ABCD" }
        ]
    }
    function test_brands(data) {
        compare(QryCtrl.qryCameraBrandId(data.id), data.brand)
        compare(QryCtrl.qryDeviceBrandName(data.id), data.name)
    }

    // Versions compare part by part as numbers.
    function test_smart_search_II_versions_data() {
        return [
            { tag: "6.0.41", version: "6.0.41", passes: true },
            { tag: "6.0.100", version: "6.0.100", passes: true },
            { tag: "10.0.0", version: "10.0.0", passes: true },
            { tag: "6.1", version: "6.1", passes: true },
            { tag: "6.0.5", version: "6.0.5", passes: false },
            { tag: "6.0.40", version: "6.0.40", passes: false },
            { tag: "6", version: "6", passes: false },
            { tag: "empty", version: "", passes: false }
        ]
    }
    function test_smart_search_II_versions(data) {
        models.camera.FindItem("C_1").setData("vcaVersionRole", data.version)
        compare(QryCtrl.isSupportSmartSearchII("C_1"), data.passes)
    }

    function test_smart_search_II_needs_motion_and_websocket() {
        models.camera.FindItem("C_1").setData("authWebsocketRole", false)
        compare(QryCtrl.isSupportSmartSearchII("C_1"), false)
        models.camera.FindItem("C_1").setData("authWebsocketRole", true)
        models.camera.FindItem("C_1").setData("suppSmartMotionRole", false)
        compare(QryCtrl.isSupportSmartSearchII("C_1"), false)
    }

    function test_camera_name_falls_back_to_the_location() {
        var rootLocations = models.location.FindItem("", false).getData("childModelRole")
        verify(modelFixture.insertRecord(rootLocations, "location",
                                         { idRole: "C_50", nameRole: "Lobby location", locationRole: "LOC_50" }))
        compare(QryCtrl.qryCameraName("C_50"), "Lobby location")
        compare(QryCtrl.qryDeviceName("C_50"), "Lobby location")
        compare(QryCtrl.qryLocationID("C_50"), "LOC_50")
        compare(QryCtrl.qryCameraName("C_51"), "")
    }

    function test_pptz_needs_both_flags() {
        verify(QryCtrl.qryPPTZAvailable("C_1"))
        verify(!QryCtrl.qryPPTZAvailable("C_2"))
        verify(!QryCtrl.qryPPTZAvailable("C_3"))
    }

    function test_station_of_a_camera_data() {
        return [
            { tag: "root camera reads the root station", id: "C_1", password: "root-secret", http: 3454 },
            { tag: "sub-station camera", id: "S_2/S_3/C_1", password: "s3-secret", http: 8080 },
            { tag: "station lacking the field", id: "S_1/C_1", password: "", http: 80 }
        ]
    }
    function test_station_of_a_camera(data) {
        compare(QryCtrl.qryStationPassword(data.id), data.password)
        compare(QryCtrl.qryStationHttpPort(data.id), data.http)
    }

    function test_server_generation_and_kind_data() {
        return [
            { tag: "kesl2 station itself", fn: "isKesl2Device", id: "S_1", value: true },
            { tag: "kesl2 through the parent station", fn: "isKesl2Device", id: "S_1/C_1", value: true },
            { tag: "kesl2 of a root camera", fn: "isKesl2Device", id: "C_1", value: true },
            { tag: "kesl2 of an absent node", fn: "isKesl2Device", id: "S_1/C_9", value: false },
            { tag: "kesl1 through the parent", fn: "isKesl1Device", id: "S_2/C_1", value: true },
            { tag: "kesl1 not of another station", fn: "isKesl1Device", id: "S_1/C_1", value: false },
            { tag: "kesl1 itself", fn: "isKesl1", id: "S_2", value: true },
            { tag: "kesl2 itself", fn: "isKesl2", id: "S_1", value: true },
            { tag: "nvr station", fn: "isNVRDevice", id: "S_2/S_3", value: true },
            { tag: "nvr through the parent", fn: "isNVRDevice", id: "S_2/S_3/C_2", value: true },
            { tag: "nvr not", fn: "isNVRDevice", id: "S_2/C_1", value: false },
            { tag: "nvr absent node", fn: "isNVRDevice", id: "S_2/S_3/C_9", value: false },
            { tag: "p2p serial", fn: "isP2pDevice", id: "C_1", value: true },
            { tag: "p2p empty serial", fn: "isP2pDevice", id: "C_2", value: false },
            { tag: "p2p null serial", fn: "isP2pDevice", id: "C_3", value: false },
            { tag: "p2p no serial", fn: "isP2pDevice", id: "C_4", value: false },
            { tag: "taken over", fn: "isTakenOver", id: "S_10", value: true },
            { tag: "not taken over", fn: "isTakenOver", id: "S_2", value: false },
            { tag: "taken over, absent", fn: "isTakenOver", id: "F_1", value: false },
            { tag: "taken-over id", fn: "qryTakenOverId", id: "S_10", value: "S_1" },
            { tag: "taken-over id, no field", fn: "qryTakenOverId", id: "S_2", value: "" },
            { tag: "taken-over id, absent", fn: "qryTakenOverId", id: "F_1", value: false },
            { tag: "signed-in server", fn: "isTakenOver", id: "", value: false }
        ]
    }
    function test_server_generation_and_kind(data) {
        compare(QryCtrl[data.fn](data.id), data.value)
    }
    // The same over the list models the program's main panel holds (the plug-in's, each row's children
    // in its child model), which a recursive match does not go down into.
    function test_server_generation_and_kind_over_list_models_data() {
        return test_server_generation_and_kind_data()
    }
    function test_server_generation_and_kind_over_list_models(data) {
        panel.mdStdTopologyModel = models.standardTopology
        panel.mdFailoverTopologyModel = models.failoverTopology
        compare(QryCtrl[data.fn](data.id), data.value)
        compare(QryCtrl.qryRoleFromStdTopologyModel("S_2/S_3", "httpPortRole", 0), 8080)
    }

    function test_node_lookup() {
        var idx = QryCtrl.indexInStdTopologyModel("S_2/S_3/C_1")
        verify(idx !== undefined)
        compare(stdTree.data(idx.parent, TopologyTreeRoles.idRole), "S_2/S_3")
        compare(QryCtrl.indexInStdTopologyModel("s_2/s_3/c_1"), undefined)
        compare(QryCtrl.indexInFailoverTopologyModel("F_1"), undefined)
        compare(QryCtrl.qryRoleFromStdTopologyModel("S_2", "nameRole", "none"), "Station 2")
        compare(QryCtrl.qryRoleFromStdTopologyModel("S_2", "noSuchRole", "none"), "none")
        compare(QryCtrl.qryRoleFromStdTopologyModel("S_99", "nameRole", "none"), "none")
    }

    function test_query_from_of_a_location() {
        models.location.FindItem("C_2", true).setData("queryFromRole", MediaQuerySource.edge)
        compare(QryCtrl.qryLocationQueryFrom("C_2"), MediaQuerySource.edge)
    }

    function test_logical_tree_presence_data() {
        return [
            { tag: "root camera", cam: "C_1", relay: "", found: true },
            { tag: "with relay path", cam: "C_1", relay: "S_2/S_3", found: true },
            { tag: "camera not in the tree", cam: "C_9", relay: "S_1", found: false },
            { tag: "relay path alone", cam: "", relay: "S_2", found: false }
        ]
    }
    function test_logical_tree_presence(data) {
        compare(QryCtrl.existedInLogicalTree(data.cam, data.relay, panel.mdLogicalTree), data.found)
        var nodeID = data.relay === "" ? data.cam : data.relay + "/" + data.cam
        compare(QryCtrl.existedInLogicalTreeByNodeID(nodeID), data.found)
        compare(QryCtrl.existedInLogicalTree(data.cam, data.relay, null), false)
    }

    function test_station_list_in_walk_order() {
        compare(QryCtrl.getStationList(stdTree, TreeViewCtrl), ["", "S_1", "S_2", "S_2/S_3"])
        compare(QryCtrl.getStationList(null, TreeViewCtrl), [])
    }

    function test_traversal_visits_each_node_before_its_children() {
        var seen = []
        TreeViewCtrl.traversalAll(stdTree, null, function (index) { seen.push(stdTree.data(index, 257)) })
        compare(seen.length, 34)
        verify(seen.indexOf("S_2") < seen.indexOf("S_2/C_1"))
        verify(seen.indexOf("S_2/S_3") < seen.indexOf("S_2/S_3/C_1"))
        verify(seen.indexOf("S_2/S_3/C_2") < seen.indexOf("G_1"))
        var under = []
        var s2 = QryCtrl.indexInStdTopologyModel("S_2")
        TreeViewCtrl.traversalAll(stdTree, s2, function (index) { under.push(stdTree.data(index, 257)) })
        compare(under, ["S_2/C_1", "S_2/C_2", "S_2/S_3", "S_2/S_3/C_1", "S_2/S_3/C_2"])
    }

    function test_cameras_by_partial_name_data() {
        return [
            { tag: "any character", text: "s3 cam.", ids: ["S_2/S_3/C_1", "S_2/S_3/C_2"] },
            { tag: "case-insensitive", text: "S10 CAMERA", ids: ["S_10/C_1"] },
            { tag: "expression", text: "^camera 1[01]$", ids: ["C_10", "C_11"] },
            { tag: "open parenthesis", text: "(", ids: [] },
            { tag: "open bracket", text: "[", ids: [] },
            { tag: "nothing matches", text: "zzz", ids: [] }
        ]
    }
    function test_cameras_by_partial_name(data) {
        compare(QryCtrl.qryCamIdsByPartialName(data.text), data.ids)
    }

    function test_cameras_by_partial_name_keep_model_order() {
        var all = QryCtrl.qryCamIdsByPartialName(".")
        compare(all.length, models.camera.count)
        for (var row = 0; row < all.length; ++row)
            compare(all[row], models.camera.FindItemID(row))
    }

    function test_camera_added_later_is_found() {
        compare(QryCtrl.qryCamIdsByPartialName("late"), [])
        verify(modelFixture.insertRecord(models.camera, "camera", { idRole: "C_60", nameRole: "Late camera" }))
        compare(QryCtrl.qryCamIdsByPartialName("late"), ["C_60"])
        compare(QryCtrl.qryCameraName("C_60"), "Late camera")
    }

    // Every answer follows the models at once, through the models' own signals: a node added, a
    // record changed and a node removed are seen by the next query, in the tree the views read and
    // in the plug-in's list models alike.
    function test_answers_follow_the_models_data() {
        return [ { tag: "tree", lists: false }, { tag: "list models", lists: true } ]
    }
    function test_answers_follow_the_models(data) {
        if (data.lists)
            panel.mdStdTopologyModel = models.standardTopology
        compare(QryCtrl.qryCameraName("C_70"), "")
        verify(modelFixture.insertRecord(models.camera, "camera", { idRole: "C_70", nameRole: "Camera 70" }))
        compare(QryCtrl.qryCameraName("C_70"), "Camera 70")

        var s3Children = models.standardTopology.FindItem("S_2/S_3", true).getData("childModelRole")
        compare(QryCtrl.qryDeviceIp("S_2/S_3/C_7"), "")
        var ipOfC1 = QryCtrl.qryDeviceIp("S_2/S_3/C_1")
        verify(ipOfC1 !== "")
        verify(modelFixture.insertRecord(s3Children, "topology",
                                         { idRole: "S_2/S_3/C_7", nodeIDRole: "S_2/S_3/C_7", ipRole: "10.0.3.7" }, 0))
        compare(QryCtrl.qryDeviceIp("S_2/S_3/C_7"), "10.0.3.7")
        compare(QryCtrl.qryDeviceIp("S_2/S_3/C_1"), ipOfC1, "a node after the new one")

        verify(panel.decorate(models.standardTopology, { "S_2/S_3/C_7": { ipRole: "10.0.3.8" } }))
        compare(QryCtrl.qryDeviceIp("S_2/S_3/C_7"), "10.0.3.8")

        verify(s3Children.RemoveOne("S_2/S_3/C_7"))
        compare(QryCtrl.qryDeviceIp("S_2/S_3/C_7"), "")
        verify(QryCtrl.indexInStdTopologyModel("S_2/S_3/C_1") !== undefined)
    }

    // A camera filed under a folder of the logical tree is found whichever kind of model holds the tree.
    function test_logical_tree_presence_over_list_models_data() {
        return test_logical_tree_presence_data()
    }
    function test_logical_tree_presence_over_list_models(data) {
        panel.mdLogicalTree = models.logicalTree
        test_logical_tree_presence(data)
        var ids = QryCtrl.logicalTreeNodeIDs()
        compare(ids["S_2/S_3/C_1"], true)
        compare(ids["C_999"], undefined)
    }

    function test_dido_facts_data() {
        return [
            { tag: "camera input", id: "C_1_DI_1", index: 1, name: "Camera 1 input", value: 0, diNum: 0 },
            { tag: "camera output", id: "C_1_DO_1", index: 1, name: "Camera 1 output", value: 1, diNum: 0 },
            { tag: "external device", id: "E_1", index: 0, name: "Door controller", value: -1, diNum: 1 },
            { tag: "external device input", id: "E_1_DI_1", index: 1, name: "Door input", value: 0, diNum: 0 },
            { tag: "station input", id: "S_1_DI_1", index: 1, name: "Station 1 input", value: 0, diNum: 0 },
            { tag: "missing", id: "X_DI_1", index: -1, name: "", value: -1, diNum: 0 }
        ]
    }
    function test_dido_facts(data) {
        compare(DiDoQryCtrl.qryDiDoIndex(data.id), data.index)
        compare(DiDoQryCtrl.qryDiDoName(data.id), data.name)
        compare(DiDoQryCtrl.qryDiDoValue(data.id), data.value)
        compare(DiDoQryCtrl.qryDiNum(data.id), data.diNum)
    }

    function test_dido_camera_model_answers_first() {
        compare(DiDoQryCtrl.qryIsStationWithDiDo("C_1_DI_1"), false)
        verify(modelFixture.insertRecord(models.stationDiDo, "dido",
                                         { idRole: "C_1_DI_1", nameRole: "Station copy", baseIndexRole: 7 }))
        compare(DiDoQryCtrl.qryDiDoName("C_1_DI_1"), "Camera 1 input")
        compare(DiDoQryCtrl.qryDiDoIndex("C_1_DI_1"), 1)
        compare(DiDoQryCtrl.qryIsStationWithDiDo("C_1_DI_1"), true)
        compare(DiDoQryCtrl.qryIsStationWithDiDo("S_1_DI_1"), true)
        compare(DiDoQryCtrl.qryIsStationWithDiDo("E_1_DI_1"), false)
    }

    function test_disconnected_substations() {
        var fake = benchControl.contextProperty("TopologyMgtPlugin")
        benchControl.removeContextProperty("TopologyMgtPlugin")
        compare(DisconnectedSubstationNamesGetter.getDisconnectedSubstationNames(), [])
        benchControl.setContextProperty("TopologyMgtPlugin", fake)

        var r = TopologyMgtPlugin.returns
        r.getStandardTopologyModel = stdTree
        TopologyMgtPlugin.returns = r
        compare(DisconnectedSubstationNamesGetter.getDisconnectedSubstationNames(), ["Station 10"])

        // a station that appears later takes its place in the walk
        var s2Children = models.standardTopology.FindItem("S_2", true).getData("childModelRole")
        verify(modelFixture.insertRecord(s2Children, "topology",
                                         { idRole: "S_2/S_4", nodeIDRole: "S_2/S_4", nameRole: "Station 4",
                                           nodeTypeRole: TopologyNodeType.station, connectedRole: false }, 0))
        var rootChildren = models.standardTopology.FindItem("", false).getData("childModelRole")
        verify(modelFixture.insertRecord(rootChildren, "topology",
                                         { idRole: "S_0", nodeIDRole: "S_0", nameRole: "Station 0",
                                           nodeTypeRole: TopologyNodeType.station, connectedRole: false }, 0))
        compare(DisconnectedSubstationNamesGetter.getDisconnectedSubstationNames(),
                ["Station 0", "Station 10", "Station 4"])
    }
}
