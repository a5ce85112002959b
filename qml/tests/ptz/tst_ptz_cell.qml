import QtQuick 2.15
import QtTest 1.2
import KExtension.Core 1.0
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPTZWidget"
import "../common"
import "../layout_cell/CellSuite.js" as CellSuite
import "PtzBench.js" as PtzBench

// PTZ in real layout cells over the fixture topology and the video stand-in: the cell's PTZ
// control, the hardware joystick reaching the selected live cell only, the PTZ button and panel
// of the widgets.
TestCase {
    id: tc
    name: "PTZCell"
    width: 960
    height: 400
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    FixtureMainPanel { id: panel }
    KDirectory { id: kdir }
    Component {
        id: cellComponent
        LayoutPanelViewCell { width: 480; height: 300 }
    }
    Component { id: supportComponent; PTZSupport {} }

    property var models: null

    function init() {
        models = PtzBench.prepare(panel, fm)
        JoystickPlugin.joystickList = ["Pad"]
    }
    property string exportDir: ""
    function cleanup() {
        panel.unload()
        JoystickPlugin.joystickList = []
        if (exportDir !== "")
            kdir.removeRecursively(exportDir)
        exportDir = ""
    }

    function liveCell(nodeID, x) {
        return CellSuite.liveCell(tc, cellComponent, fm, { nodeID: nodeID, x: x || 0 }, KvViewCellPlayType.live,
                                  KvViewCellPlayState.playing)
    }
    function widgets(c) { return findChild(c, "cellWidgets").item }
    function answerLists() {
        CameraControlPlugin.emitNow("presetRetrieved", "C_1", "", PtzBench.presets(4))
        CameraControlPlugin.emitNow("presetRetrieved", "C_7", "S_2", PtzBench.presets(5))
        CameraControlPlugin.emitNow("patrolRetrieved", "C_1", "", PtzBench.patrols(2))
        CameraControlPlugin.emitNow("patrolRetrieved", "C_7", "S_2", PtzBench.patrols(2))
    }

    function test_cell_control_follows_its_camera_and_stream() {
        var c = liveCell("S_2/C_7")
        var ptz = c.ptzControl
        verify(ptz !== null)
        compare([ptz.camID, ptz.relayPath, ptz.streamIdx], ["C_7", "S_2", c.streamIdx])
        compare(PtzBench.argsOf("getPreset"), [["C_7", "S_2"]])
        c.stop()
        c.setPlayType(KvViewCellPlayType.playback)
        tryCompare(c, "ptzControl", null)
    }

    // Only the selected live PTZ cell obeys; a cell selected anew starts from rest.
    function test_joystick_reaches_the_selected_cell_only() {
        var a = liveCell("C_1", 0)
        var b = liveCell("S_2/C_7", 480)
        answerLists()
        CameraControlPlugin.clearCalls()
        a.cellSelected = true
        JoystickPlugin.emitNow("moveToPreset", 3)
        JoystickPlugin.emitNow("startPatrol", 1)
        compare(PtzBench.argsOf("moveToPresetName"), [["C_1", "", a.streamIdx, "P3", "t3"]])
        compare(PtzBench.argsOf("startPatrolName"), [["C_1", "", a.streamIdx, 1, 11, "pt1"]])
        var logic = findChild(a, "joystickLogic").item
        compare([findChild(logic, "presetFeedback").action, findChild(logic, "presetFeedbackIcon").visible], ["preset", true])
        compare([findChild(logic, "patrolFeedback").action, findChild(logic, "patrolFeedbackIcon").visible], ["patrol", true])
        JoystickPlugin.emitNow("axisChanged", 1, 0, 0)
        tryVerify(function () { return CameraControlPlugin.callsOf("continuousPanTilt").length > 0 }, 1000)
        compare(PtzBench.argsOf("continuousPanTilt"), [["C_1", "", a.streamIdx, 56, 0, 56]])

        a.cellSelected = false
        b.cellSelected = true
        compare(findChild(a, "joystickLogic").item, null)
        var fresh = findChild(b, "joystickLogic").item
        compare([fresh.lastPan, fresh.lastTilt, fresh.lastZoom], [0, 0, 0])
        CameraControlPlugin.clearCalls()
        JoystickPlugin.emitNow("moveToPreset", 4)
        compare(PtzBench.argsOf("moveToPresetName"), [["C_7", "S_2", b.streamIdx, "P4", "t4"]])
        JoystickPlugin.emitNow("axisChanged", 1, 0, 0)
        tryVerify(function () { return CameraControlPlugin.callsOf("continuousPanTilt").length > 0 }, 1000)
        compare(PtzBench.argsOf("continuousPanTilt"), [["C_7", "S_2", b.streamIdx, 56, 0, 56]])
    }

    // The joystick's snapshot button saves the selected cell's picture into the export folder and
    // tells it as the shortcut does (the notification); the other cell saves nothing.
    function test_joystick_snapshot_saves_the_selected_cells_picture() {
        verify(panel.decorate(models.camera, { "C_1": { nameRole: "Door", brandRole: "URLC" },
                                               "S_2/C_7": { nameRole: "Yard", brandRole: "URLC" } }))
        zoneClock.use("UTC")
        exportDir = kdir.tempPath() + "/tst_ptz_snapshot_" + Date.now() + "_" + Math.floor(Math.random() * 1e9)
        ClientSettingsPlugin.exportPath = exportDir
        ClientSettingsPlugin.snapshotFormat = "JPG"
        var a = liveCell("C_1", 0)
        var b = liveCell("S_2/C_7", 480)
        var moment = function () { return Date.UTC(2026, 0, 5, 10, 0, 5) }
        findChild(a, "snapshotHandler").currentTime = moment
        findChild(b, "snapshotHandler").currentTime = moment
        var saved = []
        a.snapshotSaved.connect(function (ok) { saved.push("C_1 " + ok) })
        b.snapshotSaved.connect(function (ok) { saved.push("S_2/C_7 " + ok) })
        a.cellSelected = true
        JoystickPlugin.emitNow("snapshotButtonClicked")
        tryVerify(function () { return saved.length > 0 }, 5000)
        wait(50)
        compare(saved, ["C_1 true"])
        verify(kdir.exists(exportDir + "/Door_20260105_100005.JPG"))
        verify(!kdir.exists(exportDir + "/Yard_20260105_100005.JPG"))
        // Selected anew, the other cell saves its own.
        a.cellSelected = false
        b.cellSelected = true
        JoystickPlugin.emitNow("snapshotButtonClicked")
        tryVerify(function () { return saved.length > 1 }, 5000)
        compare(saved, ["C_1 true", "S_2/C_7 true"])
        verify(kdir.exists(exportDir + "/Yard_20260105_100005.JPG"))
    }

    function test_nothing_sent_without_a_live_ptz_cell_data() {
        return [
            { tag: "camera without PTZ", node: "C_2" },
            { tag: "playback cell", node: "C_1", playback: true },
            { tag: "no joystick attached", node: "C_1", noJoystick: true }
        ]
    }
    function test_nothing_sent_without_a_live_ptz_cell(data) {
        if (data.noJoystick)
            JoystickPlugin.joystickList = []
        var c
        if (data.playback) {
            c = createTemporaryObject(cellComponent, tc, { nodeID: data.node })
            c.startTimestamp = Date.parse("2026-01-05T10:00:10Z")
            c.play(KvViewCellPlayType.playback)
            wait(0)
            fm.advance(200)
        } else {
            c = liveCell(data.node)
        }
        c.cellSelected = true
        answerLists()
        CameraControlPlugin.clearCalls()
        JoystickPlugin.emitNow("moveToPreset", 1)
        JoystickPlugin.emitNow("startPatrol", 0)
        JoystickPlugin.emitNow("homeButtonClicked")
        JoystickPlugin.emitNow("axisChanged", 1, 1, 1)
        wait(130)
        compare(CameraControlPlugin.recordedCalls().length, 0)
    }

    // The real button in the row opens the real panel, which steers the cell's camera.
    function test_button_opens_the_panel() {
        verify(panel.decorate(models.standardTopology, { "C_1": { ptSpeedLevelRole: 10, zoomSpeedLevelRole: 5 } }))
        var c = liveCell("C_1")
        var selected = 0
        c.requireSelectedCell.connect(function () { ++selected })
        mouseMove(c, 100, 150)
        var button = findChild(c, "ptzButton")
        tryCompare(button, "active", true)
        var ptzPanel = findChild(c, "ptzControlPanel")
        compare([ptzPanel.visible, widgets(c).ptzEnabled], [false, false])
        compare(button.item.tooltip.text, "Enable PTZ")
        mouseClick(button.item)
        compare([ptzPanel.visible, widgets(c).ptzEnabled, button.item.tooltip.text], [true, true, "Close PTZ"])
        verify(selected >= 1)
        compare([ptzPanel.ptSpeedLevel, ptzPanel.zoomSpeedLevel], [10, 5])
        CameraControlPlugin.clearCalls()
        mouseClick(findChild(ptzPanel, "ptzHome"))
        compare(PtzBench.argsOf("moveToHome"), [["C_1", "", c.streamIdx]])
        // The zoom speed travels in the cell's record.
        verify(c.setCellInfo({ zoomSpeed: 6 }))
        compare(c.getCellInfo().zoomSpeed, 6)
        mouseClick(findChild(ptzPanel, "ptzZoomIn"))
        compare(PtzBench.argsOf("zoomIn"), [["C_1", "", c.streamIdx, 6]])
        // A launched digital zoom switches PTZ off.
        widgets(c).openDigitalZoom(Qt.point(10, 10), 2)
        compare([ptzPanel.visible, button.item.checked], [false, false])
        mouseClick(button.item)
        compare([ptzPanel.visible, c.digitalZoomLaunched], [true, false])
        // The button goes with the camera, and the panel with it.
        c.nodeID = "C_2"
        compare([button.active, ptzPanel.visible], [false, false])
    }

    // The camera's settings say whether PTZ starts on; only the answer for this cell counts.
    function test_enable_default_from_the_settings_answer() {
        var c = liveCell("C_1")
        var uid = c.uid
        compare(PtzBench.argsOf("getPTZSettings"), [["C_1", uid]])
        var ptzPanel = findChild(c, "ptzControlPanel")
        CameraControlPlugin.emitNow("getPTZSettingsResp", "another-cell", true)
        compare(ptzPanel.visible, false)
        CameraControlPlugin.emitNow("getPTZSettingsResp", uid, true)
        compare([ptzPanel.visible, findChild(c, "ptzButton").item.checked], [true, true])
        CameraControlPlugin.emitNow("getPTZSettingsResp", uid, false)
        compare(ptzPanel.visible, false)
        c.nodeID = "S_2/C_7"
        compare(PtzBench.argsOf("getPTZSettings")[1], ["S_2/C_7", uid])
    }

    function test_support_data() {
        return [
            { tag: "mechanical PTZ live", camera: { suppMechPtzRole: true }, live: true, expected: true },
            { tag: "mechanical zoom live", camera: { supportZoomModuleRole: true }, live: true, expected: true },
            { tag: "neither", camera: { suppZoomRole: true }, live: true, expected: false },
            { tag: "playback", camera: { suppMechPtzRole: true }, live: false, expected: false },
            { tag: "no PTZ permission", camera: { suppMechPtzRole: true }, live: true, noPermission: true, expected: false }
        ]
    }
    function test_support(data) {
        verify(panel.decorate(models.camera, { "C_2": data.camera }))
        if (data.noPermission)
            UserManagementPlugin.permissionList = [0, 1, 2, 3]
        var s = createTemporaryObject(supportComponent, tc, { nodeID: "C_2", isLive: data.live })
        compare(s.supported, data.expected)
    }

    // The right button on a cell with the panel open closes its pop-ups and still asks for the menu.
    function test_right_click_closes_the_popups() {
        var c = liveCell("C_1")
        var menu = 0
        c.requireRightClickMenu.connect(function () { ++menu })
        mouseMove(c, 100, 150)
        mouseClick(findChild(c, "ptzButton").item)
        var ptzPanel = findChild(c, "ptzControlPanel")
        mouseClick(findChild(ptzPanel, "ptzPresets"))
        tryCompare(ptzPanel, "openPopup", "preset")
        mouseClick(c, 200, 100, Qt.RightButton)
        compare([ptzPanel.openPopup, menu], ["", 1])
    }
}
