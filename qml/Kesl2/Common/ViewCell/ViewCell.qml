import QtQuick 2.15
import "../../KorvQuick/KvViewCell"
import "../../js/Common.js" as Common

// The media tile bound to one camera of the topology: give it a node id and it finds the host,
// port, credentials, TLS and relay path, the location of the recordings and the camera's facts,
// and keeps them right when the relay setting, a station's Wi-Fi link or the camera's name change.
KvViewCell {
    id: root

    property string nodeID: ""
    readonly property bool isEmpty: nodeID === ""
    readonly property string uid: core.uid
    readonly property string camName: viewModel.camName
    readonly property string camBrand: viewModel.brand
    property bool humanDetectionSwitch: false

    property var serverInfoPlugin: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
    property var topologyMgtPlugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var smartSearchIIPlugin: typeof SmartSearchIIPlugin !== "undefined" ? SmartSearchIIPlugin : null
    readonly property var common: Common
    readonly property alias streamingConnectionViewModel: connection

    ip: connection.ip
    rtspPort: connection.rtspPort
    username: connection.username
    password: connection.password
    windowsADAuth: connection.windowsADAuth
    relayPath: connection.relayPath
    sslEnable: connection.sslEnable
    camId: viewModel.camID
    locId: viewModel.locID
    isNVRDevice: viewModel.isNVRDevice
    fromLocalDB: viewModel.fromLocalDB
    threadCount: typeof framework !== "undefined" && framework.arch === "x86" ? 2 : 4
    humanDetectionAreaResponse: humanDetectionSwitch ? viewModel.humanDetectionJson : ""

    function setCameraInfo() { viewModel.setCameraInfo() }
    function getPlayContext() { return { playSpeed: root.playSpeed, playStatus: root.playState } }
    function reloadVCARules() { rules.reloadRules() }
    function setPassword(newPassword) { connection.setPassword(newPassword) }

    QtObject {
        id: core
        readonly property string uid: Common.guid()   // made once: the tile's requests carry it
    }

    StreamingConnectionViewModel {
        id: connection
        clientSettings: root.clientSettings
        serverInfoPlugin: root.serverInfoPlugin
    }

    ViewCellViewModel {
        id: viewModel
        nodeID: root.nodeID
        viewCellInterface: root
        streamingConnectionViewModel: connection
        smartSearchIIPlugin: root.smartSearchIIPlugin
        topologyMgtPlugin: root.topologyMgtPlugin
    }

    VCARule {
        id: rules
        viewCell: root
    }

    Connections {
        target: root.clientSettings
        ignoreUnknownSignals: true
        function onSubstationStreamingRelayChanged() {
            if (root.isEmpty || Common.isRootStationCamera(root.nodeID))
                return
            if (root.isLive) {
                var wasRunning = root.playState !== KvViewCellPlayState.stopped
                if (wasRunning)
                    root.stop()
                connection.changeConnectionSetting(root.nodeID)
                if (wasRunning)
                    root.play(KvViewCellPlayType.live)
            } else {
                // The recording also comes another way now.
                connection.changeConnectionSetting(root.nodeID)
                if (root.playState !== KvViewCellPlayState.stopped)
                    root.reconnect()
            }
        }
    }

    Connections {
        target: root.topologyMgtPlugin
        ignoreUnknownSignals: true
        function onStationWifiConnectionStatusChanged(stationNodeId, connected) {
            if (connection.relayOn || root.isEmpty || connection.stationPart(root.nodeID) !== stationNodeId)
                return
            // Only a running tile starts again; a stopped one just takes the new address.
            var wasRunning = root.playState !== KvViewCellPlayState.stopped
            var wasLive = root.isLive
            var backward = root.playDir === KvViewCellPlayDir.backward
            var at = root.playingTime
            root.stop()
            connection.updateIp(stationNodeId, connected)
            if (!wasRunning)
                return
            if (wasLive) {
                root.play(KvViewCellPlayType.live)
            } else {
                root.startTimestamp = at
                if (backward)
                    root.rewind()
                else
                    root.play(KvViewCellPlayType.playback)
            }
        }
    }
}
