import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"

// The device tree's folder menu, the source model behind its two checks, the streaming addresses
// and the local databases.
SideTestCase {
    id: tc
    name: "DeviceTreeMenu"

    function openMenu(p, name) {
        tryVerify(function () { return shownNames(p.tree).indexOf(name) >= 0 })
        var row = rowOf(p.tree, name)
        mouseClick(row, 60, row.height / 2, Qt.RightButton)
        var menu = findChildNamed(tc.parent, "deviceGroupRightClickMenu")
        verify(menu !== null && menu.visible, "the menu opens")
        return menu
    }

    function test_entries_data() {
        return [
            { tag: "live only", liveOnly: true, cams: true, db: true, ext: true,
              shown: ["View all cameras", "Show joystick key number", "Show streaming URL"] },
            { tag: "everything allowed", liveOnly: false, cams: true, db: true, ext: true,
              shown: ["View all cameras", "Show removed cameras", "Show local DB", "Show joystick key number",
                      "Show streaming URL"] },
            { tag: "no cameras or local databases", liveOnly: false, cams: false, db: false, ext: true,
              shown: ["View all cameras", "Show joystick key number", "Show streaming URL"] },
            { tag: "no external devices", liveOnly: false, cams: true, db: false, ext: false,
              shown: ["View all cameras", "Show removed cameras", "Show streaming URL"] }
        ]
    }
    function test_entries(data) {
        var p = makeDeviceGroup({ isLiveOnly: data.liveOnly, configAllowsCameras: data.cams,
                                  configAllowsLocalDB: data.db, configAllowsExternalDevices: data.ext })
        var menu = openMenu(p, "Station 2")
        compare(menu.shownEntries(), data.shown)
        compare(menu.cameraIDs, ["S_2/C_1", "S_2/C_2", "S_2/C_7"])
        // a camera row opens no menu
        menu.close()
        tryVerify(function () { return findChildNamed(tc.parent, "deviceGroupRightClickMenu") === null })
        var row = rowOf(p.tree, "Camera 1")
        mouseClick(row, 60, row.height / 2, Qt.RightButton)
        compare(findChildNamed(tc.parent, "deviceGroupRightClickMenu"), null)
    }

    function test_view_all_and_joystick_numbers() {
        var p = makeDeviceGroup()
        var played = spy(p, "playLive"), hint = spy(p, "showViewCellHint")
        var menu = openMenu(p, "Station 2")
        menu.optionEntered(0)
        compare(hint.count, 1)
        compare(hint.signalArguments[0][0], 3)
        verify(menu.choose("View all cameras"))
        compare(played.signalArguments[0][0], PlayLiveActionType.playToFill)
        compare(played.signalArguments[0][1], ["S_2/C_1", "S_2/C_2", "S_2/C_7"])
        tryVerify(function () { return findChildNamed(tc.parent, "deviceGroupRightClickMenu") === null }, 1000, "closed")
        verify(!p.tree.showJoystickNumbers)
        verify(openMenu(p, "Station 2").choose("Show joystick key number"))
        verify(p.tree.showJoystickNumbers)
    }

    // The four combinations of the two checks and the model each puts under the tree's filter.
    function test_source_model_follows_the_checks() {
        var removed = modelFixture.hierarchical(models.logicalTree)
        var local = modelFixture.hierarchical(models.logicalTree)
        TopologyMgtPlugin.returns.getLogicalTreeModelWithRemovedCamera = removed
        TopologyMgtPlugin.returns.getLogicalTreeModelWithLocalDB = local
        var p = makeDeviceGroup()
        var filter = p.mdlogicalTreeFilter
        var plain = filter.sourceModel
        var cases = [
            { removed: true, db: false, source: removed, onLocal: undefined },
            { removed: true, db: true, source: local, onLocal: true },
            { removed: false, db: true, source: local, onLocal: false },
            { removed: false, db: false, source: plain, onLocal: undefined }
        ]
        cases.forEach(function (c) {
            TopologyMgtPlugin.clearCalls()
            p.setSourceOptions(c.removed, c.db)
            verify(filter.sourceModel === c.source, JSON.stringify(c))
            var calls = TopologyMgtPlugin.callsOf("showRemovedCameraOnLocalDBModel")
            compare(calls.length, c.onLocal === undefined ? 0 : 1)
            if (c.onLocal !== undefined)
                compare(calls[0].args[0], c.onLocal)
            // opened again after the change
            tryVerify(function () { return shownNames(p.tree).indexOf("Camera 1") >= 0 })
        })
        // through the menu
        verify(openMenu(p, "Station 2").choose("Show removed cameras"))
        verify(p.showRemovedCamera)
        verify(filter.sourceModel === removed)
        TopologyMgtPlugin.returns = {}
    }

    function test_streaming_urls_of_a_folder() {
        ServerInfoPlugin.ipv4Address = "10.0.0.100"
        TopologyMgtPlugin.returns.getStreamingUrlListFilePath = "/tmp/streaming.txt"
        benchControl.setProcessRunnerMode("record")
        var p = makeDeviceGroup()
        verify(openMenu(p, "Station 2").choose("Show streaming URL"))
        var lines = TopologyMgtPlugin.callsOf("generateStreamingUrlListFile")[0].args[0]
        compare(lines.length, 4)
        compare(lines[0], "Folder,\tCamera Name,\tStreaming URL")
        verify(lines[1].indexOf("Station 2,\tS2 Camera 1,\trtsp://10.0.0.100:") === 0, lines[1])
        var runs = benchControl.processRunnerCalls()
        compare(runs.length, 1)
        compare(runs[0].arguments, ["/tmp/streaming.txt"])
        delete TopologyMgtPlugin.returns.getStreamingUrlListFilePath
        benchControl.setProcessRunnerMode("")
    }

    function test_recording_path_by_type_data() {
        return [
            { tag: "NVR disk", type: 0, path: "" },
            { tag: "NVR backup", type: 1, path: "/mnt/backup/rec" },
            { tag: "this system's backup", type: 2, path: "/media/ldb1" },
            { tag: "other", type: 7, path: "" }
        ]
    }
    function test_recording_path_by_type(data) {
        StandalonePlayerPlugin.returns = { getRecPathFromNVRBackup: "/mnt/backup/rec" }
        var p = makeDeviceGroup()
        compare(p.localDBControl.recordingPath("/media/ldb1", data.type), data.path)
    }

    function test_local_databases_initialise_and_refresh() {
        ClientSettingsPlugin.localDBList = ["/media/ldb1", "/media/ldb2", "/media/empty"]
        ClientSettingsPlugin.returns = { localDBType: function (dir) { return dir === "/media/ldb1" ? 2 : 0 } }
        StandalonePlayerPlugin.returns = {
            getLocInfo: function (dir, type) { return dir === "/media/empty" ? null : [{ loc: dir }] },
            getServerName: function (dir, type) { return dir === "/media/empty" ? "" : "NVR " + dir.slice(-1) }
        }
        var p = makeDeviceGroup()
        var ctrl = p.localDBControl
        var done = spy(ctrl, "isInitLocalDBDone")
        TopologyMgtPlugin.clearCalls()
        ctrl.initLocalDB()
        compare(done.count, 1)
        var names = TopologyMgtPlugin.recordedCalls().map(function (c) { return c.name })
                                     .filter(function (n) { return /^(clear|add)/.test(n) })
        compare(names, ["clearLocalDBLocations", "addNewLocation", "addNewLocalDB"])
        compare(TopologyMgtPlugin.callsOf("addNewLocation")[0].args, [[{ loc: "/media/ldb1" }], "/media/ldb1", "NVR 1"])
        compare(TopologyMgtPlugin.callsOf("addNewLocalDB")[0].args, [[{ loc: "/media/ldb2" }], "NVR 2"])
        compare(ctrl.locations.length, 3)

        // the refresh (lowered) with nothing changed hands over nothing; a changed record does
        ctrl.refreshTime = 50
        ctrl.enableAutoRefresh = true
        TopologyMgtPlugin.clearCalls()
        wait(200)
        compare(TopologyMgtPlugin.callsOf("clearLocalDBLocations").length, 0)
        StandalonePlayerPlugin.returns.getServerName = function (dir) { return "Renamed " + dir.slice(-1) }
        tryVerify(function () { return TopologyMgtPlugin.callsOf("clearLocalDBLocations").length === 1 }, 2000)
        ctrl.enableAutoRefresh = false
        ClientSettingsPlugin.returns = {}
        ClientSettingsPlugin.localDBList = []
    }

    function test_local_databases_without_the_player() {
        var player = benchControl.contextProperty("StandalonePlayerPlugin")
        benchControl.removeContextProperty("StandalonePlayerPlugin")
        ClientSettingsPlugin.localDBList = ["/media/ldb1"]
        ClientSettingsPlugin.returns = { localDBType: 2 }
        var p = makeDeviceGroup()
        var done = spy(p.localDBControl, "isInitLocalDBDone")
        p.localDBControl.standalonePlayerPlugin = null
        p.localDBControl.initLocalDB()
        compare(done.count, 1)
        compare(p.localDBControl.locations, [{ locInfo: null, recPath: "/media/ldb1", serverName: "" }])
        compare(TopologyMgtPlugin.callsOf("addNewLocation").length, 0)
        benchControl.setContextProperty("StandalonePlayerPlugin", player)
        ClientSettingsPlugin.returns = {}
    }
}
