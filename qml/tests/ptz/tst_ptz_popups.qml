import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPTZWidget"
import "../common"
import "PtzBench.js" as PtzBench

// The preset, patrol and settings pop-ups of the PTZ panel.
TestCase {
    id: tc
    name: "PTZPopups"
    width: 640
    height: 360
    visible: true
    when: windowShown

    Component { id: sceneComponent; PanelScene {} }
    FixtureMainPanel { id: mainPanel }

    function init() {
        benchControl.resetFake("CameraControlPlugin")
    }
    function cleanup() { mainPanel.unload() }

    function scene(props) {
        var s = createTemporaryObject(sceneComponent, tc)
        for (var k in (props || {}))
            s.panel[k] = props[k]
        s.panel.open()
        return s
    }
    function openList(s, which) {
        mouseClick(findChild(s.panel, which === "preset" ? "ptzPresets" : "ptzPatrols"))
        var popup = findChild(s.panel, which === "preset" ? "ptzPresetPanel" : "ptzPatrolPanel")
        tryCompare(popup, "opened", true)
        return popup
    }
    // The settings pop-up, open and laid out.
    function openSettings(s) {
        mouseClick(findChild(s.panel, "ptzSettings"))
        var popup = findChild(s.panel, "ptzSettingPanel")
        tryCompare(popup, "opened", true)
        benchControl.waitForFrame(popup.contentItem)
        return popup
    }
    function answer(which, list) {
        CameraControlPlugin.emitNow(which === "preset" ? "presetRetrieved" : "patrolRetrieved", "C_1", "", list || [])
    }

    function test_list_shown_sorted_by_name_data() {
        return [{ tag: "presets", which: "preset", getter: "getPresetModel" },
                { tag: "patrols", which: "patrol", getter: "getPatrolModel" }]
    }
    function test_list_shown_sorted_by_name(data) {
        var model = PtzBench.listModel(["Zeta gate", "Alpha door", "Mid hall", "Beta"])
        var r = {}
        r[data.getter] = model
        CameraControlPlugin.returns = r
        var s = scene()
        var popup = openList(s, data.which)
        var list = findChild(popup.contentItem, "ptzList")
        compare(findChild(popup.contentItem, "ptzListBusy").visible, true)
        compare(list.visible, false)
        answer(data.which)
        compare(findChild(popup.contentItem, "ptzListBusy").visible, false)
        compare(list.visible, true)
        compare(list.getNameList(), ["Alpha door", "Beta", "Mid hall", "Zeta gate"])
        compare([popup.width, popup.height, list.width, list.height, list.itemHeight], [215, 220, 185, 160, 40])
        compare([list.x, popup.height - list.y - list.height], [15, 15])
        // Kept sorted as the plug-in adds rows.
        verify(modelFixture.insertRecord(model, "preset", { idRole: "id9", nameRole: "Aa" }, 4))
        compare(list.getNameList()[0], "Aa")
        tryCompare(list, "width", 200, 1000, "five rows of 40 need the scroll bar")
    }

    function test_click_moves_and_closes_data() {
        return [{ tag: "preset", which: "preset", getter: "getPresetModel", call: "moveToPreset" },
                { tag: "patrol", which: "patrol", getter: "getPatrolModel", call: "startPatrol" }]
    }
    function test_click_moves_and_closes(data) {
        var r = {}
        r[data.getter] = PtzBench.listModel(["b", "a"])
        CameraControlPlugin.returns = r
        var s = scene()
        var popup = openList(s, data.which)
        answer(data.which)
        var list = findChild(popup.contentItem, "ptzList")
        var row = findChild(list, "selectionListView").itemAtIndex(0)
        mouseClick(row)
        compare(PtzBench.argsOf(data.call), [["C_1", "", 1, "id1"]])
        tryCompare(popup, "opened", false)
    }

    function test_empty_or_unsent_shows_none_at_once_data() {
        return [
            { tag: "empty answer", which: "preset", returns: { getPresetModel: "empty" }, answer: true, text: "No preset" },
            { tag: "request not sent", which: "preset", returns: { getPreset: false }, answer: false, text: "No preset" },
            { tag: "no model", which: "preset", returns: {}, answer: true, text: "No preset" },
            { tag: "patrols not sent", which: "patrol", returns: { getPatrol: false }, answer: false, text: "No patrol" }
        ]
    }
    function test_empty_or_unsent_shows_none_at_once(data) {
        var r = {}
        for (var k in data.returns)
            r[k] = data.returns[k] === "empty" ? PtzBench.listModel([]) : data.returns[k]
        CameraControlPlugin.returns = r
        var s = scene()
        var popup = openList(s, data.which)
        if (data.answer)
            answer(data.which)
        var empty = findChild(popup.contentItem, "ptzListEmpty")
        compare([empty.visible, empty.text, findChild(popup.contentItem, "ptzListBusy").visible], [true, data.text, false])
        compare(findChild(popup.contentItem, "ptzList").visible, false)
    }

    function test_long_name_tip_after_a_second() {
        var longName = "Parking lot entrance north side by the barrier"
        CameraControlPlugin.returns = { getPresetModel: PtzBench.listModel([longName, "Zz"]) }
        var s = scene()
        var popup = openList(s, "preset")
        answer("preset")
        var row = findChild(findChild(popup.contentItem, "ptzList"), "selectionListView").itemAtIndex(0)
        var tip = findChild(popup.contentItem, "ptzListTip")
        compare(tip.visible, false)
        var shown = Timing.watch(tip, "visible")
        var moved = Date.now()
        mouseMove(row, 20, 20)
        tryCompare(tip, "visible", true, 10000)
        var after = Timing.after(shown, moved)
        verify(after >= 600, "shown after " + after + " ms")
        compare(tip.text, longName)
        mouseMove(tc, 5, 5)
        tryCompare(tip, "visible", false)
    }

    // Height 118 and 40 more per supported row; only the top row without any.
    function test_settings_layout_data() {
        return [
            { tag: "none", props: {}, height: 118, tracking: false },
            { tag: "tracking only", props: { supportAutoTracking: true }, height: 118, tracking: true },
            { tag: "iris", props: { supportIris: true }, height: 158, tracking: false },
            { tag: "iris and focus", props: { supportIris: true, supportFocus: true }, height: 198, tracking: false },
            { tag: "every row", props: { supportAutoTracking: true, supportIris: true, supportFocus: true, supportZoom: true },
              height: 238, tracking: true }
        ]
    }
    function test_settings_layout(data) {
        var s = scene(data.props)
        var popup = openSettings(s)
        compare(popup.height, data.height)
        compare(findChild(popup.contentItem, "ptzTracking").visible, data.tracking)
        compare(findChild(popup.contentItem, "ptzPan").visible, true)
        tryCompare(findChild(popup.contentItem, "ptzSettingTopRow"), "width", data.tracking ? 141 : 70)
    }

    function test_settings_buttons_reach_the_camera_data() {
        return [
            { tag: "tracking", button: "ptzTracking", call: "startTrack" },
            { tag: "pan", button: "ptzPan", call: "startPan" },
            { tag: "iris auto", button: "ptzIrisAuto", call: "setIrisAuto" },
            { tag: "iris close", button: "ptzIrisClose", call: "setIrisClose" },
            { tag: "iris open", button: "ptzIrisOpen", call: "setIrisOpen" },
            { tag: "focus auto", button: "ptzFocusAuto", call: "setFocusAuto" },
            { tag: "focus near", button: "ptzFocusNear", call: "setFocusNear" },
            { tag: "focus far", button: "ptzFocusFar", call: "setFocusFar" }
        ]
    }
    function test_settings_buttons_reach_the_camera(data) {
        var s = scene({ supportAutoTracking: true, supportIris: true, supportFocus: true, supportZoom: true })
        var popup = openSettings(s)
        CameraControlPlugin.clearCalls()
        mouseClick(findChild(popup.contentItem, data.button))
        compare(PtzBench.argsOf(data.call), [["C_1", "", 1]])
    }

    function test_zoom_speed_slider_sets_the_next_zoom() {
        var s = scene({ supportZoom: true, zoomSpeedLevel: 9 })
        var popup = openSettings(s)
        var slider = findChild(popup.contentItem, "ptzZoomSpeedSlider")
        compare([slider.minimumValue, slider.maximumValue, slider.value, slider.width], [1, 9, 4, 130])
        slider.value = 8
        s.panel.zoomIn()
        compare(PtzBench.argsOf("zoomIn"), [["C_1", "", 1, 8]])
    }

    // The focus speed chosen for C_1 is offered again the next time, also in another cell's panel.
    function test_focus_speed_remembered_per_camera() {
        var models = mainPanel.load("topology")
        verify(mainPanel.decorate(models.camera, { "C_3": { focusSpeedRole: -2 } }))
        var first = scene({ supportFocus: true })
        var popup = openSettings(first)
        var speedButton = findChild(popup.contentItem, "ptzFocusSpeed")
        mouseClick(speedButton)
        var speed = findChild(popup.contentItem, "speedControlPanel")
        compare([speed.visible, speed.width, speed.height], [true, 80, 160])
        var slider = findChild(speed, "focusSpeedSlider")
        compare([slider.minimumValue, slider.maximumValue, slider.value], [-5, 5, 0])
        CameraControlPlugin.clearCalls()
        slider.value = 3
        compare(PtzBench.argsOf("setFocusSpeed"), [["C_1", "", 1, 3]])
        compare(first.panel.controlSpeed.MechanicalFocusSpeed, 3)
        first.panel.close()

        var second = scene({ supportFocus: true })
        var popup2 = openSettings(second)
        compare(findChild(popup2.contentItem, "focusSpeedSlider").value, 3)
        compare(second.panel.controlSpeed.MechanicalFocusSpeed, 3)
        compare(CameraControlPlugin.callsOf("setFocusSpeed").length, 1, "opening sends nothing")
        second.panel.close()

        // A camera not chosen yet starts from the device queries.
        var third = scene({ supportFocus: true, nodeID: "C_3" })
        openSettings(third)
        compare(third.panel.controlSpeed.MechanicalFocusSpeed, -2)
    }

    function test_speed_popup_closes_when_it_loses_focus() {
        var s = scene({ supportFocus: true })
        var popup = openSettings(s)
        var speedButton = findChild(popup.contentItem, "ptzFocusSpeed")
        mouseClick(speedButton)
        var speed = findChild(popup.contentItem, "speedControlPanel")
        verify(speed.visible)
        verify(speedButton.checked)
        s.panel.forceActiveFocus()
        tryCompare(speed, "visible", false)
        compare(speedButton.checked, false)
    }

    function test_control_speed_record_sets_both_sliders() {
        var s = scene({ supportFocus: true, supportZoom: true })
        benchControl.clearConsole()
        s.panel.controlSpeed = { MechanicalFocusSpeed: -4, MechanicalZoomSpeed: 6 }
        var log = benchControl.consoleMessages().filter(function (l) { return l.indexOf("PTZSetting Panel") >= 0 })
        compare(log, ["[UI][Info][PTZSetting Panel] Retrieve control speed to set default: focus speed: -4, tilt speed: 6"])
        benchControl.clearConsole()
        var popup = findChild(s.panel, "ptzSettingPanel")
        compare(findChild(popup.contentItem, "focusSpeedSlider").value, -4)
        compare(findChild(popup.contentItem, "ptzZoomSpeedSlider").value, 6)
        compare(s.panel.getZoomSpeed(), 6)
        // An empty record says nothing.
        s.panel.controlSpeed = {}
        compare(benchControl.consoleMessages().filter(function (l) { return l.indexOf("PTZSetting Panel") >= 0 }), [])
    }
}
