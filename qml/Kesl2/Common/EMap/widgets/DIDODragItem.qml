import QtQuick 2.15
import "../../Topology"
import "../../Tooltip"
import "../../../js/DiDoQryCtrl.js" as DiDoQryCtrl
import "../../../js/QryCtrl.js" as QryCtrl

// A digital input or output of a device on a map. Its value follows the topology plug-in's status
// signals for its device (DI signals for an input, DO signals for an output, 1-based index), its
// name follows didoNodeChanged, hovering a second shows its facts, and a refused output command
// for it shows "Failed to apply".
AbstractDragItem {
    id: root
    readonly property var props: widgetInfo.props || ({})
    readonly property bool isInput: props.didoType !== DIDOModeItemType.digitalOutput
    property int value: DIDOModeItemValue.falling
    readonly property bool triggered: value === DIDOModeItemValue.rising
    property string caption: ""
    readonly property var plugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    readonly property var deviceManager: typeof DeviceManagerPlugin !== "undefined" ? DeviceManagerPlugin : null

    Component.onCompleted: {
        var v = DiDoQryCtrl.qryDiDoValue(props.nodeID)
        value = v === DIDOModeItemValue.rising || v === DIDOModeItemValue.falling ? v : props.didoValue
        caption = DiDoQryCtrl.qryDiDoName(props.nodeID)
    }

    function applyStatus(input, nodeId, didoIndex, bTrigger) {
        if (input !== isInput || String(nodeId) !== String(props.sourceNodeId) || didoIndex - 1 !== props.didoIndex)
            return
        value = bTrigger ? DIDOModeItemValue.rising : DIDOModeItemValue.falling
    }

    // The node id of an output as the device manager numbers it: the device's inputs come first.
    function outputNodeId(deviceId, relayPath, doIndex) {
        return (relayPath !== "" ? relayPath + "/" : "") + deviceId + "_"
                + (DiDoQryCtrl.qryDiNum(props.sourceNodeId) + doIndex - 1)
    }

    function tipText() {
        return [caption, QryCtrl.qryDeviceName(props.sourceNodeId), QryCtrl.qryDeviceIp(props.sourceNodeId),
                qsTr("Status") + ": " + (triggered ? qsTr("High") : qsTr("Low"))].join("\n")
    }

    DIDO {
        shapeName: root.props.iconShapeName || "IOShapeDI"
        fillColor: root.triggered ? root.props.alarmColor : root.props.iconColor
        highlighted: root.triggered
        caption: root.caption
    }

    Connections {
        target: root.plugin
        ignoreUnknownSignals: true
        function onCameraDIStatusChanged(nodeId, didoIndex, bTrigger) { root.applyStatus(true, nodeId, didoIndex, bTrigger) }
        function onExternalDeviceDIStatusChanged(nodeId, didoIndex, bTrigger) { root.applyStatus(true, nodeId, didoIndex, bTrigger) }
        function onStationDIStatusChanged(nodeId, didoIndex, bTrigger) { root.applyStatus(true, nodeId, didoIndex, bTrigger) }
        function onCameraDOStatusChanged(nodeId, didoIndex, bTrigger) { root.applyStatus(false, nodeId, didoIndex, bTrigger) }
        function onExternalDeviceDOStatusChanged(nodeId, didoIndex, bTrigger) { root.applyStatus(false, nodeId, didoIndex, bTrigger) }
        function onStationDOStatusChanged(nodeId, didoIndex, bTrigger) { root.applyStatus(false, nodeId, didoIndex, bTrigger) }
        function onDidoNodeChanged(sourceNodeID) {
            if (String(sourceNodeID) === String(root.props.sourceNodeId))
                root.caption = DiDoQryCtrl.qryDiDoName(root.props.nodeID)
        }
    }

    Connections {
        target: root.deviceManager
        ignoreUnknownSignals: true
        function onSetDOResp(success, deviceId, relayPath, doIndex) {
            if (!success && !root.isInput
                    && root.outputNodeId(String(deviceId), relayPath ? String(relayPath) : "", doIndex) === String(root.props.nodeID))
                root.showTip(failedTip)
        }
    }

    // The tips are made when first shown: a map holds many inputs and outputs.
    function showTip(loader) {
        loader.active = true
        loader.item.show()
    }

    Timer {
        id: hoverTimer
        interval: 1000
        running: root.containsMouse
        onTriggered: root.showTip(factsTip)
    }
    onContainsMouseChanged: if (!containsMouse && factsTip.item) factsTip.item.hide()

    Loader {
        id: factsTip
        active: false
        sourceComponent: Tooltip {
            objectName: "factsTip"
            visible: false
            text: visible ? root.tipText() : ""
            arrowX: root.width / 2
            arrowY: 0
            arrowDirection: direct.up
        }
    }
    Loader {
        id: failedTip
        active: false
        sourceComponent: Tooltip {
            objectName: "doFailedTip"
            visible: false
            text: qsTr("Failed to apply")
            arrowX: root.width / 2
            arrowY: root.height
            arrowDirection: direct.down
        }
    }
}
