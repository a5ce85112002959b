import QtQuick 2.15
import "../../Topology"
import ".."
import "../EMapLibrary.js" as EMapLibrary

// A digital input or output of a device on a map. Its value follows the topology plug-in's status
// signals for its device (DI signals for an input, DO signals for an output, 1-based index), its
// name follows didoNodeChanged (both handed on by the canvas), hovering a second shows its facts, and a refused output command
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

    // The canvas hands its inputs and outputs the topology plug-in's status signals and name changes
    // and the device manager's answers (one connection for the map instead of two per item).
    function deviceRenamed(sourceNodeID) {
        if (String(sourceNodeID) === String(props.sourceNodeId) && queries)
            caption = queries.didoName(props.nodeID)
    }
    function outputCommandAnswered(success, deviceId, relayPath, doIndex) {
        if (!success && !isInput
                && outputNodeId(String(deviceId), relayPath ? String(relayPath) : "", doIndex) === String(props.nodeID))
            showFailedTip()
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
