import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/GoogleMap"
import "qrc:/Kesl2/MainPanelParts"
import "GpsFixture.js" as Fx

// The GPS map without its web view: the page's calls are made by the tests and what the map sends
// to the page is read from the published object's signals.
TestCase {
    id: tc
    name: "GPSMap"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component { id: mapComponent; CustomizeGoogleMap { width: 400; height: 300 } }
    Component { id: managerComponent; MarkerManager {} }
    Component { id: utilityComponent; GoogleMapUtility {} }
    Component { id: timerComponent; Timer { interval: 100000 } }
    Component { id: handlerComponent; LocalMountGPSHandler { active: true } }

    property var log: []
    readonly property string imageFolder: "qrc:/Kesl2/img/"

    function init() {
        benchControl.resetFake("GPSManagerPlugin")
        benchControl.resetFake("ClientSettingsPlugin")
        benchControl.resetFake("EMapPlugin")
        framework.set("localeCountry", "Norway")
        framework.clearRecords()
        log = []
    }

    // A map over the fixture's receivers with `display` on the display list, its page ready
    // unless `ready` is false, and the calls of its start cleared.
    function makeMap(display, props, ready) {
        GPSManagerPlugin.returns = { getGPSModel: modelFixture.build(Fx.receivers()) }
        ClientSettingsPlugin.gpsDisplayList = display === undefined ? ["G_1", "G_2", "L_1"] : display
        ClientSettingsPlugin.localDBList = ["/media/db1"]
        var p = { signalCheckInterval: 100000, signalWarningDelay: 100000, getAllGPSLastPositionDelayTime: 0 }
        for (var k in props)
            p[k] = props[k]
        var map = createTemporaryObject(mapComponent, tc, p)
        Fx.recordPage(map.publishedObject, log)
        if (ready !== false) {
            map.publishedObject.mapInitialFinished()
            tryVerify(function () { return GPSManagerPlugin.callsOf("getLastPosition").length > 0 })
        }
        GPSManagerPlugin.clearCalls()
        log.length = 0
        return map
    }
    function pageCalls(name) { return Fx.of(log, name) }
    function lastMarker(key) {
        var all = pageCalls("addMarker").filter(function (a) { return a[0] === key })
        return all.length ? all[all.length - 1] : null
    }
    function image(name) { return imageFolder + name }

    // ---- marker table and utility ----

    function test_marker_manager() {
        var m = createTemporaryObject(managerComponent, tc)
        var e = m.insert("A", null, null, null, null)
        compare([e.gpsId, e.signalCheckTimer, e.colorIdx], ["", null, 0])
        compare(m.getCloneLastGpsInfo("A"), { latitude: 0, longitude: 0, status: "", speedOverGround: 0, timestamp: 0 })
        for (var i = 1; i < 13; ++i)
            m.insert("K" + i, "G" + i)
        compare(m.getColorIndex("K12"), 0, "the thirteenth receiver starts the colours again")
        compare(m.getColor(GPSSignalStatus.strong, "K12"), "#541a86")
        compare(m.getColor(GPSSignalStatus.strong, "K1"), "#192fff")
        compare(m.getColorIndex("nobody"), 0)
        compare(m.getAllGPSIds().length, 13)

        var t = createTemporaryObject(timerComponent, tc)
        t.start()
        m.insert("T", "G_T", t, { latitude: 5 }, 3)
        compare(m.updateLastGpsInfo("T", null, 7, "A", null, 99),
                { latitude: 5, longitude: 7, status: "A", speedOverGround: 0, timestamp: 99 })
        compare(m.getGpsData("T").colorIdx, 3)
        compare(m.getMarkerKeysById("G_T"), ["T"])
        m.remove("T")
        verify(!m.contains("T"))
        tryVerify(function () { return t === null || !t.running }, 1000, "the timer is stopped and destroyed")
        compare(m.updateLastGpsInfo("T", 1, 1), null)
    }

    function test_colour_and_icon_data() {
        return [
            { tag: "strong", status: GPSSignalStatus.strong, colour: "#009fa8", icon: "settings_map_icon_gps_009fa8.png" },
            { tag: "invalid", status: GPSSignalStatus.invalid, colour: "#616161",
              icon: "settings_map_icon_gps_default_lowSignal.svg" },
            { tag: "none", status: GPSSignalStatus.none, colour: "#999999", icon: "settings_map_icon_gps_default_noSignal.svg" },
            { tag: "weak", status: GPSSignalStatus.weak, colour: "#999999", icon: "settings_map_icon_gps_default_noSignal.svg" }
        ]
    }
    function test_colour_and_icon(data) {
        var m = createTemporaryObject(managerComponent, tc)
        m.insert("K", "G", null, null, 2)
        compare(m.getColor(data.status, "K"), data.colour)
        compare(m.getStatusImage(data.status, "K"), image(data.icon))
    }

    function test_fix_status_data() {
        return [
            { tag: "A", text: "A", status: GPSSignalStatus.strong }, { tag: "V", text: "V", status: GPSSignalStatus.invalid },
            { tag: "empty", text: "", status: GPSSignalStatus.none }, { tag: "missing", text: undefined, status: GPSSignalStatus.none }
        ]
    }
    function test_fix_status(data) { compare(GPSSignalStatus.fromFixStatus(data.text), data.status) }

    function test_utility_data() {
        return [
            { tag: "playback key", call: "genPlaybackMarkerKey", args: ["G_1"], result: "G_1_pb" },
            { tag: "is playback", call: "isPlaybackMarkerKey", args: ["G_1_pb"], result: true },
            { tag: "live key", call: "isPlaybackMarkerKey", args: ["G_1"], result: false },
            { tag: "suffix alone", call: "isPlaybackMarkerKey", args: ["_pb"], result: false },
            { tag: "complete", call: "hasGPSCompletedInfo", args: ["G_1"], result: true },
            { tag: "empty host", call: "hasGPSCompletedInfo", args: ["G_3"], result: false },
            { tag: "unknown", call: "hasGPSCompletedInfo", args: ["X"], result: false },
            { tag: "related map used", call: "getRelatedMapId", args: ["G_1"], result: "M_7" },
            { tag: "related map not used", call: "getRelatedMapId", args: ["G_2"], result: "" },
            { tag: "name", call: "getGPSDeviceName", args: ["G_2"], result: "Van 2" },
            { tag: "name of unknown", call: "getGPSDeviceName", args: ["X"], result: "" },
            { tag: "mounted", call: "isLocalMountId", args: ["L_1"], result: true },
            { tag: "relay", call: "getRelayPath", args: ["G_2"], result: "S_1/S_2" },
            { tag: "on display list", call: "isOnDisplayList", args: ["G_2"], result: true },
            { tag: "not on display list", call: "isOnDisplayList", args: ["G_3"], result: false }
        ]
    }
    function test_utility(data) {
        ClientSettingsPlugin.gpsDisplayList = ["G_1", "G_2"]
        var u = createTemporaryObject(utilityComponent, tc, { gpsModel: modelFixture.build(Fx.receivers()) })
        compare(u[data.call].apply(u, data.args), data.result)
    }

    function test_counting_and_visibility_data() {
        return [
            { tag: "live", settingMode: false, id: "G_1", counted: true, focus: "", shown: true },
            { tag: "live not listed", settingMode: false, id: "G_3", counted: true, focus: "", shown: false },
            { tag: "mounted", settingMode: false, id: "L_1", counted: true, focus: "", shown: true },
            { tag: "mounted in setting mode", settingMode: true, id: "L_1", counted: false, focus: "L_1", shown: true },
            { tag: "setting mode focused", settingMode: true, id: "G_3", counted: true, focus: "G_3", shown: true },
            { tag: "setting mode other", settingMode: true, id: "G_1", counted: true, focus: "G_3", shown: false }
        ]
    }
    function test_counting_and_visibility(data) {
        var map = makeMap(["G_1", "L_1"], { settingMode: data.settingMode }, false)
        map.markerManager.insert(data.id, data.id)
        map.focusMarker(data.focus)
        compare(map.logic.counted(data.id), data.counted)
        compare(map.logic.shown(data.id), data.shown)
    }

    // ---- page ready ----

    function test_page_ready_data() {
        return [
            { tag: "shown receivers", display: ["L_1", "G_2"], settingMode: false, focus: "G_2", pending: true,
              list: true, entries: ["G_1", "G_2", "G_3", "L_1"] },
            { tag: "only mounted shown", display: ["L_1"], settingMode: false, focus: "L_1", pending: true,
              list: true, entries: ["G_1", "G_2", "G_3", "L_1"] },
            { tag: "none shown", display: [], settingMode: false, focus: "", pending: false, list: true,
              entries: ["G_1", "G_2", "G_3", "L_1"] },
            { tag: "setting mode", display: [], settingMode: true, focus: "G_1", pending: true, list: false,
              entries: ["G_1", "G_2", "G_3"] }
        ]
    }
    function test_page_ready(data) {
        var map = makeMap(data.display, { settingMode: data.settingMode, getAllGPSLastPositionDelayTime: 50 }, false)
        map.publishedObject.mapInitialFinished()
        compare(map.focusMarkerKey, data.focus)
        compare(map.logic.warningPending, data.pending)
        compare(map.warningPanel.shown, data.focus === "")
        if (data.focus === "") {
            compare(map.warningPanel.message, "GPS signal not found")
            compare(pageCalls("findPlaceAndSetCenter"), [["Norway"]])
        }
        compare(map.informationPanel.opened, data.focus !== "")
        compare(map.listPanel.opened, data.list)
        compare(map.markerManager.getAllMarkerKeys(), data.entries)
        compare(GPSManagerPlugin.callsOf("getLastPosition").length, 0, "asked after the delay")
        tryVerify(function () { return GPSManagerPlugin.callsOf("getLastPosition").length === 3 })
        compare(GPSManagerPlugin.callsOf("getLastPosition")[1].args, ["G_2", "S_1/S_2"])
        compare(GPSManagerPlugin.callsOf("getLocalMountLastPosition").map(function (c) { return c.args }),
                data.settingMode ? [] : [["L_1", ["/media/db1"]]])
    }

    function test_warning_shows_when_no_fix_comes() {
        var map = makeMap(["G_1"], { signalWarningDelay: 30 }, false)
        map.publishedObject.mapInitialFinished()
        tryCompare(map.warningPanel, "shown", true)
        compare(map.warningPanel.message, "GPS signal not found")
        var quiet = makeMap(["G_1"], { signalWarningDelay: 200 }, false)
        quiet.publishedObject.mapInitialFinished()
        GPSManagerPlugin.emitNow("gpsInformationReceived", { id: "G_1", latitude: 1, longitude: 2, status: "A" })
        verify(!quiet.logic.warningPending)
        wait(300)
        verify(!quiet.warningPanel.shown)
    }

    // ---- fixes ----

    function test_live_fix_data() {
        return [
            { tag: "strong focused", id: "G_1", status: "A", image: "settings_map_icon_gps_541a86.png", colour: "#541a86",
              centred: true },
            { tag: "invalid focused", id: "G_1", status: "V", image: "settings_map_icon_gps_default_lowSignal.svg",
              colour: "#616161", centred: true },
            { tag: "no status", id: "G_1", status: "", image: "settings_map_icon_gps_default_noSignal.svg",
              colour: "#999999", centred: true },
            { tag: "other receiver", id: "G_2", status: "A", image: "settings_map_icon_gps_192fff.png", colour: "#192fff",
              centred: false },
            { tag: "focused not following", id: "G_1", status: "A", follow: false, image: "settings_map_icon_gps_541a86.png",
              colour: "#541a86", centred: false },
            { tag: "unknown receiver", id: "X_9", status: "A" }
        ]
    }
    function test_live_fix(data) {
        var map = makeMap()
        map.enableUpdateCenter = data.follow !== false
        log.length = 0
        map.informationPanel.lastInfo = null
        GPSManagerPlugin.emitNow("gpsInformationReceived",
                                 { id: data.id, latitude: 25.5, longitude: 121.5, status: data.status, speedOverGround: 3,
                                   timestamp: 1000 })
        if (!data.image) {
            compare(log, [])
            return
        }
        compare(lastMarker(data.id), [data.id, data.id === "G_1" ? "Van 1" : "Van 2", 25.5, 121.5, image(data.image),
                                      data.colour, true])
        compare(pageCalls("setCenter"), data.centred ? [[25.5, 121.5]] : [])
        compare(map.informationPanel.lastInfo !== null, data.id === "G_1")
        if (data.id === "G_1")
            compare([map.informationPanel.lastInfo.name, map.informationPanel.lastInfo.latitude], ["Van 1", 25.5])
        compare(map.markerManager.getCloneLastGpsInfo(data.id).status, data.status)
        verify(map.markerManager.getGpsData(data.id).signalCheckTimer.running)
    }

    function test_signal_lost() {
        var map = makeMap(["G_1", "G_2"], { signalCheckInterval: 80 })
        GPSManagerPlugin.emitNow("gpsInformationReceived", { id: "G_2", latitude: 1, longitude: 2, status: "A" })
        compare(lastMarker("G_2")[5], "#192fff")
        tryVerify(function () { return lastMarker("G_2")[5] === "#999999" }, 3000)
        compare(lastMarker("G_2").slice(2, 5), [1, 2, image("settings_map_icon_gps_default_noSignal.svg")])
        compare(map.markerManager.getCloneLastGpsInfo("G_2").status, "")
    }

    function test_uncounted_fix_changes_nothing() {
        var map = makeMap(["G_1", "L_1"], { settingMode: true })
        GPSManagerPlugin.emitNow("gpsInformationReceived", { id: "L_1", latitude: 1, longitude: 2, status: "A" })
        GPSManagerPlugin.emitNow("getLastPositionResponsed", true, "L_1", { latitude: 1, longitude: 2, timestamp: 5 })
        compare(log, [])
    }

    function test_last_position_data() {
        return [
            { tag: "focused", id: "G_1", success: true, centre: [[3, 4]], marker: true, place: [] },
            { tag: "other", id: "G_2", success: true, centre: [], marker: true, place: [] },
            { tag: "failed focused", id: "G_1", success: false, centre: [], marker: false, place: [["Norway"]] },
            { tag: "failed other", id: "G_2", success: false, centre: [], marker: false, place: [] }
        ]
    }
    function test_last_position(data) {
        var map = makeMap()
        log.length = 0
        GPSManagerPlugin.emitNow("getLastPositionResponsed", data.success, data.id, { latitude: 3, longitude: 4, timestamp: 9 })
        compare(pageCalls("setCenter"), data.centre)
        compare(pageCalls("findPlaceAndSetCenter"), data.place)
        compare(lastMarker(data.id) !== null, data.marker)
        if (data.marker) {
            compare(lastMarker(data.id)[5], "#999999")
            compare(map.markerManager.getCloneLastGpsInfo(data.id).timestamp, 9)
        }
    }

    // ---- focus, playback, recorded fixes ----

    function test_click_data() {
        return [
            { tag: "playback marker", playing: true, click: "G_1_pb", focus: "G_1_pb", pbLeft: true, viewer: "" },
            { tag: "live marker of the one playing", playing: true, click: "G_1", focus: "G_1", pbLeft: false,
              viewer: "M_7" },
            { tag: "another receiver while playing", playing: true, click: "G_2", focus: "G_2", pbLeft: false, viewer: "" },
            { tag: "another receiver", playing: false, click: "G_2", focus: "G_2", pbLeft: false, viewer: "" },
            { tag: "bound receiver", playing: false, click: "G_1", focus: "G_1", pbLeft: false, viewer: "M_7" }
        ]
    }
    function test_click(data) {
        var map = makeMap()
        if (data.playing)
            compare(map.startPlayback(), "G_1_pb")
        var clicked = []
        map.gpsMarkerClicked.connect(function (k, id) { clicked.push([k, id]) })
        map.publishedObject.markerBeClicked(data.click, 120, 80)
        compare(clicked, [[data.click, data.click.replace("_pb", "")]])
        compare(map.focusMarkerKey, data.focus)
        compare(map.markerManager.contains("G_1_pb"), data.pbLeft)
        compare(map.emapViewer.mapId, data.viewer)
        if (data.viewer !== "")
            compare([map.emapViewer.basePos.x, map.emapViewer.basePos.y], [120, 80])
    }

    function test_playback() {
        var map = makeMap()
        compare(map.stopPlayback(), "", "nothing plays")
        GPSManagerPlugin.emitNow("gpsInformationReceived", { id: "G_1", latitude: 1, longitude: 2, status: "A" })
        log.length = 0
        compare(map.startPlayback(), "G_1_pb")
        compare(map.focusMarkerKey, "G_1_pb")
        compare(map.markerManager.getColorIndex("G_1_pb"), map.markerManager.getColorIndex("G_1"))
        compare(map.markerManager.getGpsData("G_1_pb").signalCheckTimer, null)
        compare(pageCalls("setOpacity"), [["G_1", 0.5]])
        compare(lastMarker("G_1_pb"), ["G_1_pb", "Van 1", 1, 2, image("settings_map_icon_gps_default_noSignal.svg"),
                                       "#999999", true])

        // recorded fixes: applied to the playback key, appended unless the timeline is dragged
        log.length = 0
        GPSManagerPlugin.emitNow("getRecordResponse", true, "G_1", { latitude: 5, longitude: 6, status: "A", timestamp: 7 })
        compare(lastMarker("G_1_pb")[5], "#541a86")
        compare(pageCalls("updatePathPosition"), [["G_1_pb", 5, 6, "#541a86", true]])
        map.timelineDragging = true
        GPSManagerPlugin.emitNow("getRecordResponse", true, "G_1", { latitude: 7, longitude: 8, status: "V" })
        compare(pageCalls("updatePathPosition").length, 1)
        compare(lastMarker("G_1_pb")[5], "#616161")
        GPSManagerPlugin.emitNow("getRecordResponse", false, "G_1", null)
        compare(map.informationPanel.message, "No data")
        compare(lastMarker("G_1_pb")[5], "#999999")
        GPSManagerPlugin.emitNow("getRecordResponse", true, "G_2", { latitude: 9, longitude: 9, status: "A" })
        compare(lastMarker("G_2_pb"), null)

        log.length = 0
        compare(map.stopPlayback(), "G_1")
        compare(map.focusMarkerKey, "G_1")
        verify(!map.markerManager.contains("G_1_pb"))
        compare(pageCalls("deleteMarker"), [["G_1_pb"]])
        compare(pageCalls("deletePath"), [["G_1_pb"]])
        compare(pageCalls("setOpacity"), [["G_1", 1]])
        compare(pageCalls("setMarkerName"), [["G_1", "Van 1"]])
    }

    // ---- paths ----

    function test_paths_data() {
        var h = 3600000, end = 1700000000000
        return [
            { tag: "six hours", id: "G_1", start: end - 6 * h, end: end, asks: [[end - 6 * h, end]] },
            { tag: "one day", id: "G_1", start: end - 24 * h, end: end,
              asks: [[end - 6 * h, end], [end - 12 * h, end - 6 * h - 1000], [end - 18 * h, end - 12 * h - 1000],
                     [end - 24 * h, end - 18 * h - 1000]] },
            { tag: "start at end", id: "G_1", start: end, end: end, asks: [] },
            { tag: "start after end", id: "G_1", start: end + 1, end: end, asks: [] },
            { tag: "mounted", id: "L_1", start: end - 24 * h, end: end, asks: [[end - 24 * h, end]], mounted: true }
        ]
    }
    function test_paths(data) {
        var map = makeMap(["G_1", "L_1"])
        map.focusMarker(data.id)
        map.startPlayback()
        var key = data.id + "_pb"
        log.length = 0
        map.getGPSRecordPath(data.id, data.start, data.end, key)
        var asked = []
        for (var i = 0; i < data.asks.length; ++i) {
            var calls = GPSManagerPlugin.callsOf(data.mounted ? "getLocalMountRecordPositions" : "getRecordPositions")
            compare(calls.length, i + 1)
            var a = calls[i].args
            if (data.mounted) {
                compare(a, [data.id, ["/media/db1"], data.start, data.end, key])
                GPSManagerPlugin.emitNow("getRecordPositionsResponsed", true, data.id,
                                         [{ latitude: 1, longitude: 1 }], a[4])
                continue
            }
            asked.push([a[2], a[3]])
            compare(a[4].queryingId, GPSManagerPlugin.queryId)
            verify(GPSManagerPlugin.queryId !== "")
            // each chunk answers one position: its start
            GPSManagerPlugin.emitNow("getRecordPositionsResponsed", true, data.id,
                                     [{ latitude: a[2] / 1e12, longitude: i }], a[4])
        }
        if (!data.mounted)
            compare(asked, data.asks)
        compare(GPSManagerPlugin.callsOf("getRecordPositions").length + GPSManagerPlugin.callsOf("getLocalMountRecordPositions").length,
                data.asks.length)
        var paths = pageCalls("addPath")
        compare(paths.length, data.asks.length)
        if (paths.length > 0 && !data.mounted) {
            var last = paths[paths.length - 1]
            compare(last[0], key)
            compare(last[1].map(function (p) { return p.lng }), data.asks.map(function (x, i) { return i }).reverse(),
                    "oldest first")
            compare(last[2], data.id === "G_1" ? "#541a86" : "")
        }
    }

    function test_stale_path_answers() {
        var map = makeMap()
        map.startPlayback()
        map.getGPSRecordPath("G_1", 0, 1000, "G_1_pb")
        var old = GPSManagerPlugin.callsOf("getRecordPositions")[0].args[4]
        map.getGPSRecordPath("G_1", 0, 2000, "G_1_pb")
        var current = GPSManagerPlugin.callsOf("getRecordPositions")[1].args[4]
        verify(old.queryingId !== current.queryingId)
        var points = [{ latitude: 1, longitude: 2 }]
        GPSManagerPlugin.emitNow("getRecordPositionsResponsed", true, "G_1", points, old)
        var other = JSON.parse(JSON.stringify(current))
        other.markerKey = "G_2_pb"
        GPSManagerPlugin.emitNow("getRecordPositionsResponsed", true, "G_1", points, other)
        GPSManagerPlugin.emitNow("getRecordPositionsResponsed", true, "G_1", points, "G_1_pb")
        compare(pageCalls("addPath"), [])
        GPSManagerPlugin.emitNow("getRecordPositionsResponsed", false, "G_1", [], current)
        compare(map.warningPanel.message, "Failed to load path")
        compare(pageCalls("addPath"), [])
    }

    // ---- receivers coming and going, display list ----

    function test_receivers_coming_and_going() {
        var map = makeMap(["G_1", "G_2"])
        var removed = []
        map.gpsRemoved.connect(function (k) { removed.push(k) })
        map.markerManager.remove("G_3")
        map.listPanel.item.setGPSDataMap([])
        GPSManagerPlugin.emitNow("addGPSBroadcast", "G_3")
        verify(map.markerManager.contains("G_3"))
        compare(ClientSettingsPlugin.callsOf("addDisplayGPSes")[0].args, [["G_3"]])
        compare(GPSManagerPlugin.callsOf("getLastPosition")[0].args, ["G_3", ""])
        compare(map.listPanel.item.rows.map(function (r) { return r.idRole }), ["L_1", "G_1", "G_2"],
                "the list is refreshed, by name: receivers without an address are not listed")

        map.startPlayback()
        GPSManagerPlugin.emitNow("updateGPSResponse", true, "G_1")
        compare(pageCalls("setMarkerName").filter(function (a) { return a[1] === "Van 1" }), [["G_1_pb", "Van 1"]],
                "the live marker keeps no label while it plays back")

        map.emapViewer.open("M_7", Qt.point(1, 1))
        GPSManagerPlugin.emitNow("deleteGPSBroadcast", "G_1")
        compare(removed.sort(), ["G_1", "G_1_pb"])
        compare(map.focusMarkerKey, "")
        verify(!map.informationPanel.opened)
        verify(!map.emapViewer.visible)
        compare(map.emapViewer.mapId, "")
        verify(pageCalls("deleteMarker").some(function (a) { return a[0] === "G_1" }))
        verify(pageCalls("deletePath").some(function (a) { return a[0] === "G_1_pb" }))
        compare(ClientSettingsPlugin.callsOf("removeDisplayGPSes")[0].args, [["G_1"]])
    }

    function test_local_mount_update_data() {
        return [
            { tag: "mounted gone", before: ["G_1", "L_1"], ids: [], after: ["G_1"], focus: "G_1" },
            { tag: "kept", before: ["G_1", "L_1"], ids: ["L_1"], after: ["G_1", "L_1"], focus: "G_1" },
            { tag: "first into an empty table", before: [], ids: ["L_1", "X_9"], after: ["L_1"], focus: "L_1", asked: ["L_1"] }
        ]
    }
    function test_local_mount_update(data) {
        var map = makeMap(["G_1"])
        map.logic.clearAll()
        data.before.forEach(function (id) { map.markerManager.insert(id, id) })
        map.focusMarker(data.before.length ? data.before[0] : "")
        map.enableUpdateCenter = false
        GPSManagerPlugin.emitNow("updateGPSInfoFromLocalMountResp", data.ids)
        compare(map.markerManager.getAllMarkerKeys(), data.after)
        compare(map.focusMarkerKey, data.focus)
        compare(map.enableUpdateCenter, data.before.length === 0)
        compare(GPSManagerPlugin.callsOf("getLocalMountLastPosition").map(function (c) { return c.args[0] }), data.asked || [])
    }

    function test_display_list() {
        var map = makeMap(["G_1", "G_2"])
        map.startPlayback()
        var displayed = []
        map.gpsMarkerDisplayed.connect(function (k, s) { displayed.push([k, s]) })
        ClientSettingsPlugin.gpsDisplayList = ["G_2"]
        compare(displayed, [["G_1", false], ["G_2", true], ["G_3", false], ["L_1", false], ["G_1_pb", false]])
        verify(!map.markerManager.contains("G_1_pb"), "a hidden playback marker stops playback")
        compare(map.focusMarkerKey, "G_1")
        compare(pageCalls("updateMarkerDisplay").slice(0, 2), [["G_1", false], ["G_2", true]])
        verify(framework.logs.some(function (l) { return l.module === "GoogleMapWidget" && l.text === "GPS [G_2] display:true" }),
               JSON.stringify(framework.logs))
    }

    function test_update_marker_path_visibility() {
        var map = makeMap(["G_1", "G_2"])
        log.length = 0
        map.updateMarkerPathVisibility("G_2")
        compare(map.focusMarkerKey, "G_2")
        compare(pageCalls("setMarkerToCenter"), [["G_2"]])
        compare(pageCalls("updateMarkerDisplay").length, 4)
    }

    function test_destruction_clears_everything() {
        var map = makeMap()
        map.startPlayback()
        var channel = map.publishedObject
        log.length = 0
        map.destroy()
        tryVerify(function () { return log.length > 0 })
        compare(pageCalls("deleteMarker").map(function (a) { return a[0] }).sort(), ["G_1", "G_1_pb", "G_2", "G_3", "L_1"])
        compare(pageCalls("deletePath").length, 5)
        compare(pageCalls("changeFocusMarker")[0], [""])
    }

    // A database mounted through the real handler: its receiver joins the display list, and the
    // manager's answer puts its marker on the map, its last position asked from the databases.
    function test_mounted_receiver_with_the_handler() {
        var map = makeMap(["G_1"])
        benchControl.resetFake("StandalonePlayerPlugin")
        StandalonePlayerPlugin.returns = { getGPSInfo: function (folder) { return folder === "/media/db2" ? { gpsID: "L_1" } : null } }
        ClientSettingsPlugin.returns = { addDisplayGPSes: function (ids) { this.gpsDisplayList = this.gpsDisplayList.concat(ids) } }
        map.logic.clearAll()
        createTemporaryObject(handlerComponent, tc)
        ClientSettingsPlugin.localDBList = ["/media/db1", "/media/db2"]
        ClientSettingsPlugin.emitNow("addLocalDBResp", true, "/media/db2")
        compare(ClientSettingsPlugin.gpsDisplayList, ["G_1", "L_1"])
        GPSManagerPlugin.emitNow("updateGPSInfoFromLocalMountResp", ["L_1"])
        compare(GPSManagerPlugin.callsOf("getLocalMountLastPosition")[0].args, ["L_1", ["/media/db1", "/media/db2"]])
        GPSManagerPlugin.emitNow("getLastPositionResponsed", true, "L_1", { latitude: 8, longitude: 9, timestamp: 1 })
        compare(lastMarker("L_1"), ["L_1", "Mounted", 8, 9, image("settings_map_icon_gps_default_noSignal.svg"), "#999999", true])
        compare(map.focusMarkerKey, "L_1")
    }
}
