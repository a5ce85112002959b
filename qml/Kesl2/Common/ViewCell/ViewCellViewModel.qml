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

    // The facts are read in one pass when the node id changes, from its first camera on, and again
    // when the main panel's models are set anew (signing in). A name the topology reports stands
    // until the next camera. Written as model.x: a bare name is written through a search of the whole
    // context. One pass, not a binding a fact: every cell given a camera runs this, and six bindings
    // made and run on their own cost a cell given its first camera about twice as much.
    property bool _factsBound: false
    property bool _renamed: false

    // The models the facts are read from; a binding only to ask the facts again when one is set anew.
    readonly property var _factSources: QryCtrl.cameraFactSources()
    on_FactSourcesChanged: {
        if (model._factsBound)
            model._takeFacts()
    }

    function _takeFacts() {
        var f = QryCtrl.cameraFacts(model.nodeID)
        if (!model._renamed)
            model.camName = f.name
        model.camID = Common.getCameraId(model.nodeID)
        model.locID = f.locationID
        model.brand = String(f.brandID)
        model.isNVRDevice = f.isNVRDevice
        model.fromLocalDB = model.nodeID !== "" && f.queryFrom === MediaQuerySource.localDB
    }

    function _connectionFollows() {
        if (model.streamingConnectionViewModel)
            model.streamingConnectionViewModel.changeConnectionSetting(model.nodeID)
    }

    // Asks the facts and the connection again (the models may have changed since).
    function setCameraInfo() {
        model._factsBound = true
        model._renamed = false
        _takeFacts()
        _connectionFollows()
    }

    onNodeIDChanged: {
        model._factsBound = true
        model._renamed = false
        _takeFacts()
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
