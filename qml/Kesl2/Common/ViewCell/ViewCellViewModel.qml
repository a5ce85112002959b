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

    // Written by id: a bare name is written through a search of the whole context.
    function setCameraInfo() {
        model.camName = Qt.binding(function () { return QryCtrl.qryCameraName(model.nodeID) })
        model.camID = Qt.binding(function () { return Common.getCameraId(model.nodeID) })
        model.locID = Qt.binding(function () { return QryCtrl.qryLocationID(model.nodeID) })
        model.brand = Qt.binding(function () { return String(QryCtrl.qryCameraBrandId(model.nodeID)) })
        model.isNVRDevice = Qt.binding(function () { return !!QryCtrl.isNVRDevice(model.nodeID) })
        model.fromLocalDB = Qt.binding(function () {
            return model.nodeID !== "" && QryCtrl.qryLocationQueryFrom(model.nodeID) === MediaQuerySource.localDB
        })
        if (model.streamingConnectionViewModel)
            model.streamingConnectionViewModel.changeConnectionSetting(model.nodeID)
    }

    onNodeIDChanged: {
        setCameraInfo()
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
            if (nodeId === model.nodeID && model.nodeID !== "")
                model.camName = name
        }
    }
}
