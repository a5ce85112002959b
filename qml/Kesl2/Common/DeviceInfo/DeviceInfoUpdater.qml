import QtQuick 2.15

// Keeps a fact about one device fresh: runs updateFunc() when the component is ready and whenever
// nodeId changes. The facts built on it (IsRecording, IsKesl1Device, IsKesl2Device) read the device
// queries there.
Item {
    id: root

    property string nodeId: "-1"
    property var topologyMgt: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    property var updateFunc: null

    onNodeIdChanged: core.update()
    Component.onCompleted: core.update()

    QtObject {
        id: core
        function update() {
            if (typeof root.updateFunc === "function")
                root.updateFunc()
        }
    }
}
