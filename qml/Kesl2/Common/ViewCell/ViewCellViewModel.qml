import QtQuick 2.15
import "../../js/Common.js" as Common
import "../../js/QryCtrl.js" as QryCtrl
import "../../Playback"

// The facts of a camera tile's node: name, camera and location ids, brand, recorder and
// recording source, and the human-detection area of the camera.
QtObject {
    id: model

    property string nodeID: ""
    property string camName: ""
    property string camID: ""
    property string locID: ""
    property string brand: ""
    property bool isNVRDevice: false
    property bool fromLocalDB: false
    property string humanDetectionJson: ""
    property var viewCellInterface: null
    property var streamingConnectionViewModel: null

    property var smartSearchIIPlugin: typeof SmartSearchIIPlugin !== "undefined" ? SmartSearchIIPlugin : null
    property var topologyMgtPlugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null

    // The facts follow the node id through bindings made at the first camera; a name the topology
    // reports is written over the name's binding until the next camera. Written by id: a bare name
    // is written through a search of the whole context.
    property bool _factsBound: false
    property bool _renamed: false

    function _nameBinding() { return Qt.binding(function () { return QryCtrl.qryCameraName(model.nodeID) }) }

    function _bindFacts() {
        model.camName = _nameBinding()
        model.camID = Qt.binding(function () { return Common.getCameraId(model.nodeID) })
        model.locID = Qt.binding(function () { return QryCtrl.qryLocationID(model.nodeID) })
        model.brand = Qt.binding(function () { return String(QryCtrl.qryCameraBrandId(model.nodeID)) })
        model.isNVRDevice = Qt.binding(function () { return !!QryCtrl.isNVRDevice(model.nodeID) })
        model.fromLocalDB = Qt.binding(function () {
            return model.nodeID !== "" && QryCtrl.qryLocationQueryFrom(model.nodeID) === MediaQuerySource.localDB
        })
        model._factsBound = true
        model._renamed = false
    }

    function _connectionFollows() {
        if (model.streamingConnectionViewModel)
            model.streamingConnectionViewModel.changeConnectionSetting(model.nodeID)
    }

    // Asks the facts and the connection again (the models may have changed since).
    function setCameraInfo() {
        _bindFacts()
        _connectionFollows()
    }

    onNodeIDChanged: {
        // Bindings made for an earlier camera have already followed the new node id.
        if (!model._factsBound) {
            _bindFacts()
        } else if (model._renamed) {
            model.camName = _nameBinding()
            model._renamed = false
        }
        _connectionFollows()
        model.humanDetectionJson = ""
        if (nodeID !== "" && smartSearchIIPlugin)
            smartSearchIIPlugin.getHumanDetectionJsonString(Common.getRelayPath(nodeID),
                                                            { cameraID: Common.getCameraId(nodeID) })
    }

    property Connections _smartSearch: Connections {
        target: model.smartSearchIIPlugin
        ignoreUnknownSignals: true
        function onHumanDetectionJsonStringReceived(nodeID, json) {
            if (nodeID === model.nodeID && model.nodeID !== "")
                model.humanDetectionJson = json
        }
    }

    property Connections _topology: Connections {
        target: model.topologyMgtPlugin
        ignoreUnknownSignals: true
        function onCameraNameChanged(nodeId, name) {
            if (nodeId === model.nodeID && model.nodeID !== "") {
                model.camName = name
                model._renamed = true
            }
        }
    }
}
