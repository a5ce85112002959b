import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/ViewCell/PTZControl"
import "qrc:/Kesl2/Common/ViewCell/ViewCellJoystickLogic"
import "PtzBench.js" as PtzBench

// The PTZ commands of a cell and the hardware joystick that steers them.
TestCase {
    id: tc
    name: "PTZControl"
    width: 640
    height: 360
    visible: true
    when: windowShown

    Component {
        id: controlComponent
        PTZControl { nodeID: "S_2/C_7"; streamIdx: 2 }
    }
    Component {
        id: logicComponent
        ViewCellJoystickLogic { width: 640; height: 360 }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        benchControl.resetFake("CameraControlPlugin")
        benchControl.resetFake("JoystickPlugin")
    }

    function control(props) { return createTemporaryObject(controlComponent, tc, props || {}) }
    function logic(ptz, props) {
        var p = props || {}
        p.ptzControl = ptz
        return createTemporaryObject(logicComponent, tc, p)
    }
    function reported(ptz) {
        CameraControlPlugin.emitNow("presetRetrieved", "C_7", "S_2", PtzBench.presets(4))
        CameraControlPlugin.emitNow("patrolRetrieved", "C_7", "S_2", PtzBench.patrols(2))
        compare([ptz.presetList.length, ptz.patrolList.length], [4, 2])
    }

    // Every operation names the camera, its relay path and the stream first.
    function test_operations_data() {
        return [
            { tag: "joystickMove", op: "joystickMove", args: [3, -4, 5], call: "continuousPanTilt", extra: [3, -4, 5] },
            { tag: "joystickStop", op: "joystickStop", call: "stopContinuousPanTilt" },
            { tag: "pan", op: "pan", call: "startPan" },
            { tag: "focusFar", op: "focusFar", call: "setFocusFar" },
            { tag: "focusNear", op: "focusNear", call: "setFocusNear" },
            { tag: "focusAuto", op: "focusAuto", call: "setFocusAuto" },
            { tag: "setFocusSpeed", op: "setFocusSpeed", args: [-3], call: "setFocusSpeed", extra: [-3] },
            { tag: "home", op: "home", call: "moveToHome" },
            { tag: "zoomIn", op: "zoomIn", args: [4], call: "zoomIn", extra: [4] },
            { tag: "zoomOut", op: "zoomOut", args: [7], call: "zoomOut", extra: [7] },
            { tag: "zoomStop", op: "zoomStop", call: "stopZoom" },
            { tag: "stop", op: "stop", call: "stopPan" },
            { tag: "startTrack", op: "startTrack", call: "startTrack" },
            { tag: "irisOpen", op: "irisOpen", call: "setIrisOpen" },
            { tag: "irisClose", op: "irisClose", call: "setIrisClose" },
            { tag: "irisAuto", op: "irisAuto", call: "setIrisAuto" },
            { tag: "moveToPresetById", op: "moveToPresetById", args: ["p9"], call: "moveToPreset", extra: ["p9"] },
            { tag: "goToPatrolById", op: "goToPatrolById", args: ["t2"], call: "startPatrol", extra: ["t2"] },
            { tag: "moveToPreset", op: "moveToPreset", args: [1], call: "moveToPresetName", extra: ["P1", "t1"] },
            { tag: "startPatrol", op: "startPatrol", args: [1], call: "startPatrolName", extra: [1, 11, "pt1"] },
            { tag: "moveToPresetByIdx", op: "moveToPresetByIdx", args: [2], call: "moveToPreset", extra: ["id2"] }
        ]
    }
    function test_operations(data) {
        CameraControlPlugin.returns = { getPresetModel: PtzBench.listModel(["a", "b", "c"]) }
        var ptz = control()
        reported(ptz)
        CameraControlPlugin.clearCalls()
        ptz[data.op].apply(ptz, data.args || [])
        compare(PtzBench.argsOf(data.call), [["C_7", "S_2", 2].concat(data.extra || [])])
        compare(CameraControlPlugin.recordedCalls().length, 1)
    }

    function test_stop_stops_the_reported_patrol() {
        var ptz = control()
        CameraControlPlugin.emitNow("patrolStatusChanged", "tour-3", true)
        ptz.stop()
        compare(PtzBench.argsOf("stopPatrol"), [["C_7", "S_2", 2, "tour-3"]])
        CameraControlPlugin.emitNow("patrolStatusChanged", "tour-3", false)
        ptz.stop()
        compare(PtzBench.argsOf("stopPan"), [["C_7", "S_2", 2]])
    }

    function test_lists_asked_at_completion_and_on_camera_change() {
        var ptz = control()
        compare(PtzBench.argsOf("getPreset"), [["C_7", "S_2"]])
        compare(PtzBench.argsOf("getPatrol"), [["C_7", "S_2"]])
        ptz.nodeID = "C_1"
        compare(PtzBench.argsOf("getPreset"), [["C_7", "S_2"], ["C_1", ""]])
        compare(PtzBench.argsOf("getPatrol"), [["C_7", "S_2"], ["C_1", ""]])
        ptz.streamIdx = 1
        compare(CameraControlPlugin.callsOf("getPreset").length, 2, "another stream of the camera asks nothing")
    }

    function test_out_of_range_does_nothing() {
        CameraControlPlugin.returns = { getPresetModel: PtzBench.listModel(["a"]) }
        var ptz = control()
        reported(ptz)
        CameraControlPlugin.clearCalls()
        ;[ptz.moveToPreset(4), ptz.moveToPreset(-1), ptz.startPatrol(2), ptz.moveToPresetByIdx(1)].forEach(function (r) {
            compare(r, false)
        })
        compare([ptz.hasPreset(3), ptz.hasPreset(4), ptz.hasPatrol(1), ptz.hasPatrol(2)], [true, false, true, false])
        compare(CameraControlPlugin.recordedCalls().length, 0)
    }

    function test_answers_for_another_camera_leave_the_lists_data() {
        return [
            { tag: "another camera", camID: "C_8", relayPath: "S_2" },
            { tag: "another relay path", camID: "C_7", relayPath: "S_3" },
            { tag: "no relay path", camID: "C_7", relayPath: "" }
        ]
    }
    function test_answers_for_another_camera_leave_the_lists(data) {
        var ptz = control()
        reported(ptz)
        CameraControlPlugin.emitNow("presetRetrieved", data.camID, data.relayPath, [])
        CameraControlPlugin.emitNow("patrolRetrieved", data.camID, data.relayPath, [])
        compare([ptz.presetList.length, ptz.patrolList.length], [4, 2])
    }

    // Axes with the default levels unless the row says otherwise; what one beat of the sender sends.
    function test_axes_data() {
        return [
            { tag: "full right", axes: [1, 0, 0], call: "continuousPanTilt", extra: [56, 0, 56] },
            { tag: "full up", axes: [0, -1, 0], call: "continuousPanTilt", extra: [0, 56, 56] },
            { tag: "inside the dead zone", axes: [0.05, 0, 0], none: true },
            { tag: "no dead zone at level 5", levels: { ptSpeedLevel: 5 }, axes: [0.5, 0, 0],
              call: "continuousPanTilt", extra: [2, 0, 2] },
            { tag: "zoom in half", axes: [0, 0, 0.5], call: "zoomIn", extra: [4] },
            { tag: "zoom out full", axes: [0, 0, -1], call: "zoomOut", extra: [7] },
            { tag: "zoom too small", axes: [0, 0, 0.1], none: true }
        ]
    }
    function test_axes(data) {
        var ptz = control()
        logic(ptz, data.levels)
        CameraControlPlugin.clearCalls()
        JoystickPlugin.emitNow.apply(JoystickPlugin, ["axisChanged"].concat(data.axes))
        if (data.none) {
            wait(130)
            compare(CameraControlPlugin.recordedCalls().length, 0)
            return
        }
        tryVerify(function () { return CameraControlPlugin.recordedCalls().length > 0 }, 1000)
        wait(60)
        compare(PtzBench.argsOf(data.call), [["C_7", "S_2", 2].concat(data.extra)])
        compare(CameraControlPlugin.recordedCalls().length, 1)
    }

    function test_sender_sends_only_changes() {
        var ptz = control()
        var js = logic(ptz)
        CameraControlPlugin.clearCalls()
        JoystickPlugin.emitNow("axisChanged", 1, -1, 1)
        tryVerify(function () { return CameraControlPlugin.recordedCalls().length === 2 }, 1000)
        compare(PtzBench.argsOf("continuousPanTilt"), [["C_7", "S_2", 2, 56, 56, 56]])
        compare(PtzBench.argsOf("zoomIn"), [["C_7", "S_2", 2, 7]])
        // Held still: nothing more.
        JoystickPlugin.emitNow("axisChanged", 1, -1, 1)
        wait(130)
        compare(CameraControlPlugin.recordedCalls().length, 2)
        // Released: a stop at once, and another on the next beat.
        JoystickPlugin.emitNow("axisChanged", 0, 0, 0)
        compare(CameraControlPlugin.callsOf("stopContinuousPanTilt").length, 1)
        compare(CameraControlPlugin.callsOf("stopZoom").length, 1)
        tryVerify(function () { return CameraControlPlugin.callsOf("stopContinuousPanTilt").length === 2 }, 1000)
        compare(CameraControlPlugin.callsOf("stopZoom").length, 2)
        compare([js.lastPan, js.lastTilt, js.lastZoom], [0, 0, 0])
    }

    function test_one_axis_released_stops_on_the_beat_only() {
        var ptz = control()
        logic(ptz)
        JoystickPlugin.emitNow("axisChanged", 1, 0, 0)
        tryVerify(function () { return CameraControlPlugin.callsOf("continuousPanTilt").length === 1 }, 1000)
        CameraControlPlugin.clearCalls()
        JoystickPlugin.emitNow("axisChanged", 0, 0, 0)
        compare(CameraControlPlugin.callsOf("stopContinuousPanTilt").length, 0)
        tryVerify(function () { return CameraControlPlugin.callsOf("stopContinuousPanTilt").length === 1 }, 1000)
    }

    function test_buttons_data() {
        return [
            { tag: "pan", signal: "panButtonClicked", call: "startPan" },
            { tag: "home", signal: "homeButtonClicked", call: "moveToHome" },
            { tag: "stop", signal: "stopButtonClicked", call: "stopPan" },
            { tag: "focus near", signal: "focusNearButtonClicked", call: "setFocusNear" },
            { tag: "focus far", signal: "focusFarButtonClicked", call: "setFocusFar" }
        ]
    }
    function test_buttons(data) {
        var ptz = control()
        logic(ptz)
        CameraControlPlugin.clearCalls()
        JoystickPlugin.emitNow(data.signal)
        compare(PtzBench.argsOf(data.call), [["C_7", "S_2", 2]])
    }

    function test_preset_and_patrol_buttons_show_feedback() {
        var ptz = control()
        var js = logic(ptz)
        reported(ptz)
        CameraControlPlugin.clearCalls()
        var presetIcon = findChild(js, "presetFeedbackIcon")
        var patrolIcon = findChild(js, "patrolFeedbackIcon")
        JoystickPlugin.emitNow("moveToPreset", 3)
        compare(PtzBench.argsOf("moveToPresetName"), [["C_7", "S_2", 2, "P3", "t3"]])
        compare(findChild(js, "presetFeedback").action, "preset")
        compare([presetIcon.visible, presetIcon.notFoundEnable, presetIcon.text], [true, false, "4"])
        JoystickPlugin.emitNow("startPatrol", 1)
        compare(PtzBench.argsOf("startPatrolName"), [["C_7", "S_2", 2, 1, 11, "pt1"]])
        compare(findChild(js, "patrolFeedback").action, "patrol")
        compare([patrolIcon.visible, patrolIcon.text], [true, "2"])
        // Missing entries: the message, no command.
        CameraControlPlugin.clearCalls()
        JoystickPlugin.emitNow("moveToPreset", 4)
        JoystickPlugin.emitNow("startPatrol", 2)
        compare(CameraControlPlugin.recordedCalls().length, 0)
        compare([presetIcon.visible, presetIcon.notFoundEnable], [true, true])
        compare(findChild(presetIcon, "joystickNotFound").text, "No preset is found")
        compare(findChild(patrolIcon, "joystickNotFound").text, "No patrol is found")
        // The feedback goes after its pause.
        tryCompare(presetIcon, "visible", false, 3000)
    }

    function test_feedback_icon_sizes_data() {
        return [
            { tag: "cell", single: false, size: 90, text: 19, presetTop: 0.222, patrolTop: 0.132,
              preset: "icon_cell_ptz_presets_play_joystick.svg", patrol: "icon_cell_ptz_patrol_play_joystick.svg" },
            { tag: "single view", single: true, size: 180, text: 38, presetTop: 0.222, patrolTop: 0.139,
              preset: "icon_cell_ptz_presets_play_joystick_big.svg", patrol: "icon_cell_ptz_patrol_play_joystick_big.svg" }
        ]
    }
    function test_feedback_icon_sizes(data) {
        var js = logic(control(), { isSingleView: data.single })
        var rows = [["presetFeedbackIcon", data.presetTop, data.preset], ["patrolFeedbackIcon", data.patrolTop, data.patrol]]
        rows.forEach(function (r) {
            var icon = findChild(js, r[0])
            compare([icon.iconSize, icon.textSize, icon.y], [data.size, data.text, Math.round(360 * r[1])], r[0])
            compare(icon.x + icon.width / 2, 320, r[0] + " centred")
            verify(String(icon.imagePath).endsWith("/" + r[2]), icon.imagePath)
        })
    }

    function test_snapshot_button_without_ptz() {
        var js = logic(null)
        var saved = createTemporaryObject(spyComponent, tc, { target: js, signalName: "saveSnapshot" })
        JoystickPlugin.emitNow("snapshotButtonClicked")
        compare(saved.count, 1)
        // The rest needs a PTZ camera.
        JoystickPlugin.emitNow("axisChanged", 1, 1, 1)
        JoystickPlugin.emitNow("homeButtonClicked")
        JoystickPlugin.emitNow("moveToPreset", 0)
        wait(130)
        compare(CameraControlPlugin.recordedCalls().length, 0)
    }
}
