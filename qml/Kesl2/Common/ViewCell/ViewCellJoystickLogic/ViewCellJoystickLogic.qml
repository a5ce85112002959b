import QtQuick 2.15
import "../../Joystick"

// A hardware joystick steering the selected cell's camera. The stick's axes (-1 to 1) become
// pan, tilt and zoom speeds; a 50 ms beat sends only what changed since the last command, so a
// held stick costs nothing and the camera never gets more than one pan-tilt and one zoom command
// each beat. Preset and patrol buttons show their number, or that the camera has none, over the
// cell.
//
// With the defaults (ptSpeedLevel 127, zoomSpeedLevel 7): x = 1 sends pan 56 at speed 56; x = 0.05
// gives 2, inside the dead zone, so nothing; z = 0.5 sends zoomIn(4), z = -1 zoomOut(7).
Item {
    id: root

    property var ptzControl: null
    property var joystickPlugin: typeof JoystickPlugin !== "undefined" ? JoystickPlugin : null
    property bool isSingleView: false
    property int ptSpeedLevel: 127
    property int zoomSpeedLevel: 7

    signal saveSnapshot()

    property int pan: 0
    property int tilt: 0
    property int zoom: 0
    property int lastPan: 0
    property int lastTilt: 0
    property int lastZoom: 0

    readonly property int panTiltLimit: Math.min(ptSpeedLevel, 56)
    readonly property int minZoomSpeed: 3
    readonly property int zoomRange: zoomSpeedLevel - minZoomSpeed + 1

    function axisChanged(x, y, z) {
        if (!ptzControl)
            return
        pan = core.speedOf(x)
        tilt = core.speedOf(-y)
        if (pan === 0 && tilt === 0 && lastPan !== 0 && lastTilt !== 0)
            ptzControl.joystickStop()
        var steps = z * zoomRange
        steps = steps > 0 ? Math.floor(steps) : Math.ceil(steps)
        zoom = steps === 0 ? 0 : steps + (steps > 0 ? minZoomSpeed - 1 : 1 - minZoomSpeed)
        if (zoom === 0 && lastZoom !== 0)
            ptzControl.zoomStop()
    }

    // Preset and patrol numbers are the joystick's positions in the camera's lists; the feedback
    // counts from 1, as the keyboard's Ctrl+digits do.
    function moveToPreset(index) { core.choose(index, "hasPreset", "moveToPreset", presetFeedback) }
    function startPatrol(index) { core.choose(index, "hasPatrol", "startPatrol", patrolFeedback) }

    QtObject {
        id: core

        // Whole speeds towards zero; above 7 levels a small deflection is the stick at rest.
        function speedOf(axis) {
            var v = Math.trunc(axis * root.panTiltLimit) | 0
            if (root.ptSpeedLevel > 7 && Math.abs(v) < 5)
                return 0
            return v
        }

        function sendChanges() {
            var ptz = root.ptzControl
            if (!ptz)
                return
            if (root.pan !== root.lastPan || root.tilt !== root.lastTilt) {
                root.lastPan = root.pan
                root.lastTilt = root.tilt
                if (root.pan === 0 && root.tilt === 0)
                    ptz.joystickStop()
                else
                    ptz.joystickMove(root.pan, root.tilt, Math.max(Math.abs(root.pan), Math.abs(root.tilt)))
            }
            if (root.zoom !== root.lastZoom) {
                root.lastZoom = root.zoom
                if (root.zoom === 0)
                    ptz.zoomStop()
                else if (root.zoom > 0)
                    ptz.zoomIn(root.zoom)
                else
                    ptz.zoomOut(-root.zoom)
            }
        }

        // An entry the camera has is used and its number shown; else the feedback says none is found.
        function choose(index, has, use, feedback) {
            var ptz = root.ptzControl
            if (!ptz)
                return
            if (ptz[has](index)) {
                ptz[use](index)
                show(feedback, index + 1)
            } else {
                feedback.showNotFound()
            }
        }

        function show(feedback, number) {
            feedback.text = String(number)
            feedback.notFoundEnabled = false
            feedback.showIcon = true
            feedback.hideIconTimer.restart()
        }
    }

    Timer {
        objectName: "joystickSender"
        interval: 50
        repeat: true
        running: true
        onTriggered: core.sendChanges()
    }

    Connections {
        target: root.joystickPlugin
        ignoreUnknownSignals: true
        function onAxisChanged(x, y, z) { root.axisChanged(x, y, z) }
        function onPanButtonClicked() { if (root.ptzControl) root.ptzControl.pan() }
        function onHomeButtonClicked() { if (root.ptzControl) root.ptzControl.home() }
        function onStopButtonClicked() { if (root.ptzControl) root.ptzControl.stop() }
        function onFocusNearButtonClicked() { if (root.ptzControl) root.ptzControl.focusNear() }
        function onFocusFarButtonClicked() { if (root.ptzControl) root.ptzControl.focusFar() }
        function onMoveToPreset(index) { root.moveToPreset(index) }
        function onStartPatrol(index) { root.startPatrol(index) }
        function onSnapshotButtonClicked() { root.saveSnapshot() }
    }

    // The feedback controls keep the timing; the joystick's digits are the video panel's, so they
    // listen to no plug-in, and their own icon stays hidden behind the cell's sized one.
    JoystickFeedbackControl {
        id: presetFeedback
        objectName: "presetFeedback"
        visible: false
        joystickPlugin: null
        action: "preset"
    }
    JoystickFeedbackControl {
        id: patrolFeedback
        objectName: "patrolFeedback"
        visible: false
        joystickPlugin: null
        action: "patrol"
    }

    JoystickCellFeedbackIcon {
        objectName: "presetFeedbackIcon"
        feedback: presetFeedback
        big: root.isSingleView
        topFraction: 0.222
        notFoundMsgText: qsTr("No preset is found")
        imagePath: big ? Qt.resolvedUrl("../../../img/icon_cell_ptz_presets_play_joystick_big.svg")
                       : Qt.resolvedUrl("../../../img/icon_cell_ptz_presets_play_joystick.svg")
    }
    JoystickCellFeedbackIcon {
        objectName: "patrolFeedbackIcon"
        feedback: patrolFeedback
        big: root.isSingleView
        topFraction: big ? 0.139 : 0.132
        notFoundMsgText: qsTr("No patrol is found")
        imagePath: big ? Qt.resolvedUrl("../../../img/icon_cell_ptz_patrol_play_joystick_big.svg")
                       : Qt.resolvedUrl("../../../img/icon_cell_ptz_patrol_play_joystick.svg")
    }
}
