import QtQuick 2.15

// Shows what the operator does on the joystick: the digits of a camera number as they are typed,
// or the picture of the current action. The video panel sets `action` when an action begins.
// - A digit starts a new number after Enter, Esc or a pause of hideTimeout; otherwise it extends
//   the number. Enter and Esc end the number and hide the feedback.
// - The button of the current action shows it again; any other action button hides the feedback;
//   neither ends the number, so the next digit continues it.
// - showNotFound() shows that no camera has the number.
Item {
    id: root

    property var joystickPlugin: typeof JoystickPlugin !== "undefined" ? JoystickPlugin : null
    property int hideTimeout: 2000
    property bool showIcon: false
    property bool notFoundEnabled: false
    property string text: "1"
    property string action: ""
    property alias hideIconTimer: hideTimer
    // The look of the feedback: the square's size, the size of its texts, the not-found message.
    property real iconSize: 120
    property real textSize: 0
    property string notFoundText: qsTr("Camera not found")
    readonly property alias feedbackIcon: feedbackIcon


    function showNotFound() {
        core.start(action === "" ? core.cameraAction : action)
        notFoundEnabled = true
    }

    onJoystickPluginChanged: core.connectPlugin()
    Component.onCompleted: core.connectPlugin()
    Component.onDestruction: core.disconnectPlugin()

    Timer {
        id: hideTimer
        interval: root.hideTimeout
        onTriggered: core.endNumber()
    }

    JoystickFeedbackIcon {
        id: feedbackIcon
        objectName: "joystickFeedbackIcon"
        anchors.horizontalCenter: parent.horizontalCenter
        y: topMargin
        visible: root.showIcon
        text: root.text
        notFoundEnable: root.notFoundEnabled
        notFoundMsgText: root.notFoundText
        iconSize: root.iconSize
        textSize: root.textSize
        imagePath: core.actionIcons.hasOwnProperty(root.action) ? core.actionIcons[root.action] : ""
    }

    QtObject {
        id: core

        readonly property string cameraAction: "camera"
        // Set by Enter, Esc and the pause: the next digit begins another number.
        property bool newNumberDue: true
        property var connections: []

        // Whole names, so that the resource build finds every picture.
        readonly property var actionIcons: ({
            "camera": "../../img/joystick/icon_joystick_camera.svg",
            "fullScreen": "../../img/joystick/icon_joystick_fullscreen.svg",
            "pan": "../../img/joystick/icon_joystick_pan.svg",
            "home": "../../img/joystick/icon_joystick_home.svg",
            "stop": "../../img/joystick/icon_joystick_stop.svg",
            "focusNear": "../../img/joystick/icon_joystick_focus_near.svg",
            "focusFar": "../../img/joystick/icon_joystick_focus_far.svg",
            "snapshot": "../../img/joystick/icon_joystick_snapshot.svg",
            "patrol": "../../img/joystick/icon_joystick_patrol.svg",
            "pause": "../../img/joystick/icon_joystick_pause.svg",
            "manualRecording": "../../img/joystick/icon_joystick_manual_recording.svg",
            "changeLayout": "../../img/joystick/icon_joystick_change_layout.svg"
        })

        // The plug-in's buttons: a digit, the end of a number, or the button of an action.
        readonly property var buttons: [
            { signal: "digitalButton0Clicked", digit: "0" }, { signal: "digitalButton1Clicked", digit: "1" },
            { signal: "digitalButton2Clicked", digit: "2" }, { signal: "digitalButton3Clicked", digit: "3" },
            { signal: "digitalButton4Clicked", digit: "4" }, { signal: "digitalButton5Clicked", digit: "5" },
            { signal: "digitalButton6Clicked", digit: "6" }, { signal: "digitalButton7Clicked", digit: "7" },
            { signal: "digitalButton8Clicked", digit: "8" }, { signal: "digitalButton9Clicked", digit: "9" },
            { signal: "digitalButtonEnterClicked", end: true }, { signal: "digitalButtonEscClicked", end: true },
            { signal: "fullScreenButtonClicked", action: "fullScreen" }, { signal: "panButtonClicked", action: "pan" },
            { signal: "homeButtonClicked", action: "home" }, { signal: "stopButtonClicked", action: "stop" },
            { signal: "focusNearButtonClicked", action: "focusNear" },
            { signal: "focusFarButtonClicked", action: "focusFar" },
            { signal: "snapshotButtonClicked", action: "snapshot" },
            { signal: "patrolButtonClicked", action: "patrol" }, { signal: "pauseButtonClicked", action: "pause" },
            { signal: "manualRecordingButtonClicked", action: "manualRecording" },
            { signal: "changeLayoutButtonClicked", action: "changeLayout" }
        ]

        function start(name) {
            root.action = name
            root.text = ""
            root.showIcon = true
            root.notFoundEnabled = false
            hideTimer.restart()
        }

        function close() {
            root.showIcon = false
            root.notFoundEnabled = false
            hideTimer.stop()
        }

        function endNumber() {
            close()
            newNumberDue = true
        }

        function digit(d) {
            if (newNumberDue && (root.action !== cameraAction || !root.showIcon || root.notFoundEnabled)) {
                start(cameraAction)
            } else if (root.action !== cameraAction || !root.showIcon || root.notFoundEnabled) {
                // an action button hid the number: show it again and go on
                root.action = cameraAction
                root.showIcon = true
                root.notFoundEnabled = false
            }
            newNumberDue = false
            root.text += d
            hideTimer.restart()
        }

        function actionButton(name) {
            if (name === root.action)
                start(name)
            else
                close()
        }

        function handlerOf(button) {
            if (button.digit !== undefined)
                return function () { digit(button.digit) }
            if (button.end)
                return function () { endNumber() }
            return function () { actionButton(button.action) }
        }

        function connectPlugin() {
            disconnectPlugin()
            var p = root.joystickPlugin
            if (!p)
                return
            var list = []
            for (var i = 0; i < buttons.length; ++i) {
                var sig = p[buttons[i].signal]
                if (!sig || typeof sig.connect !== "function")
                    continue
                var fn = handlerOf(buttons[i])
                sig.connect(fn)
                list.push({ plugin: p, signal: buttons[i].signal, fn: fn })
            }
            connections = list
        }

        function disconnectPlugin() {
            for (var i = 0; i < connections.length; ++i) {
                var c = connections[i]
                try {
                    c.plugin[c.signal].disconnect(c.fn)
                } catch (e) {
                    // the plug-in object is already gone, and its connections with it
                }
            }
            connections = []
        }
    }
}
