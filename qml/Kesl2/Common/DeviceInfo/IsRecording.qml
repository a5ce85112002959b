import QtQuick 2.15
import "../../js/QryCtrl.js" as QryCtrl

// Whether the device records: read from the camera model, then kept from the topology plug-in's
// recording-status announcements for this node.
DeviceInfoUpdater {
    id: root

    readonly property bool value: fact.value

    updateFunc: function () { fact.value = QryCtrl.isRecording(root.nodeId) === true }

    QtObject {
        id: fact
        property bool value: false
    }

    Connections {
        target: root.topologyMgt
        ignoreUnknownSignals: true
        function onRecordingStatusChanged(nodeId, recording) {
            if (String(nodeId) === root.nodeId)
                fact.value = recording === true
        }
    }
}
