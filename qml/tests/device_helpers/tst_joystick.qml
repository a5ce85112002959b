import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Joystick"

// Joystick feedback driven through the joystick plug-in's button signals.
TestCase {
    id: tc
    name: "JoystickFeedback"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component { id: controlComponent; JoystickFeedbackControl { width: 600; height: 400 } }

    property var fb

    function init() {
        benchControl.resetFake("JoystickPlugin")
        fb = createTemporaryObject(controlComponent, tc)
    }

    function press(signalName) {
        JoystickPlugin.emitNow(signalName)
    }
    function digits(text) {
        for (var i = 0; i < text.length; ++i)
            press("digitalButton" + text[i] + "Clicked")
    }

    function test_start() {
        compare(fb.text, "1")
        compare(fb.action, "")
        compare(fb.hideTimeout, 2000)
        compare(fb.hideIconTimer.interval, 2000)
        verify(!fb.showIcon)
        verify(!fb.notFoundEnabled)
        verify(!findChild(fb, "joystickFeedbackIcon").visible)
    }

    function test_every_digit_button_data() {
        var rows = []
        for (var d = 0; d <= 9; ++d)
            rows.push({ tag: "digit " + d, digit: String(d) })
        return rows
    }
    function test_every_digit_button(data) {
        digits(data.digit)
        compare(fb.text, data.digit)
        compare(fb.action, "camera")
        verify(fb.showIcon)
        compare(findChild(findChild(fb, "joystickFeedbackIcon"), "joystickMessage").text, data.digit)
    }

    function test_number_then_enter() {
        digits("12")
        compare(fb.text, "12")
        verify(fb.showIcon)
        verify(fb.hideIconTimer.running)
        press("digitalButtonEnterClicked")
        verify(!fb.showIcon)
        verify(!fb.hideIconTimer.running)
        digits("3")
        compare(fb.text, "3", "a new number")
        verify(fb.showIcon)
        press("digitalButtonEscClicked")
        verify(!fb.showIcon)
        digits("4")
        compare(fb.text, "4")
    }

    function test_pause_hides_and_ends_the_number() {
        fb.hideTimeout = 80
        digits("57")
        tryCompare(fb, "showIcon", false)
        digits("8")
        compare(fb.text, "8")
    }

    function test_action_buttons() {
        digits("34")
        // another action's button hides the feedback; the number goes on
        press("panButtonClicked")
        verify(!fb.showIcon)
        compare(fb.action, "camera")
        digits("5")
        compare(fb.text, "345")
        verify(fb.showIcon)
        // the current action's button shows it again
        fb.action = "pan"
        fb.hideTimeout = 100000
        press("panButtonClicked")
        verify(fb.showIcon)
        compare(fb.text, "")
        verify(fb.hideIconTimer.running)
        compare(String(findChild(findChild(fb, "joystickFeedbackIcon"), "joystickActionIcon").source),
                "qrc:/Kesl2/img/joystick/icon_joystick_pan.svg")
        press("homeButtonClicked")
        verify(!fb.showIcon)
        digits("6")
        compare(fb.text, "6")
        compare(fb.action, "camera")
    }

    function test_every_action_button_restarts_its_action_data() {
        return ["fullScreen", "pan", "home", "stop", "focusNear", "focusFar", "snapshot", "patrol", "pause",
                "manualRecording", "changeLayout"].map(function (a) { return { tag: a, action: a } })
    }
    function test_every_action_button_restarts_its_action(data) {
        fb.action = data.action
        press(data.action + "ButtonClicked")
        verify(fb.showIcon)
        var icon = findChild(findChild(fb, "joystickFeedbackIcon"), "joystickActionIcon")
        verify(icon.visible)
        tryCompare(icon, "status", Image.Ready)
    }

    function test_not_found() {
        digits("99")
        press("digitalButtonEnterClicked")
        fb.showNotFound()
        verify(fb.showIcon)
        verify(fb.notFoundEnabled)
        var icon = findChild(fb, "joystickFeedbackIcon")
        var msg = findChild(icon, "joystickNotFound")
        verify(msg.visible)
        compare(msg.text, "Camera not found")
        compare(icon.width, msg.implicitWidth + 40)
        compare(icon.height, msg.implicitHeight + 20)
        // the next digit begins another number in the usual look
        digits("7")
        compare(fb.text, "7")
        verify(!fb.notFoundEnabled)
        compare(icon.width, icon.iconSize)
        compare(icon.height, icon.iconSize)
    }

    function test_plugin_replaced_and_removed() {
        var old = JoystickPlugin
        benchControl.resetFake("JoystickPlugin")
        fb.joystickPlugin = JoystickPlugin
        old.emitNow("digitalButton5Clicked")
        verify(!fb.showIcon, "the old plug-in object is no longer heard")
        digits("2")
        compare(fb.text, "2")
        fb.joystickPlugin = null
        JoystickPlugin.emitNow("digitalButton3Clicked")
        compare(fb.text, "2")
    }
}
