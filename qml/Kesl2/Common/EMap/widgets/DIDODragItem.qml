import QtQuick 2.15
import "../../Topology"
import ".."
import "../EMapLibrary.js" as EMapLibrary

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
    property QtObject hoverTimer: null
    property Item factsTip: null
    property Item failedTip: null
    readonly property var plugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    readonly property var deviceManager: typeof DeviceManagerPlugin !== "undefined" ? DeviceManagerPlugin : null
    readonly property QtObject queries: flatMap ? flatMap.queries : null

    marker: shape

    Component.onCompleted: {
        var v = queries ? queries.didoValue(props.nodeID) : undefined
        value = v === DIDOModeItemValue.rising || v === DIDOModeItemValue.falling ? v : props.didoValue
        caption = queries ? queries.didoName(props.nodeID) : ""
    }

    function applyStatus(input, nodeId, didoIndex, bTrigger) {
        if (input !== isInput || String(nodeId) !== String(props.sourceNodeId) || didoIndex - 1 !== props.didoIndex)
            return
        value = bTrigger ? DIDOModeItemValue.rising : DIDOModeItemValue.falling
    }

    // The node id of an output as the device manager numbers it: the device's inputs come first.
    function outputNodeId(deviceId, relayPath, doIndex) {
        return (relayPath !== "" ? relayPath + "/" : "") + deviceId + "_"
                + (queries.diNum(props.sourceNodeId) + doIndex - 1)
    }

    function tipText() {
        return [caption, queries.deviceName(props.sourceNodeId), queries.deviceIp(props.sourceNodeId),
                qsTr("Status") + ": " + (triggered ? qsTr("High") : qsTr("Low"))].join("\n")
    }

    // the marker shape the record names, filled with the alarm colour while triggered
    IOShapeBase {
        id: shape
        objectName: "ioMarker"
        x: (root.width - width) / 2
        y: root.captionHeight
        shapeName: EMapLibrary.ioShapeOf(root.props.iconShapeName)
        fillColor: root.triggered ? root.props.alarmColor : root.props.iconColor
        highlighted: root.triggered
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
                root.caption = root.queries.didoName(root.props.nodeID)
        }
    }

    Connections {
        target: root.deviceManager
        ignoreUnknownSignals: true
        function onSetDOResp(success, deviceId, relayPath, doIndex) {
            if (!success && !root.isInput
                    && root.outputNodeId(String(deviceId), relayPath ? String(relayPath) : "", doIndex) === String(root.props.nodeID))
                root.showFailedTip()
        }
    }

    // The tips are made when first shown: a map holds many inputs and outputs.
    function showFactsTip() {
        if (!factsTip) {
            factsTip = make("ItemTip.qml", { objectName: "factsTip" })
            factsTip.text = Qt.binding(function () { return root.factsTip.visible ? root.tipText() : "" })
        }
        factsTip.show()
    }
    function showFailedTip() {
        if (!failedTip)
            failedTip = make("ItemTip.qml", { objectName: "doFailedTip", below: true, text: qsTr("Failed to apply") })
        failedTip.show()
    }

    // the facts show after a second on the item
    onContainsMouseChanged: {
        if (containsMouse) {
            if (!hoverTimer) {
                hoverTimer = make("ItemTimer.qml", { interval: 1000 })
                hoverTimer.triggered.connect(showFactsTip)
            }
            hoverTimer.restart()
        } else {
            if (hoverTimer)
                hoverTimer.stop()
            if (factsTip)
                factsTip.hide()
        }
    }
}
