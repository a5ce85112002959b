import QtQuick 2.15
import "AutoStreamSizeControl.js" as AutoStreamSizeControl
import "../../../js/Common.js" as Common

// Switches a live cell to the camera's stream that best fits the cell's size on screen: when it is
// enabled, when the cell becomes or stops being the single view, and after a burst of resizes.
// The cell sets `enabled` (live, not empty, and the user's automatic choice) and passes
// changeStream(index) to its stream mapping.
Item {
    id: root

    property var viewCell: null
    readonly property bool isSingleView: !!(viewCell && viewCell.isSingleView)
    property bool enableAutoStream: true
    property var cameraInformationPlugin: typeof CameraInformationPlugin !== "undefined" ? CameraInformationPlugin : null
    property alias bufferTime: trigger.bufferTime

    signal changeStream(int autoStreamIndex)

    anchors.fill: parent

    function _currentIndex() {
        return viewCell ? viewCell.streamIdx - 1 : CameraVideoStreamId.invalid
    }

    function getStreamID() {
        return enableAutoStream ? CameraVideoStreamId.autoAdjust : _currentIndex()
    }

    function setStreamID(streamID) {
        if (streamID === CameraVideoStreamId.autoAdjust) {
            enableAutoStream = true
            return
        }
        enableAutoStream = false
        changeStream(streamID)
    }

    function switchToDefaultStream() {
        if (!viewCell || !cameraInformationPlugin)
            return
        cameraInformationPlugin.getCameraStreamID(viewCell.nodeID, "", viewCell.uid)
    }

    function _requestResolutions() {
        if (!viewCell || !cameraInformationPlugin || !viewCell.nodeID)
            return
        cameraInformationPlugin.getCameraResolutionsById(Common.getCameraId(viewCell.nodeID),
                                                         Common.getRelayPath(viewCell.nodeID))
    }

    onEnabledChanged: if (enabled) _requestResolutions()
    onIsSingleViewChanged: if (enabled) _requestResolutions()
    onWidthChanged: if (enabled) trigger.restart()
    onHeightChanged: if (enabled) trigger.restart()

    AutoStreamSizeTrigger {
        id: trigger
        onTriggered: if (root.enabled) root._requestResolutions()
    }

    Connections {
        target: root.cameraInformationPlugin
        ignoreUnknownSignals: true

        function onGetCameraResolutionsResp(success, cameraID, relayPath, resolutionList) {
            if (!success || !root.enabled || !root.viewCell)
                return
            if (cameraID !== Common.getCameraId(root.viewCell.nodeID)
                    || relayPath !== Common.getRelayPath(root.viewCell.nodeID))
                return
            var sizes = []
            for (var i = 0; i < (resolutionList ? resolutionList.length : 0); ++i)
                sizes.push({ width: Number(resolutionList[i].width), height: Number(resolutionList[i].height) })
            var index = Math.max(0, AutoStreamSizeControl.autoStreamIndex({ width: root.width, height: root.height },
                                                                          sizes, root.isSingleView))
            if (index !== root._currentIndex())
                root.changeStream(index)
        }

        function onGetCameraStreamIDResp(success, requestID, streamID) {
            if (success && root.viewCell && root.viewCell.isLive && requestID === root.viewCell.uid)
                root.setStreamID(streamID)
        }
    }
}
