import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import "PtzBench.js" as PtzBench

// The PTZ panel of a cell: the drag surface, clicks, keys, zoom, the control row and its pop-ups'
// places, the enable button's default and the status icon.
TestCase {
    id: tc
    name: "PTZPanel"
    width: 640
    height: 360
    visible: true
    when: windowShown

    Component { id: sceneComponent; PanelScene {} }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        benchControl.resetFake("CameraControlPlugin")
    }

    function scene(props) {
        var s = createTemporaryObject(sceneComponent, tc)
        for (var k in (props || {}))
            s.panel[k] = props[k]
        s.panel.open()
        CameraControlPlugin.clearCalls()
        return s
    }
    function moves() { return PtzBench.argsOf("continuousPanTilt").map(function (a) { return a.slice(3) }) }
    function stops() { return CameraControlPlugin.callsOf("stopContinuousPanTilt").length }

    function test_drag_steers_like_a_joystick() {
        var s = scene()
        compare(s.panel.joystickRunning, false)
        mousePress(s.panel, 100, 180)
        for (var x = 120; x <= 420; x += 60)
            mouseMove(s.panel, x, 180)
        verify(s.panel.joystickRunning)
        tryVerify(function () { return CameraControlPlugin.callsOf("continuousPanTilt").length === 1 }, 1500)
        compare(moves(), [[32, 0, 5]])
        compare(PtzBench.argsOf("continuousPanTilt")[0].slice(0, 3), ["C_1", "", 1])
        // The end point still: nothing more.
        wait(450)
        compare(moves().length, 1)
        // Moved again: the next 200-ms beat sends again.
        mouseMove(s.panel, 421, 180)
        mouseMove(s.panel, 420, 180)
        tryVerify(function () { return CameraControlPlugin.callsOf("continuousPanTilt").length === 2 }, 1500)
        compare(moves()[1], [32, 0, 5])
        compare(stops(), 0)
        mouseRelease(s.panel, 420, 180)
        compare(stops(), 1)
        compare(s.panel.joystickRunning, false)
    }

    function test_drag_ends_when_hidden_or_disabled_data() {
        return [
            { tag: "closed", end: function (s) { s.panel.close() } },
            { tag: "hidden", end: function (s) { s.panel.visible = false } },
            { tag: "not playing", end: function (s) { s.panel.isViewCellPlaying = false } }
        ]
    }
    function test_drag_ends_when_hidden_or_disabled(data) {
        var s = scene()
        mousePress(s.panel, 300, 100)
        mouseMove(s.panel, 310, 150)
        mouseMove(s.panel, 320, 200)
        verify(s.panel.joystickRunning)
        data.end(s)
        compare(stops(), 1)
        compare(s.panel.joystickRunning, false)
        mouseRelease(s.panel, 320, 200)
        compare(stops(), 1)
    }

    // The vertical is up: a point below the centre moves down.
    function test_click_moves_for_half_a_second() {
        var s = scene()
        var clicked = Date.now()
        mouseClick(s.panel, 480, 270)
        compare(moves(), [[16, -9, 3]])
        tryVerify(function () { return CameraControlPlugin.callsOf("stopContinuousPanTilt").length === 1 }, 10000)
        var after = CameraControlPlugin.callsOf("stopContinuousPanTilt")[0].at - clicked
        verify(after >= 300, "stopped " + after + " ms after the click")
        compare(moves().length, 1)
    }

    function test_arrow_tapped_moves_a_quarter_away_data() {
        return [
            { tag: "right", key: Qt.Key_Right, move: [16, 0, 3] },
            { tag: "left", key: Qt.Key_Left, move: [-16, 0, 3] },
            { tag: "up", key: Qt.Key_Up, move: [0, 9, 1] },
            { tag: "down", key: Qt.Key_Down, move: [0, -9, 1] }
        ]
    }
    function test_arrow_tapped_moves_a_quarter_away(data) {
        var s = scene()
        verify(s.panel.activeFocus)
        keyClick(data.key)
        compare(moves(), [data.move])
        tryVerify(function () { return CameraControlPlugin.callsOf("stopContinuousPanTilt").length === 1 }, 1500)
    }

    // The test API has no auto-repeat: the handler gets the events the window would send.
    function test_arrow_held_moves_until_release() {
        var s = scene()
        var keys = findChild(s.panel, "ptzKeys")
        var ev = function (repeat) { return { key: Qt.Key_Right, isAutoRepeat: repeat, modifiers: Qt.NoModifier } }
        verify(keys.pressed(ev(false)))
        compare(moves().length, 0)
        verify(keys.released(ev(true)))
        verify(keys.pressed(ev(true)))
        compare(moves(), [[16, 0, 3]])
        verify(keys.released(ev(true)))
        verify(keys.pressed(ev(true)))
        compare(moves().length, 1, "one move for the whole hold")
        wait(600)
        compare(stops(), 0)
        verify(keys.released(ev(false)))
        compare(stops(), 1)
        compare(moves().length, 1)
    }

    function test_ctrl_digits_pick_a_preset_data() {
        return [
            { tag: "1 2 after the pause", digits: [1, 2], call: "moveToPreset", extra: ["id11"], pause: true },
            { tag: "1 2 3 at once", digits: [1, 2, 3], call: "moveToPreset", extra: ["id122"], pause: false },
            { tag: "0 goes home", digits: [0], call: "moveToHome", extra: [], pause: true }
        ]
    }
    function test_ctrl_digits_pick_a_preset(data) {
        var names = []
        for (var i = 0; i < 130; ++i)
            names.push("P" + (1000 + i))
        CameraControlPlugin.returns = { getPresetModel: PtzBench.listModel(names) }
        var s = scene()
        data.digits.forEach(function (d) { keyClick(Qt.Key_0 + d, Qt.ControlModifier) })
        if (data.pause) {
            compare(CameraControlPlugin.callsOf(data.call).length, 0)
            tryVerify(function () { return CameraControlPlugin.callsOf(data.call).length === 1 }, 1000)
        }
        compare(PtzBench.argsOf(data.call), [["C_1", "", 1].concat(data.extra)])
        compare(s.leftKeys.filter(function (k) { return k !== Qt.Key_Control }), [])
    }

    function test_other_keys_are_not_taken() {
        var s = scene()
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_5)
        keyClick(Qt.Key_Return)
        compare(s.leftKeys, [Qt.Key_A, Qt.Key_5, Qt.Key_Return])
        wait(700)
        compare(CameraControlPlugin.recordedCalls().length, 0)
    }

    function test_zoom_buttons_stop_half_a_second_after_release() {
        var s = scene()
        var zoomIn = findChild(s.panel, "ptzZoomIn")
        mousePress(zoomIn)
        compare(PtzBench.argsOf("zoomIn"), [["C_1", "", 1, 4]])
        mouseRelease(zoomIn)
        wait(300)   // pressed again within the half second
        mousePress(zoomIn)
        compare(CameraControlPlugin.callsOf("zoomIn").length, 2)
        var released = Date.now()
        mouseRelease(zoomIn)
        tryVerify(function () { return CameraControlPlugin.callsOf("stopZoom").length === 1 }, 10000)
        var after = CameraControlPlugin.callsOf("stopZoom")[0].at - released
        verify(after >= 300, "the second press kept it zooming: stopped " + after + " ms after its release")
        // The zoom speed comes from the control speeds.
        s.panel.controlSpeed = { MechanicalZoomSpeed: 6 }
        mouseClick(findChild(s.panel, "ptzZoomOut"))
        compare(PtzBench.argsOf("zoomOut"), [["C_1", "", 1, 6]])
    }

    function test_wheel_zooms_and_stops_after_the_last_step() {
        var s = scene()
        mouseWheel(s.panel, 300, 180, 0, 120)
        wait(300)   // the next step within the half second
        var stepped = Date.now()
        mouseWheel(s.panel, 300, 180, 0, 120)
        compare(PtzBench.argsOf("zoomIn"), [["C_1", "", 1, 4]])
        tryVerify(function () { return CameraControlPlugin.callsOf("stopZoom").length === 1 }, 10000)
        var after = CameraControlPlugin.callsOf("stopZoom")[0].at - stepped
        verify(after >= 300, "stopped " + after + " ms after the last step")
        mouseWheel(s.panel, 300, 180, 0, -120)
        compare(CameraControlPlugin.callsOf("zoomOut").length, 1)
    }

    function test_home_and_stop_buttons() {
        var s = scene()
        var clicked = createTemporaryObject(spyComponent, tc, { target: s.panel, signalName: "btnClicked" })
        mouseClick(findChild(s.panel, "ptzHome"))
        mouseClick(findChild(s.panel, "ptzStop"))
        compare(PtzBench.argsOf("moveToHome"), [["C_1", "", 1]])
        compare(PtzBench.argsOf("stopPan"), [["C_1", "", 1]])
        compare(clicked.count, 2)
    }

    // One pop-up at a time, centred above its button and kept inside the panel.
    function test_control_row_toggles_one_popup() {
        var s = scene()
        var presetsButton = findChild(s.panel, "ptzPresets")
        mouseClick(presetsButton)
        var presets = findChild(s.panel, "ptzPresetPanel")
        tryCompare(presets, "opened", true)
        compare(s.panel.openPopup, "preset")
        compare(PtzBench.argsOf("getPreset"), [["C_1", ""]])
        var box = presets.contentItem.mapToItem(s.panel, 0, 0)
        var top = presetsButton.mapToItem(s.panel, 0, 0)
        verify(box.y + presets.height <= top.y + 0.5, "above its button")
        verify(box.x + presets.width <= s.panel.width + 0.5, "inside the panel on the right")
        verify(box.x >= -0.5)
        mouseClick(findChild(s.panel, "ptzPatrols"))
        tryCompare(presets, "opened", false)
        compare(s.panel.openPopup, "patrol")
        mouseClick(findChild(s.panel, "ptzPatrols"))
        tryCompare(findChild(s.panel, "ptzPatrolPanel"), "opened", false)
        compare(s.panel.openPopup, "")
        mouseClick(findChild(s.panel, "ptzSettings"))
        compare(s.panel.openPopup, "settings")
        s.panel.viewCellRightClickHandler({ button: Qt.RightButton })
        compare(s.panel.openPopup, "")
    }

    function test_popup_centred_when_there_is_room() {
        var s = scene()
        var button = findChild(s.panel, "ptzPatrols")
        mouseClick(button)
        var patrols = findChild(s.panel, "ptzPatrolPanel")
        tryCompare(patrols, "opened", true)
        var box = patrols.contentItem.mapToItem(s.panel, 0, 0)
        var b = button.mapToItem(s.panel, 0, 0)
        fuzzyCompare(box.x + patrols.width / 2, b.x + button.width / 2, 1)
        fuzzyCompare(box.y + patrols.height, b.y, 1)
    }

    // While the joystick runs, the buttons under the pointer step aside.
    function test_buttons_hide_under_the_pointer() {
        var s = scene()
        var row = findChild(s.panel, "ptzControlRow")
        var column = findChild(s.panel, "ptzZoomColumn")
        mousePress(s.panel, 300, 180)
        mouseMove(s.panel, 350, 200)
        compare([row.visible, column.visible, s.panel.hideControlButtons], [true, true, false])
        mouseMove(s.panel, row.x + 10, row.y + 10)
        compare(row.visible, false)
        mouseMove(s.panel, column.x + 10, column.y + 10)
        compare([row.visible, column.visible], [true, false])
        mouseMove(s.panel, 520, 10)
        compare([column.visible, s.panel.hideControlButtons], [true, true])
        mouseRelease(s.panel, 520, 10)
        compare(s.panel.hideControlButtons, false)
        mousePress(s.panel, 520, 10)
        compare(s.panel.hideControlButtons, false, "only while the joystick runs")
        mouseRelease(s.panel, 520, 10)
    }

    function test_status_icon_data() {
        return [
            { tag: "pan", signal: "panStarted", text: "Pan" },
            { tag: "tracking", signal: "trackStarted", text: "Tracking" },
            { tag: "patrol", signal: "patrolStarted", picture: "icon_cell_ptz_patrol_play.svg" },
            { tag: "pan stopped", signal: "panStopped", picture: "icon_cell_ptz_stop_feedback.svg" },
            { tag: "tracking stopped", signal: "trackStopped", picture: "icon_cell_ptz_stop_feedback.svg" },
            { tag: "patrol stopped", signal: "patrolStopped", picture: "icon_cell_ptz_patrol_pause.svg" }
        ]
    }
    function test_status_icon(data) {
        var s = scene()
        var icon = findChild(s.panel, "ptzStatusIcon")
        var text = findChild(s.panel, "ptzStatusText")
        var picture = findChild(s.panel, "ptzStatusPicture")
        compare(icon.visible, false)
        CameraControlPlugin.emitNow(data.signal)
        compare(icon.visible, true)
        if (data.text) {
            compare([text.visible, text.text, picture.visible], [true, data.text, false])
            fuzzyCompare(icon.width, text.implicitWidth + 20, 1)
        } else {
            compare([text.visible, picture.visible], [false, true])
            verify(String(picture.source).endsWith("/" + data.picture), picture.source)
            compare([icon.width, icon.height], [90, 90])
        }
    }

    // Shown for a second, then faded out in half a second, and back at rest.
    function test_status_icon_fades() {
        var s = scene()
        var icon = findChild(s.panel, "ptzStatusIcon")
        var back = findChild(s.panel, "ptzStatusBackground")
        var text = findChild(s.panel, "ptzStatusText")
        var started = Date.now()
        CameraControlPlugin.emitNow("panStarted")
        tryVerify(function () { return icon.visible && back.opacity === 0.3 && text.opacity === 1 }, 10000, "shown")
        var backFade = Timing.watch(back, "opacity"), textFade = Timing.watch(text, "opacity")
        var hidden = Timing.watch(icon, "visible")
        tryVerify(function () { return back.opacity < 0.3 }, 10000)
        tryCompare(icon, "visible", false, 10000)
        // shown as it is for (about) a second: nothing of it went before 900 ms
        var firsts = [Timing.after(backFade, started), Timing.after(textFade, started), Timing.after(hidden, started)]
        verify(firsts[0] >= 900 && firsts[1] >= 900 && firsts[2] >= 900, "faded after " + firsts + " ms")
        compare(s.panel.statusIcon.status, "")
    }

    // The text size follows the smaller of the width and height scales of the cell.
    function test_status_text_scales_with_the_cell_data() {
        return [
            { tag: "max", size: [1024, 588], pixels: 80 },
            { tag: "extremeLarge", size: [400, 300], pixels: 40 },
            { tag: "superLarge by width", size: [300, 588], pixels: 36 },
            { tag: "large", size: [220, 150], pixels: 32 },
            { tag: "medium", size: [180, 120], pixels: 28 },
            { tag: "small", size: [150, 90], pixels: 24 },
            { tag: "smallest", size: [140, 80], pixels: 22 }
        ]
    }
    function test_status_text_scales_with_the_cell(data) {
        var s = scene()
        s.width = data.size[0]
        s.height = data.size[1]
        CameraControlPlugin.emitNow("panStarted")
        compare(findChild(s.panel, "ptzStatusText").font.pixelSize, data.pixels)
    }

    function test_speed_level_defaults() {
        var s = scene()
        compare([s.panel.ptSpeedLevel, s.panel.zoomSpeedLevel, s.panel.getZoomSpeed()], [10, 7, 4])
        s.panel.setZoomSpeed(2)
        compare(s.panel.controlSpeed.MechanicalZoomSpeed, 2)
    }
}
