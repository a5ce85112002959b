import QtQuick 2.15
import "../../../js/Common.js" as Common
import "."

// The PTZ surface of a live cell, open while its PTZ button is on: a drag steers like a joystick,
// a click makes a short move towards the point, the wheel zooms, arrows move, Ctrl with digits
// picks a preset; a zoom column sits at the right edge and a control row (stop, patrols, presets,
// settings) at the bottom right, each with its pop-up. Everything goes to the cell's PTZ control
// (`ptzControl`); the camera's answers show in the status icon.
FocusScope {
    id: root
    objectName: "ptzControlPanel"

    property string nodeID: ""
    property bool isViewCellPlaying: false
    property bool supportAutoTracking: false
    property bool supportFocus: false
    property bool supportIris: false
    property bool supportZoom: false
    property int ptSpeedLevel: 10
    property int zoomSpeedLevel: 7
    property int streamIdx: 0
    property real ctrlScale: 1
    property Item controlButtons: null
    // The area the pop-ups stay inside (they open in the window's overlay, above their buttons).
    property Item panelVisualBoundaryParent: root
    // { MechanicalZoomSpeed, MechanicalFocusSpeed }
    property var controlSpeed: ({})
    property var cameraControlPlugin: typeof CameraControlPlugin !== "undefined" ? CameraControlPlugin : null
    property var ptzControl: null

    readonly property bool opened: core.opened
    readonly property bool joystickRunning: joystick.running
    property bool hideControlButtons: joystick.running && core.pointerOver(root.controlButtons)
    readonly property string openPopup: core.popup
    readonly property alias statusIcon: statusIcon

    signal btnClicked()

    visible: core.opened

    function open() {
        core.built = true
        core.opened = true
        forceActiveFocus()
    }
    function close() {
        closePopups()
        core.opened = false
        joystick.control.stop()
    }

    function joystickMoving(x, y, speed) { core.call("joystickMove", [x, y, speed]) }
    function joystickEnded() { core.call("joystickStop") }
    function stop() { core.call("stop") }
    function getPresetList() { return core.call("getPreset") }
    function getPatrolList() { return core.call("getPatrol") }
    function moveToPresetById(id) { core.call("moveToPresetById", [id]) }
    function moveToPresetByIdx(idx) { core.call("moveToPresetByIdx", [idx]) }
    function goToPatrolById(id) { core.call("goToPatrolById", [id]) }
    function tracking() { core.call("startTrack") }
    function pan() { core.call("pan") }
    function irisOpen() { core.call("irisOpen") }
    function irisClose() { core.call("irisClose") }
    function irisAuto() { core.call("irisAuto") }
    function focusFar() { core.call("focusFar") }
    function focusNear() { core.call("focusNear") }
    function focusAuto() { core.call("focusAuto") }
    function focusSpeedChanged(speed) {
        core.setControlSpeed("MechanicalFocusSpeed", speed)
        FocusSpeedCacheMap.setSpeed(nodeID, speed)
        core.call("setFocusSpeed", [speed])
    }
    function zoomIn() { core.call("zoomIn", [getZoomSpeed()]) }
    function zoomOut() { core.call("zoomOut", [getZoomSpeed()]) }
    function zoomStop() { core.call("zoomStop") }
    function home() { core.call("home") }
    function setZoomSpeed(speed) { core.setControlSpeed("MechanicalZoomSpeed", speed) }
    function getZoomSpeed() {
        var s = controlSpeed ? controlSpeed.MechanicalZoomSpeed : undefined
        return s === undefined || s === null || s === "" ? 4 : s
    }
    function viewCellRightClickHandler(mouse) { closePopups() }

    function closePopups() {
        if (!parts.item)
            return
        parts.item.presetPanel.close()
        parts.item.patrolPanel.close()
        parts.item.settingPanel.close()
    }

    // One pop-up at a time; the list pop-ups ask for their list as they open.
    function togglePopup(name) {
        var wasOpen = core.popup === name
        closePopups()
        if (wasOpen)
            return
        core.built = true
        var presetPanel = parts.item.presetPanel, patrolPanel = parts.item.patrolPanel
        var settingPanel = parts.item.settingPanel, controlRow = parts.item.controlRow
        var boundary = panelVisualBoundaryParent || root
        if (name === "preset") {
            presetPanel.model = ptzControl ? ptzControl.mdPresetListModel : null
            presetPanel.waitForAnswer(getPresetList())
            presetPanel.openAbove(controlRow.presetsButton, boundary)
        } else if (name === "patrol") {
            patrolPanel.model = ptzControl ? ptzControl.mdPatrolListModel : null
            patrolPanel.waitForAnswer(getPatrolList())
            patrolPanel.openAbove(controlRow.patrolsButton, boundary)
        } else if (name === "settings") {
            var remembered = FocusSpeedCacheMap.getSpeed(nodeID)
            core.setControlSpeed("MechanicalFocusSpeed", remembered)
            settingPanel.setFocusSlider(remembered)
            settingPanel.openAbove(controlRow.settingsButton, boundary)
        }
    }

    onVisibleChanged: if (!visible) closePopups()
    onControlSpeedChanged: core.applyControlSpeed()

    Keys.onPressed: event.accepted = keys.pressed(event)
    Keys.onReleased: event.accepted = keys.released(event)

    QtObject {
        id: core
        property bool opened: false
        // The buttons and pop-ups are made when the panel first opens: a layout of many cells
        // would otherwise build them for every camera, most of them never opened.
        property bool built: false
        property string popup: !parts.item ? "" : parts.item.presetPanel.opened ? "preset"
                                                : parts.item.patrolPanel.opened ? "patrol"
                                                : parts.item.settingPanel.opened ? "settings" : ""
        property bool zooming: false
        property int wheelDirection: 0

        function call(operation, args) {
            var ptz = root.ptzControl
            if (!ptz)
                return false
            return ptz[operation].apply(ptz, args || [])
        }

        function setControlSpeed(key, value) {
            var next = {}
            for (var k in root.controlSpeed)
                next[k] = root.controlSpeed[k]
            next[key] = value
            applying = true
            root.controlSpeed = next
            applying = false
        }

        // A record given from outside (a saved view, the camera's settings) sets both sliders.
        property bool applying: false
        function applyControlSpeed() {
            var s = root.controlSpeed
            if (applying || !s || Object.keys(s).length === 0 || !parts.item)
                return
            var settingPanel = parts.item.settingPanel
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.info, "PTZSetting Panel", "Retrieve control speed to set default: focus speed: "
                           + s.MechanicalFocusSpeed + ", tilt speed: " + s.MechanicalZoomSpeed)
            if (s.MechanicalFocusSpeed !== undefined)
                settingPanel.setFocusSlider(s.MechanicalFocusSpeed)
            if (s.MechanicalZoomSpeed !== undefined)
                settingPanel.setZoomSlider(s.MechanicalZoomSpeed)
        }

        function pointerOver(item) {
            if (!item || !joystick.running)
                return false
            var p = joystick.mapToItem(item, joystick.pointer.x, joystick.pointer.y)
            return p.x >= 0 && p.y >= 0 && p.x < item.width && p.y < item.height
        }

        function startZoom(direction) {
            zoomStopTimer.stop()
            if (direction > 0)
                root.zoomIn()
            else
                root.zoomOut()
            zooming = true
        }
        function endZoomSoon() { zoomStopTimer.restart() }
    }

    Timer {
        id: zoomStopTimer
        interval: 500
        onTriggered: {
            core.zooming = false
            core.wheelDirection = 0
            root.zoomStop()
        }
    }

    KeyEventHandler {
        id: keys
        objectName: "ptzKeys"
        areaWidth: root.width
        areaHeight: root.height
        onQuickMove: joystick.control.quickMove(x, y)
        onContinuousMove: {
            var v = joystick.control.vectorFromCentre(x, y)
            root.joystickMoving(v.x, v.y, v.speed)
        }
        onStopMove: root.joystickEnded()
        onNumberEntered: {
            if (number === 0)
                root.home()
            else
                root.moveToPresetByIdx(number - 1)
        }
    }

    VirtualJoystick {
        id: joystick
        objectName: "virtualJoystick"
        anchors.fill: parent
        enabled: root.isViewCellPlaying
        ptSpeedLevel: root.ptSpeedLevel
        onPressed: {
            root.forceActiveFocus()
            root.btnClicked()
        }
        onMoving: root.joystickMoving(x, y, speed)
        onEnded: root.joystickEnded()

        // The wheel zooms while the panel is open (the joystick's own area takes only the left button).
        MouseArea {
            objectName: "ptzWheelArea"
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            onWheel: {
                var direction = wheel.angleDelta.y > 0 ? 1 : wheel.angleDelta.y < 0 ? -1 : 0
                if (direction === 0)
                    return
                if (!core.zooming || direction !== core.wheelDirection) {
                    core.wheelDirection = direction
                    core.startZoom(direction)
                }
                core.endZoomSoon()
            }
        }
    }

    ViewCellStatusIcon {
        id: statusIcon
        anchors.fill: parent
    }

    Loader {
        id: parts
        objectName: "ptzPanelParts"
        anchors.fill: parent
        active: core.built
        sourceComponent: Item {
            readonly property alias zoomColumn: zoomColumn
            readonly property alias controlRow: controlRow
            readonly property alias presetPanel: presetPanel
            readonly property alias patrolPanel: patrolPanel
            readonly property alias settingPanel: settingPanel

        ZoomControlPanel {
            id: zoomColumn
            objectName: "ptzZoomColumn"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ctrlScale: root.ctrlScale
            visible: !(root.joystickRunning && core.pointerOver(zoomColumn))
            buttons.onZoomInPressed: {
                root.btnClicked()
                core.startZoom(1)
            }
            buttons.onZoomOutPressed: {
                root.btnClicked()
                core.startZoom(-1)
            }
            buttons.onZoomReleased: core.endZoomSoon()
            buttons.onHomeClicked: {
                root.btnClicked()
                root.home()
            }
        }

        SettingsButtons {
            id: controlRow
            objectName: "ptzControlRow"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            ctrlScale: root.ctrlScale
            openPopup: core.popup
            visible: !(root.joystickRunning && core.pointerOver(controlRow))
            onStopClicked: {
                root.btnClicked()
                root.stop()
            }
            onTogglePopup: {
                root.btnClicked()
                root.togglePopup(name)
            }
        }

        PTZPresetPanel {
            id: presetPanel
            onMoveToPreset: {
                root.moveToPresetById(id)
                close()
            }
        }
        PTZPatrolPanel {
            id: patrolPanel
            onGoToPatrol: {
                root.goToPatrolById(id)
                close()
            }
        }
        PTZSettingPanel {
            id: settingPanel
            supportAutoTracking: root.supportAutoTracking
            supportFocus: root.supportFocus
            supportIris: root.supportIris
            supportZoom: root.supportZoom
            zoomSpeedLevel: root.zoomSpeedLevel
            onTracking: root.tracking()
            onPan: root.pan()
            onIrisOpen: root.irisOpen()
            onIrisClose: root.irisClose()
            onIrisAuto: root.irisAuto()
            onFocusFar: root.focusFar()
            onFocusNear: root.focusNear()
            onFocusAuto: root.focusAuto()
            onFocusSpeedChanged: root.focusSpeedChanged(speed)
            onZoomSpeedChanged: root.setZoomSpeed(speed)
        }
        }
        // A speed record given before the panel opened reaches the sliders now.
        onLoaded: core.applyControlSpeed()
    }

    // The list pop-ups stop waiting when this camera's list arrives.
    Connections {
        target: root.cameraControlPlugin
        ignoreUnknownSignals: true
        function onPresetRetrieved(camID, relayPath, list) {
            if (parts.item && camID === Common.getCameraId(root.nodeID)
                    && relayPath === Common.getRelayPath(root.nodeID))
                parts.item.presetPanel.answered()
        }
        function onPatrolRetrieved(camID, relayPath, list) {
            if (parts.item && camID === Common.getCameraId(root.nodeID)
                    && relayPath === Common.getRelayPath(root.nodeID))
                parts.item.patrolPanel.answered()
        }
        function onPanStarted() { statusIcon.show("StartPan") }
        function onTrackStarted() { statusIcon.show("StartTrack") }
        function onPatrolStarted() { statusIcon.show("StartPatrol") }
        function onPanStopped() { statusIcon.show("StopPan") }
        function onTrackStopped() { statusIcon.show("StopTrack") }
        function onPatrolStopped() { statusIcon.show("StopPatrol") }
    }
}
