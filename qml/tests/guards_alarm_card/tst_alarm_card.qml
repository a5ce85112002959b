import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "../common"
import "AlarmCardSuite.js" as AlarmCardSuite

// The alarm card in the stand-in main panel: opening by permission, placement, replacement, the
// camera's live picture from a hidden tile over the media stand-in and the play button, the bell
// over the live alarm list, closing, fail-over and joystick notices.
TestCase {
    id: tc
    name: "AlarmCard"
    width: 1280
    height: 720
    visible: true
    when: windowShown

    FixtureMainPanel { id: fixture }
    property var models: ({})
    readonly property var fm: MediaFixture
    property var live: null

    // 2026-01-05 03:04:05 UTC, 11:04:05 in Taipei
    readonly property real alarmTime: Date.UTC(2026, 0, 5, 3, 4, 5)

    Component {
        id: harnessComponent
        GuardsMainPanelHarness {}
    }

    function initTestCase() {
        models = fixture.load("topology")
    }
    function cleanupTestCase() {
        ClientSettingsPlugin.substationStreamingRelay = false
        fixture.unload()
    }
    function init() {
        AlarmCardSuite.signIn(fm, true)
        UserManagementPlugin.permissionList = [permAlarmOperation, permPlayback]
        verify(zoneClock.use("Asia/Taipei"))
        live = modelFixture.build({ kind: "alarm", items: [
            { idRole: "r1", alarmIDRole: "101", nameRole: "Door alarm", soundingRole: true },
            { idRole: "r2", alarmIDRole: "102", nameRole: "Quiet alarm", soundingRole: false } ] })
        AlarmSearchPlugin.returns = { getLiveModel: live }
        for (var f of [AlarmSearchPlugin, LogManagerPlugin, TopologyMgtPlugin])
            f.clearCalls()
    }
    function cleanup() {
        UserManagementPlugin.permissionList = []
    }
    readonly property int permAlarmOperation: 3
    readonly property int permPlayback: 1

    function makePanel() {
        var p = createTemporaryObject(harnessComponent, tc)
        benchControl.waitForFrame(p)
        return p
    }
    function trigger(alarmId, name, nodeID, deviceName, triggerType, triggerEvent, value) {
        AlarmManagerPlugin.alarmTriggered(alarmId, name, nodeID, alarmTime, deviceName, triggerType, 0, triggerEvent,
                                          value === undefined ? "" : value)
    }
    function card(p) {
        return p.alarmNotifyLoader.panel
    }
    function retriever(p) {
        return p.alarmNotifyLoader.snapshotRetriever
    }
    // Moves the media clock until the card shows the camera's picture.
    function pictureShows(c) {
        var picture = findChild(c, "alarmSnapshot")
        for (var i = 0; i < 200 && !picture.visible; ++i) {
            wait(5)
            fm.advance(40)
        }
        tryCompare(picture, "visible", true)
    }
    function settle(c) {
        tryCompare(findChild(c, "alarmNotifySlide"), "running", false)
    }
    function iconName(c) {
        var s = String(findChild(c, "alarmPlaceholderIcon").source)
        return s.substring(s.lastIndexOf("/") + 1)
    }

    function test_without_alarm_permission_nothing_opens() {
        UserManagementPlugin.permissionList = [permPlayback]
        var p = makePanel()
        trigger("101", "Door alarm", "C_1", "Camera 1", "CamConn", "Lost")
        compare(card(p), null)
        // no stream was opened
        verify(retriever(p).idle)
        compare(retriever(p).viewCell, null)
    }

    function test_card_shows_the_alarm_and_sits_under_the_toolbar() {
        var p = makePanel()
        trigger("102", "Quiet alarm", "C_2", "Camera 2", "CamConn", "Lost")
        var c = card(p)
        verify(c)
        verify(c.visible)
        compare(c.objectName, "alarmNotificationPanel")
        compare(findChild(c, "alarmNotifyTitle").text, "Quiet alarm")
        compare(c.description, "<font color=\"#f5a623\">Camera 2</font> is disconnected")
        compare(findChild(c, "alarmNotifyTime").text, "11:04:05")
        compare(c.alarmId, "102")
        // slides in over 500 ms
        compare(findChild(c, "alarmNotifySlide").duration, 500)
        compare(findChild(c, "alarmNotifySlide").easing.type, Easing.InOutQuart)
        verify(findChild(c, "alarmNotifySlide").running)
        settle(c)
        var topLeft = c.mapToItem(p, 0, 0)
        compare(topLeft.y, p.mainPnlToolbar.height + 10)
        compare(topLeft.x + c.width, p.width - 10)
        verify(c.height >= 114)
        compare(c.width, 384)
        // a long sentence makes the card grow
        trigger("102", "Quiet alarm", "C_2", "A very long camera name that goes on and on and on and wraps over several lines",
                "CamConn", "Lost")
        settle(c)
        verify(c.height > 114)
    }

    function test_second_alarm_replaces_the_card_and_slides_it_in_again() {
        var p = makePanel()
        trigger("102", "Quiet alarm", "C_2", "Camera 2", "CamConn", "Lost")
        var c = card(p)
        settle(c)
        AlarmManagerPlugin.alarmTriggered("103", "Fan alarm", "", Date.UTC(2026, 0, 5, 4, 0, 0), "NVR", "FanStatus", 0,
                                          "Error", "")
        compare(card(p), c)
        verify(findChild(c, "alarmNotifySlide").running)
        verify(c.mapToItem(p, 0, 0).x + c.width > p.width - 10)
        compare(findChild(c, "alarmNotifyTitle").text, "Fan alarm")
        compare(c.description, "<font color=\"#f5a623\">NVR</font> fan error")
        compare(findChild(c, "alarmNotifyTime").text, "12:00:00")
        compare(iconName(c), "illustration_alarm_notify_system.svg")
        settle(c)
        compare(c.mapToItem(p, 0, 0).x + c.width, p.width - 10)
    }

    function test_placeholder_icon_by_trigger_type_data() {
        var rows = []
        var table = {
            camera: ["CamEvent", "RecStatus", "CamConn"],
            station: ["StationConn"],
            system: ["StorageConn", "StorageCap", "StorageCapacity", "SysNetwork", "SysVirMem", "FanStatus", "GpsConn",
                     "GpsSpeed", "Gsensor", "SysVcaAreaReport"],
            station_io: ["ExtIODevice", "DIOStatus"],
            no_image: ["ExtTCPMessage", "Unknown"]
        }
        for (var icon in table)
            for (var i = 0; i < table[icon].length; ++i)
                rows.push({ tag: table[icon][i], type: table[icon][i], icon: "illustration_alarm_notify_" + icon + ".svg" })
        return rows
    }
    function test_placeholder_icon_by_trigger_type(d) {
        var p = makePanel()
        trigger("102", "Quiet alarm", "C_2", "Camera 2", d.type, "")
        var c = card(p)
        compare(iconName(c), d.icon)
        verify(findChild(c, "alarmPlaceholderIcon").visible)
    }

    function test_values_that_are_not_json_still_open_the_card_data() {
        return [
            { tag: "GpsSpeed", type: "GpsSpeed", event: "" },
            { tag: "CrowdDetection", type: "CamEvent", event: "CrowdDetection" },
            { tag: "SysVcaAreaReport", type: "SysVcaAreaReport", event: "" },
            { tag: "FieldDetection", type: "CamEvent", event: "FieldDetection" }
        ]
    }
    function test_values_that_are_not_json_still_open_the_card(d) {
        var p = makePanel()
        trigger("102", "Broken value", "C_2", "Camera 2", d.type, d.event, "not {json")
        var c = card(p)
        verify(c && c.visible)
        compare(c.description, "")
        compare(findChild(c, "alarmNotifyTitle").text, "Broken value")
        compare(findChild(c, "alarmNotifyTime").text, "11:04:05")
        verify(String(findChild(c, "alarmPlaceholderIcon").source) !== "")
    }

    // A camera two stations down: its hidden tile plays it through the server's relay.
    function test_camera_snapshot_and_recording_status() {
        var p = makePanel()
        var r = retriever(p)
        var asked = signalSpy.createObject(tc, { target: r, signalName: "snapshotRetrieved" })
        trigger("102", "Quiet alarm", "S_2/S_3/C_1", "S3 Camera 1", "CamEvent", "Motion", "0")
        var c = card(p)
        // a hidden 320 x 240 tile of the node, live
        verify(!r.idle)
        compare(r.viewCell.nodeID, "S_2/S_3/C_1")
        compare([r.viewCell.width, r.viewCell.height, r.viewCell.visible], [320, 240, false])
        // the placeholder until the picture comes; no status asked before it
        verify(findChild(c, "alarmPlaceholderIcon").visible)
        compare(TopologyMgtPlugin.callsOf("getCameraStatus").length, 0)
        pictureShows(c)
        compare(asked.count, 1)
        verify(!findChild(c, "alarmPlaceholderIcon").visible)
        // the tile's own decoded frame, handed back as a picture: no file is kept
        verify(String(findChild(c, "alarmSnapshot").source).indexOf("data:image/jpeg;base64,") === 0)
        compare(findChild(c, "alarmSnapshot").status, Image.Ready)
        compare(findChild(c, "alarmSnapshot").width, 148)
        compare(asked.signalArguments[0][1], Qt.size(640, 360))
        // the stream closes with the answer
        verify(r.idle)
        tryCompare(r, "viewCell", null)
        // the status of the node's camera is asked with its camera id and relay path
        compare(TopologyMgtPlugin.callsOf("getCameraStatus").map(function (x) { return x.args }), [["C_1", "S_2/S_3"]])
        verify(!c.enablePlayback)
        // another node's answer is ignored
        TopologyMgtPlugin.getCameraStatusResp("C_1", { isRecording: true })
        verify(!c.enablePlayback)
        TopologyMgtPlugin.getCameraStatusResp("S_2/S_3/C_1", { isRecording: true })
        verify(c.enablePlayback)
        // the play button shows under the pointer only
        verify(!findChild(c, "btnAlarmPlayback").visible)
        mouseMove(findChild(c, "alarmSnapshot"), 70, 50)
        tryCompare(findChild(c, "btnAlarmPlayback"), "visible", true)
        // play: the node and the alarm's time reach the toolbar and the card hides
        mouseClick(findChild(c, "btnAlarmPlayback"))
        compare(p.playbackCalls, [["S_2/S_3/C_1", alarmTime]])
        verify(!c.visible)
        asked.destroy()
    }

    function test_play_button_needs_the_playback_permission() {
        UserManagementPlugin.permissionList = [permAlarmOperation]
        var p = makePanel()
        trigger("102", "Quiet alarm", "C_1", "Camera 1", "RecStatus", "Start")
        var c = card(p)
        pictureShows(c)
        TopologyMgtPlugin.getCameraStatusResp("C_1", { isRecording: true })
        verify(!c.enablePlayback)
        mouseMove(findChild(c, "alarmSnapshot"), 70, 50)
        wait(50)
        verify(!findChild(c, "btnAlarmPlayback").visible)
        // granted later: the recording status already known enables it
        UserManagementPlugin.permissionList = [permAlarmOperation, permPlayback]
        verify(c.enablePlayback)
    }

    function test_not_recording_or_no_picture_leaves_play_off() {
        var p = makePanel()
        var r = retriever(p)
        trigger("102", "Quiet alarm", "C_2", "Camera 2", "CamConn", "Connected")
        var c = card(p)
        pictureShows(c)
        TopologyMgtPlugin.getCameraStatusResp("C_2", { isRecording: false })
        verify(!c.enablePlayback)

        // a stream that stops before its first frame answers empty: no status asked, the
        // placeholder stays
        TopologyMgtPlugin.clearCalls()
        trigger("102", "Quiet alarm", "C_1", "Camera 1", "CamConn", "Connected")
        tryVerify(function () { return r.viewCell && r.viewCell.playState !== KvViewCellPlayState.stopped })
        fm.dropLink("C_1")
        tryVerify(function () { return r.idle }, 5000)
        verify(findChild(c, "alarmPlaceholderIcon").visible)
        verify(!findChild(c, "alarmSnapshot").visible)
        compare(TopologyMgtPlugin.callsOf("getCameraStatus").length, 0)
        TopologyMgtPlugin.getCameraStatusResp("C_1", { isRecording: true })
        verify(!c.enablePlayback)
    }

    // The site's stereo camera C_7 streams its two views side by side (1280 x 480); the card draws the
    // picture twice as wide so that its left view fills the snapshot area. The camera's model decides:
    // the same picture from a camera of another model is drawn whole.
    function test_stereo_camera_shows_its_left_half_data() {
        return [
            { tag: "stereo camera", sideBySide: true, width: 296 },
            { tag: "camera of another model", model: "KV-2120", sideBySide: false, width: 148 }
        ]
    }
    function test_stereo_camera_shows_its_left_half(d) {
        AlarmCardSuite.withCameraModel(models.camera, "C_7", d.model, function (own) {
            compare(own, "SC8131")
            var p = makePanel()
            var r = retriever(p)
            // the card of another alarm before: its view is replaced
            trigger("102", "Quiet alarm", "C_1", "Camera 1", "CamEvent", "PIR")
            var c = card(p)
            pictureShows(c)
            verify(!c.isSideBySide)
            trigger("103", "Stereo alarm", "C_7", "Camera 7", "CamEvent", "PIR")
            pictureShows(c)
            compare(r.resolution, Qt.size(1280, 480))
            compare(c.isSideBySide, d.sideBySide)
            compare(findChild(c, "alarmSnapshot").width, d.width)
            compare(findChild(c, "alarmSnapshotArea").width, 148)
            verify(findChild(c, "alarmSnapshotArea").clip)
        })
    }

    function test_bell_follows_the_live_alarm_list() {
        var p = makePanel()
        trigger("102", "Quiet alarm", "", "NVR", "SysNetwork", "Down")
        var c = card(p)
        verify(!findChild(c, "btnStopAlarmSound").visible)
        compare(c.width, 384)
        // the list marks it sounding
        live.FindItem("r2").setData("soundingRole", true)
        verify(findChild(c, "btnStopAlarmSound").visible)
        compare(c.width, 409)
        live.FindItem("r2").setData("soundingRole", false)
        verify(!findChild(c, "btnStopAlarmSound").visible)
        // once rung, the card keeps its width
        compare(c.width, 409)
        // an alarm that arrives in the list later
        trigger("104", "Late alarm", "", "NVR", "SysNetwork", "Up")
        verify(!findChild(c, "btnStopAlarmSound").visible)
        verify(modelFixture.insertRecord(live, "alarm", { idRole: "r4", alarmIDRole: "104", nameRole: "Late alarm",
                                                          soundingRole: true }))
        verify(findChild(c, "btnStopAlarmSound").visible)
        compare(c.width, 409)
    }

    function test_pressing_the_bell_stops_the_sound() {
        var p = makePanel()
        trigger("101", "Door alarm", "", "NVR", "SysNetwork", "Down")
        var c = card(p)
        verify(findChild(c, "btnStopAlarmSound").visible)
        findChild(c, "btnStopAlarmSound").disappearDuration = 10
        mouseClick(findChild(c, "btnStopAlarmSound"))
        tryCompare(findChild(c, "btnStopAlarmSound"), "visible", false)
        compare(AlarmSearchPlugin.callsOf("stopAlarmSound").map(function (x) { return x.args }), [["101"]])
        compare(LogManagerPlugin.callsOf("addOperationalLog").map(function (x) { return x.args }),
                [["StopAlarmSound", [{ param: "Door alarm" }]]])
        // the card stays
        verify(c.visible)
    }

    function test_close_fades_out_stops_the_sound_and_unloads() {
        var p = makePanel()
        trigger("101", "Door alarm", "", "NVR", "SysNetwork", "Down")
        var c = card(p)
        settle(c)
        compare(findChild(c, "alarmNotifyFade").animations[0].duration, 250)
        compare(findChild(c, "alarmNotifyFade").animations[0].easing.type, Easing.InQuint)
        mouseClick(findChild(c, "btnAlarmNotifyClose"))
        verify(findChild(c, "alarmNotifyFade").running)
        // nothing is written before the fade ends
        compare(LogManagerPlugin.callsOf("addOperationalLog").length, 0)
        tryVerify(function () { return p.alarmNotifyLoader.panel === null })
        compare(AlarmSearchPlugin.callsOf("stopAlarmSound").map(function (x) { return x.args }), [["101"]])
        compare(LogManagerPlugin.callsOf("addOperationalLog").map(function (x) { return x.args }),
                [["StopAlarmSound", [{ param: "Door alarm" }]],
                 ["CloseAlarmNotificationPanel", [{ param: "Door alarm" }]]])
        // a new alarm makes a new card, 384 wide again
        trigger("102", "Quiet alarm", "", "NVR", "SysNetwork", "Up")
        verify(card(p) && card(p).visible)
        compare(card(p).width, 384)
        compare(card(p).opacity, 1)
    }

    function test_closing_a_silent_alarm_logs_no_stop() {
        var p = makePanel()
        trigger("102", "Quiet alarm", "", "NVR", "SysNetwork", "Down")
        mouseClick(findChild(card(p), "btnAlarmNotifyClose"))
        tryVerify(function () { return p.alarmNotifyLoader.panel === null })
        compare(AlarmSearchPlugin.callsOf("stopAlarmSound").map(function (x) { return x.args }), [["102"]])
        compare(LogManagerPlugin.callsOf("addOperationalLog").map(function (x) { return x.args }),
                [["CloseAlarmNotificationPanel", [{ param: "Quiet alarm" }]]])
    }

    function test_failover_notice_data() {
        return [
            { tag: "running", status: "Running", shown: true },
            { tag: "standby", status: "Standby", shown: false },
            { tag: "stopped", status: "Stopped", shown: false }
        ]
    }
    function test_failover_notice(d) {
        var p = makePanel()
        TopologyMgtPlugin.failoverStatusChanged(d.status, "S_1", "S_2")
        if (!d.shown) {
            compare(card(p), null)
            return
        }
        var c = card(p)
        verify(c.visible)
        compare(findChild(c, "alarmNotifyTitle").text, "Failover")
        compare(c.description, "#Station 1 is down\n#Station 2 is backing up data.")
        compare(findChild(c, "alarmNotifyDescription").text, "#Station 1 is down<br>#Station 2 is backing up data.")
        compare(iconName(c), "illustration_alarm_notify_system.svg")
        compare(c.alarmId, "")
        verify(/^\d\d:\d\d:\d\d$/.test(findChild(c, "alarmNotifyTime").text))
    }

    function test_joystick_notices_data() {
        return [
            { tag: "added", signal: "notifyJoystickAdded", text: "A joystick is connected" },
            { tag: "removed", signal: "notifyJoystickRemoved", text: "A joystick is removed" }
        ]
    }
    function test_joystick_notices(d) {
        var p = makePanel()
        JoystickPlugin[d.signal]()
        var c = card(p)
        verify(c.visible)
        compare(c.description, d.text)
        compare(findChild(c, "alarmNotifyTitle").text, "")
        verify(!findChild(c, "alarmNotifyTitle").visible)
        compare(iconName(c), "illustration_alarm_notify_joystick.svg")
        // no snapshot, no play
        verify(retriever(p).idle)
        compare(retriever(p).viewCell, null)
        verify(!c.enablePlayback)
    }

    function test_notice_after_a_camera_alarm_drops_its_late_answers() {
        var p = makePanel()
        var r = retriever(p)
        trigger("102", "Quiet alarm", "C_1", "Camera 1", "CamConn", "Lost")
        verify(!r.idle)
        JoystickPlugin.notifyJoystickAdded()
        var c = card(p)
        // the alarm's hidden stream closes: nothing comes for the notice however long it plays
        verify(r.idle)
        tryCompare(r, "viewCell", null)
        for (var i = 0; i < 20; ++i) {
            wait(5)
            fm.advance(40)
        }
        verify(!findChild(c, "alarmSnapshot").visible)
        verify(findChild(c, "alarmPlaceholderIcon").visible)
        TopologyMgtPlugin.getCameraStatusResp("C_1", { isRecording: true })
        verify(!c.enablePlayback)
        // open() of the loader for other notices
        p.alarmNotifyLoader.open("", "Notice", "Something")
        compare(findChild(c, "alarmNotifyTitle").text, "Notice")
        compare(c.description, "Something")
    }

    function test_signed_out_panel_ignores_the_signals() {
        var p = makePanel()
        p.signedIn = false
        trigger("101", "Door alarm", "C_1", "Camera 1", "CamConn", "Lost")
        TopologyMgtPlugin.failoverStatusChanged("Running", "S_1", "S_2")
        JoystickPlugin.notifyJoystickAdded()
        compare(card(p), null)
        UserManagementPlugin.userKicked(1)
        verify(!p.systemWarningCheck.msgBoxSysWarning.visible)
        ServerInfoPlugin.databasePathNotExist()
        compare(p.serverDatabasePathChecker.dialog, null)
        // signed in again
        p.signedIn = true
        trigger("101", "Door alarm", "C_1", "Camera 1", "CamConn", "Lost")
        verify(card(p) && card(p).visible)
    }

    function test_card_takes_the_pointer_over_its_area() {
        var p = makePanel()
        var clicks = 0
        var under = Qt.createQmlObject("import QtQuick 2.15; MouseArea { anchors.fill: parent; z: 1 }", p)
        under.clicked.connect(function () { ++clicks })
        trigger("102", "Quiet alarm", "", "NVR", "SysNetwork", "Down")
        var c = card(p)
        settle(c)
        mouseClick(c, 250, 90)
        compare(clicks, 0)
        // beside the card the panel gets it
        mouseClick(p, 100, 300)
        compare(clicks, 1)
        under.destroy()
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
