import QtQuick 2.15
import "../../../../Common/Loading"
import "../../../../Common/ViewCell"
import "../../../../Common/SearchTab"
import "../../../../Common/ViewCellSnapshotRetriever"
import "../../../../Common/ViewCellCoverGroup/ViewCellStatusCover"
import "../../../../KorvQuick/KvViewCell"

// The picture of a detail panel: the device's picture at the event's time (a loading ring until it
// comes, the no-recording cover when none came), or, once played, a layout tile playing the
// device's recording from that time. Hovering offers play (a device set, the tile neither
// connecting nor playing) or pause (while it plays); a double click asks for the play panel.
Item {
    id: root

    // the retriever of pictures; any item with `storeSnapshot`, `saveSnapshot(nodeID, width,
    // height, timestamp)` and the signal `snapshotRetrieved(source, resolution)`
    property Component retriever: defaultRetriever
    property string nodeID: ""
    property real timestamp: 0
    // "empty", "loading", "snapshot", "noRecording" or "playing"
    readonly property string mode: core.mode
    readonly property alias viewCell: tile
    readonly property alias snapshotSource: picture.source
    readonly property bool hovered: hover.containsMouse
    readonly property bool playButtonShown: playButton.visible
    readonly property bool pauseButtonShown: pauseButton.visible
    readonly property alias playButton: playButton
    readonly property alias pauseButton: pauseButton
    readonly property var retrieverItem: retrieverLoader.item

    signal played()
    signal openPlayPanel(var nodeID, real timestamp)

    // Back to nothing: the tile stopped and hidden, no picture.
    function reset() {
        core.mode = "empty"
        tile.stop()
        tile.nodeID = ""
        picture.source = ""
    }
    // The device's picture at the time; the answer of an earlier question is not waited for.
    function showSnapshot(nodeId, t) {
        reset()
        nodeID = nodeId === undefined || nodeId === null ? "" : String(nodeId)
        timestamp = t
        var r = retrieverLoader.item
        if (nodeID === "" || !r) {
            core.mode = "noRecording"
            return
        }
        core.mode = "loading"
        r.storeSnapshot = false
        r.saveSnapshot(nodeID, Math.max(1, Math.round(width)), Math.round(height), t)
    }
    // The tile plays the device from the event's time, or goes on after a pause.
    function play() {
        if (nodeID === "")
            return false
        if (core.mode === "playing" && tile.playState === KvViewCellPlayState.paused) {
            tile.seekForward(tile.playbackTime, true)
            return true
        }
        core.mode = "playing"
        tile.stop()
        tile.nodeID = nodeID
        tile.endTimestamp = 0
        tile.startTimestamp = timestamp
        // the timeline's mediator reads a playback tile (one not yet played counts as live)
        tile.setPlayType(KvViewCellPlayType.playback)
        tile.play(KvViewCellPlayType.playback)
        root.played()
        return true
    }
    function pause() { tile.pause() }

    QtObject {
        id: core
        property string mode: "empty"
        readonly property bool tilePlaying: tile.playState === KvViewCellPlayState.playing
        readonly property bool tileConnecting: tile.playState === KvViewCellPlayState.connecting
    }

    Component {
        id: defaultRetriever
        ViewCellSnapshotRetriever { storeSnapshot: false }
    }
    Loader {
        id: retrieverLoader
        sourceComponent: root.retriever
    }
    Connections {
        target: retrieverLoader.item
        ignoreUnknownSignals: true
        function onSnapshotRetrieved(imageSource, originalResolution) {
            if (core.mode !== "loading")
                return
            var source = imageSource === undefined || imageSource === null ? "" : String(imageSource)
            picture.source = source
            core.mode = source === "" ? "noRecording" : "snapshot"
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#000000"
    }
    Image {
        id: picture
        objectName: "detailSnapshot"
        anchors.fill: parent
        visible: core.mode === "snapshot"
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        cache: false
    }
    Loading {
        objectName: "detailSnapshotLoading"
        anchors.centerIn: parent
        radius: 31
        visible: core.mode === "loading"
        onVisibleChanged: visible ? start() : stop()
    }
    NoRecordingCover {
        objectName: "detailNoRecording"
        anchors.fill: parent
        visible: core.mode === "noRecording"
    }
    DetailTile {
        id: tile
        objectName: "detailViewCell"
        anchors.fill: parent
        visible: core.mode === "playing"
        displayOptions: [["status", "camName", "serverTime"], []]
    }

    MouseArea {
        id: hover
        objectName: "detailSnapshotMouse"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onDoubleClicked: if (root.nodeID !== "") root.openPlayPanel(root.nodeID, root.timestamp)
    }
    Image {
        id: playButton
        objectName: "detailPlayButton"
        anchors.centerIn: parent
        width: 48
        height: 48
        sourceSize: Qt.size(48, 48)
        source: "../../../../img/btn_timeliner_play.svg"
        visible: root.hovered && root.nodeID !== "" && !core.tilePlaying && !core.tileConnecting
        MouseArea {
            anchors.fill: parent
            onClicked: root.play()
        }
    }
    Image {
        id: pauseButton
        objectName: "detailPauseButton"
        anchors.centerIn: parent
        width: 48
        height: 48
        sourceSize: Qt.size(48, 48)
        source: "../../../../img/btn_timeliner_pause.svg"
        visible: root.hovered && core.tilePlaying
        MouseArea {
            anchors.fill: parent
            onClicked: root.pause()
        }
    }
}
