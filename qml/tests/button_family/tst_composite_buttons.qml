import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/Common/Button"

// The product's composite buttons: switch, toolbar button, input/output indicator, alarm bell.
TestCase {
    id: tc
    name: "CompositeButtons"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component { id: toggleComponent; ToggleButton2 { toggleDuration: 100 } }
    Component { id: didoComponent; DIDOButton {} }
    Component { id: bellComponent; StopAlarmSoundButton { width: 40; height: 40; disappearDuration: 10 } }
    Component { id: spyComponent; SignalSpy {} }
    Item {
        id: toolbar
        x: 100
        y: 50
        width: 400
        height: 60
        z: 3
        ToolbarButton { id: toolbarButton; x: 200; y: 10; btnObjName: "tbAlarm"; tipText: "Alarms";
                        toolbarHost: toolbar; tipHost: tipLayer; checkable: true }
    }
    Item { id: tipLayer; anchors.fill: parent; z: 7 }

    readonly property color theme: Preferences.settings.style.common.globalColor

    function test_toggle_knob() {
        var t = createTemporaryObject(toggleComponent, tc, { x: 20, y: 20 })
        compare(t.width, 32)
        compare(t.height, 12)
        verify(!t.checked)
        var knob = findChild(t, "toggleKnob")
        tryVerify(function () { return knob !== null })
        compare(knob.state, "off")
        compare(knob.x, 32 - 14 + 1)
        verify(Qt.colorEqual(knob.color, "#616161"))
        mouseClick(t)
        verify(t.checked)
        compare(knob.state, "")
        // animated: not at the end at once
        verify(knob.x > -1)
        tryCompare(knob, "x", -1)
        tryVerify(function () { return Qt.colorEqual(knob.color, tc.theme) })
        mouseClick(t)
        verify(!t.checked)
        verify(knob.x < 32 - 14 + 1)
        tryCompare(knob, "x", 32 - 14 + 1)
    }

    function test_toolbar_button() {
        var bg = findChild(toolbarButton, "toolbarButtonBackground")
        verify(!bg.visible)
        var spy = createTemporaryObject(spyComponent, tc, { target: toolbarButton, signalName: "clicked" })
        var button = findChild(toolbarButton, "tbAlarm")
        verify(button !== null)
        mouseClick(button)
        compare(spy.count, 1)
        verify(toolbarButton.checked)
        verify(bg.visible)
        // the background's right edge at its top, in the toolbar
        compare(spy.signalArguments[0][0], Qt.point(200 + 5 + 30, 10 + 5))
        compare(button.tooltip.host, tipLayer)
        compare(button.tooltip.z, 107)
        verify(!button.activeFocus)
    }

    function test_dido_table_data() {
        return [
            { tag: "input", di: true, dout: false, trig: false, icon: "icon_IO_off.svg", fill: "#d4d4d4", tip: "Normal" },
            { tag: "input triggered", di: true, dout: false, trig: true, icon: "icon_IO_on.svg", fill: "#d4d4d4", tip: "Trigger" },
            { tag: "output", di: false, dout: true, trig: false, icon: "icon_DO_off.svg", fill: "#d4d4d4", tip: "Normal" },
            { tag: "output triggered", di: false, dout: true, trig: true, icon: "icon_DO_on.svg", fill: "#ffffff", tip: "Trigger" }
        ]
    }
    function test_dido_table(data) {
        var b = createTemporaryObject(didoComponent, tc, { x: 20, y: 100, isDINode: data.di, isDONode: data.dout,
                                                           isDigitalTrigger: data.trig })
        verify(b.visible)
        verify(String(b.iconSource).indexOf(data.icon) >= 0, String(b.iconSource))
        verify(Qt.colorEqual(b.buttonColor, data.fill))
        verify(Qt.colorEqual(b.borderColor, "transparent"))
        compare(b.tooltip.text, data.tip)
        compare(b.borderWidth, 2)
        mouseMove(b, 10, 10)
        tryVerify(function () { return b.hovered })
        verify(Qt.colorEqual(b.borderColor, data.dout ? tc.theme : "transparent"))
        mouseMove(tc, 590, 390)
    }

    function test_dido_hidden_for_other_nodes() {
        var b = createTemporaryObject(didoComponent, tc)
        verify(!b.visible)
    }

    function test_bell_shakes_until_hovered() {
        mouseMove(tc, 590, 390)
        var b = createTemporaryObject(bellComponent, tc, { x: 300, y: 250 })
        tryVerify(function () { return b.rotation !== 0 })
        mouseMove(b, 20, 20)
        tryVerify(function () { return b.hovered })
        compare(b.rotation, 0)
        verify(String(b.iconSource).indexOf("btn_alarm_list_cancel.svg") >= 0)
        mouseMove(tc, 590, 390)
        tryVerify(function () { return b.rotation !== 0 })
        // a hidden bell does not shake (nor turn its ring)
        b.visible = false
        compare(b.rotation, 0)
        verify(!findChild(b, "alarmRing").visible)
        var r = b.rotation
        wait(50)
        compare(b.rotation, r)
    }

    // The ring turns in the animations' steps, not by a timer of its own (which would draw frames of
    // its own beside the shake's); hidden, it stands still.
    function test_bell_ring_turns_with_the_shake() {
        var b = createTemporaryObject(bellComponent, tc, { x: 300, y: 250 })
        var ring = findChild(b, "alarmRing")
        verify(ring.driven)
        verify(!findChild(ring, "loadingTimer").running)
        var steps = findChild(b, "alarmRingSteps")
        verify(steps.running)
        var start = ring.startAngle
        tryVerify(function () { return ring.startAngle !== start })
        b.visible = false
        verify(!steps.running)
        start = ring.startAngle
        wait(3 * ring.updateInterval)
        compare(ring.startAngle, start)
    }

    // A frame the window draws anyway steps the bell once a step is due, and not before: in a storm
    // of alarms the bells ride on the list's frames instead of drawing frames of their own.
    function test_bell_steps_on_frames_drawn_anyway() {
        var b = createTemporaryObject(bellComponent, tc, { x: 300, y: 250 })
        var ring = findChild(b, "alarmRing")
        var win = b.Window.window
        verify(win)
        b._steppedAt = 0
        var start = ring.startAngle, turn = b.rotation
        win.afterAnimating()
        verify(ring.startAngle !== start)
        verify(b.rotation !== turn)
        start = ring.startAngle
        turn = b.rotation
        win.afterAnimating()
        compare(ring.startAngle, start)
        compare(b.rotation, turn)
        // hidden, frames do not step it
        b.visible = false
        b._steppedAt = 0
        win.afterAnimating()
        compare(ring.startAngle, start)
    }

    function test_bell_click_defers_once_and_can_be_clicked_again() {
        var calls = 0
        var b = createTemporaryObject(bellComponent, tc, { x: 300, y: 250 })
        b.deferAction = function () { ++calls }
        mouseClick(b, 20, 20)
        verify(!b.enabled)
        tryVerify(function () { return !b.visible })
        compare(calls, 1)
        verify(b.enabled)
        compare(b.disabledOpacity, 1)
        compare(b.y, 250)
        b.visible = true
        mouseClick(b, 20, 20)
        tryVerify(function () { return !b.visible })
        compare(calls, 2)
        compare(b.y, 250)
    }
}
