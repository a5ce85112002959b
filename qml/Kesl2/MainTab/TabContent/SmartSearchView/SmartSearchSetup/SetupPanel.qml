import QtQuick 2.15
import "../../../../Common/ViewCell"
import "../../../../Common/ViewCellCoverGroup/ViewCellStatusCover"
import "../../../../Common/ViewCellCoverGroup/ViewCellCameraInfoCover"
import "../../../../Common/Button"
import "../../../../KorvQuick/KvViewCell"
import "../../../../js/Common.js" as Common
import ".."
import "."

// Where the user draws the region to search: the camera's video (live, or ten seconds of recording
// from setupTimestamp again and again), its analytics areas, an information bar, and the region
// canvas over it. A new camera clears the region and plays again.
Rectangle {
    id: root

    property string nodeID: ""
    property real setupTimestamp: 0
    property bool isLive: true
    property bool enablePolygonRegionSetup: false
    property var cameraProxyPlugin: typeof CameraProxyPlugin !== "undefined" ? CameraProxyPlugin : null
    readonly property alias viewCell: cell
    readonly property int playbackSpan: 10000

    color: "#141618"

    function getActiveCells() { return regionCanvas.getActiveCells() }
    function getPointList() { return regionCanvas.getPolygonPointList() }
    function getSize() { return Qt.size(regionCanvas.width, regionCanvas.height) }
    function setPointList(pointList) { regionCanvas.restorePolygon(pointList) }

    function play() {
        if (nodeID === "")
            return
        core.running = true
        if (isLive) {
            cell.play(KvViewCellPlayType.live)
        } else {
            cell.startTimestamp = setupTimestamp
            cell.endTimestamp = setupTimestamp + playbackSpan
            cell.play(KvViewCellPlayType.playback)
        }
        if (cameraProxyPlugin)
            cameraProxyPlugin.getLiveVcaRules(cell.camId, Common.getRelayPath(nodeID), cell.uid)
    }
    function stop() {
        core.running = false
        cell.stop()
    }

    // The cell takes the new camera through its bindings; it plays once they have settled.
    onNodeIDChanged: {
        regionCanvas.clearAll()
        stop()
        Qt.callLater(play)
    }

    QtObject {
        id: core
        // played by the panel (and not stopped by it since)
        property bool running: false
        readonly property bool showing: cell.playState === KvViewCellPlayState.playing
                                        || cell.playState === KvViewCellPlayState.paused
    }

    // The recorded span repeats: a stop that the panel did not ask for starts it again.
    Timer {
        id: repeat
        interval: 100
        onTriggered: if (core.running && !root.isLive && cell.playState === KvViewCellPlayState.stopped) root.play()
    }

    Item {
        id: videoArea
        objectName: "setupVideoArea"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bottomBar.top }

        ViewCell {
            id: cell
            objectName: "setupViewCell"
            anchors.fill: parent
            nodeID: root.nodeID
            mute: true
            videoFollowsItemSize: true
            windowsADAuth: typeof framework !== "undefined" && framework !== null && framework.authType === "ad"
            humanDetectionSwitch: properties.showHumanDetectionArea
            onPlayStateChanged: if (playState === KvViewCellPlayState.stopped && !root.isLive) repeat.restart()
        }
        DrawMotionCanvas {
            id: overlay
            objectName: "setupOverlay"
            anchors.fill: parent
            rules: cell.rules
            jsonRules: cell.jsonRules
            metadata: cell.metadata
            metj: cell.metj
            motionDetectionAlerts: cell.motionDetectionAlerts
            humanDetectionArea: properties.showHumanDetectionArea ? cell.humanDetectionArea : undefined
            showExclusiveArea: properties.showExclusiveArea
            videoOutput: cell.videoOutput
        }
        StatusCover {
            objectName: "setupStatusCover"
            anchors.fill: parent
            playState: cell.playState
            authFailed: cell.authFailed
            empty: root.nodeID === ""
        }
        SearchRegionsCanvas {
            id: regionCanvas
            objectName: "searchRegionsCanvas"
            anchors.fill: parent
            visible: root.enablePolygonRegionSetup
        }
    }

    InformationBarLogic {
        id: barLogic
        camName: cell.camName
        resolution: cell.resolution.width + "x" + cell.resolution.height
        codec: cell.codec
        throughput: throughputOf(cell.frameRate, cell.bitRate)
        streamingTimestamp: cell.playingTime
        isLive: cell.isLive
        isConnected: core.showing
    }

    Rectangle {
        id: bottomBar
        objectName: "setupBottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 36
        color: "#1d2024"

        InformationBar {
            objectName: "setupInformationBar"
            anchors { left: parent.left; right: propertiesButton.left; verticalCenter: parent.verticalCenter }
            anchors.rightMargin: 8
            visible: core.showing
            cellSize: Qt.size(root.width, root.height)
            info: barLogic.getOptionsInfo(["status", "camName", "resolution", "codec", "throughput", "serverTime"])
        }
        ToggleButton {
            id: propertiesButton
            objectName: "customPropertiesButton"
            anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
            width: 28
            height: 28
            iconSource: "../../../../img/icon_global_custom_property.svg"
        }
    }

    CustomPropertiesPanel {
        id: properties
        objectName: "customPropertiesPanel"
        anchors { right: parent.right; rightMargin: 6; bottom: bottomBar.top; bottomMargin: 6 }
        visible: propertiesButton.checked
        z: 10
    }
}
