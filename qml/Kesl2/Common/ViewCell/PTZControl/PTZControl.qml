import QtQuick 2.15
import "../../../js/Common.js" as Common

// The PTZ commands of one cell: every call names the cell's camera (its id and relay path) and,
// except the two list requests, the stream the cell shows, so callers speak only of motions. It
// keeps the camera's presets and patrols as last reported and whether a patrol runs, so that
// "stop" stops the patrol rather than the auto pan.
//
//     PTZControl { nodeID: "S_2/C_7"; streamIdx: 2 }
//     home()  ->  CameraControlPlugin.moveToHome("C_7", "S_2", 2)
QtObject {
    id: root

    property string nodeID: ""
    property int streamIdx: 0
    property var cameraControlPlugin: typeof CameraControlPlugin !== "undefined" ? CameraControlPlugin : null

    readonly property string camID: Common.getCameraId(nodeID)
    readonly property string relayPath: Common.getRelayPath(nodeID)

    // { presetName, presetToken } and { patrolIdx, patrolToken } entries, as the camera reported.
    property var presetList: []
    property var patrolList: []
    readonly property var mdPresetListModel: cameraControlPlugin ? cameraControlPlugin.getPresetModel() : null
    readonly property var mdPatrolListModel: cameraControlPlugin ? cameraControlPlugin.getPatrolModel() : null

    property string patrolId: ""
    property bool patrolling: false

    function joystickMove(x, y, speed) { return _send("continuousPanTilt", [x, y, speed]) }
    function joystickStop() { return _send("stopContinuousPanTilt", []) }
    function pan() { return _send("startPan", []) }
    function focusFar() { return _send("setFocusFar", []) }
    function focusNear() { return _send("setFocusNear", []) }
    function focusAuto() { return _send("setFocusAuto", []) }
    function setFocusSpeed(speed) { return _send("setFocusSpeed", [speed]) }
    function home() { return _send("moveToHome", []) }
    function zoomIn(speed) { return _send("zoomIn", [speed]) }
    function zoomOut(speed) { return _send("zoomOut", [speed]) }
    function zoomStop() { return _send("stopZoom", []) }
    function startTrack() { return _send("startTrack", []) }
    function irisOpen() { return _send("setIrisOpen", []) }
    function irisClose() { return _send("setIrisClose", []) }
    function irisAuto() { return _send("setIrisAuto", []) }

    function stop() {
        if (patrolling)
            return _send("stopPatrol", [patrolId])
        return _send("stopPan", [])
    }

    function getPreset() { return _ask("getPreset") }
    function getPatrol() { return _ask("getPatrol") }

    function hasPreset(i) { return _within(i, presetList) }
    function hasPatrol(i) { return _within(i, patrolList) }

    // By position in the reported list; a position outside it sends nothing.
    function moveToPreset(presetIndex) {
        if (!hasPreset(presetIndex))
            return false
        var p = presetList[presetIndex]
        return _send("moveToPresetName", [p.presetName, p.presetToken])
    }
    function moveToPresetById(id) { return _send("moveToPreset", [id]) }
    // By row of the plug-in's preset model; a row the model does not have sends nothing.
    function moveToPresetByIdx(idx) {
        var model = mdPresetListModel
        var id = model && typeof model.FindItemID === "function" ? model.FindItemID(idx) : ""
        if (id === undefined || id === null || String(id) === "")
            return false
        return moveToPresetById(id)
    }
    function goToPatrolById(id) { return _send("startPatrol", [id]) }
    function startPatrol(patrolIndex) {
        if (!hasPatrol(patrolIndex))
            return false
        var p = patrolList[patrolIndex]
        return _send("startPatrolName", [patrolIndex, p.patrolIdx, p.patrolToken])
    }

    function _within(i, list) { return typeof i === "number" && i >= 0 && i < (list ? list.length : 0) }

    // (from the node id itself: the derived properties may not have followed it yet)
    function _send(method, args) {
        var plugin = root.cameraControlPlugin
        var cam = Common.getCameraId(nodeID)
        if (!plugin || cam === "")
            return false
        return !!plugin[method].apply(plugin, [cam, Common.getRelayPath(nodeID), streamIdx].concat(args))
    }

    function _ask(method) {
        var plugin = root.cameraControlPlugin
        var cam = Common.getCameraId(nodeID)
        if (!plugin || cam === "")
            return false
        return !!plugin[method](cam, Common.getRelayPath(nodeID))
    }

    function _isMine(camID, relayPath) {
        return camID === Common.getCameraId(nodeID) && relayPath === Common.getRelayPath(nodeID)
    }

    function _requestLists() {
        getPreset()
        getPatrol()
    }

    property bool _completed: false
    onNodeIDChanged: if (_completed) _requestLists()
    Component.onCompleted: {
        _completed = true
        _requestLists()
    }

    property Connections _answers: Connections {
        target: root.cameraControlPlugin
        ignoreUnknownSignals: true
        function onPresetRetrieved(camID, relayPath, list) {
            if (root._isMine(camID, relayPath))
                root.presetList = list || []
        }
        function onPatrolRetrieved(camID, relayPath, list) {
            if (root._isMine(camID, relayPath))
                root.patrolList = list || []
        }
        function onPatrolStatusChanged(patrolId, patrolling) {
            root.patrolId = patrolId === undefined || patrolId === null ? "" : String(patrolId)
            root.patrolling = !!patrolling
        }
    }
}
