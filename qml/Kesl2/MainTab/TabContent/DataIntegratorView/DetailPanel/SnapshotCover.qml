import QtQuick 2.15
import "../../../../Common"
import "../../../../Common/UserPermission"
import "../../../../Common/ViewCellCoverGroup/ViewCellStatusCover"
import "."

// Over the detail tile: the camera's picture at the record's time, stretched, or the no-recording
// cover; resting on a picture offers play, which works with the playback right.
Item {
    id: root
    objectName: "dataSnapshotCover"

    readonly property alias logic: logic
    readonly property alias snapshotCtrl: ctrl
    readonly property alias playButton: playButton
    readonly property bool hovered: hover.containsMouse

    signal playClicked()

    function show(nodeId, timestamp) { logic.request(nodeId, timestamp, width, height) }
    function clear() { logic.forget() }

    SnapshotCtrl { id: ctrl }
    SnapshotCoverLogic {
        id: logic
        snapshotCtrl: ctrl
    }
    Rectangle {
        anchors.fill: parent
        color: "#000000"
    }
    Image {
        id: picture
        objectName: "dataSnapshotImage"
        anchors.fill: parent
        fillMode: Image.Stretch
        cache: false
        source: logic.state === "image" ? logic.source : ""
        visible: logic.state === "image"
    }
    NoRecordingCover {
        objectName: "dataNoRecording"
        anchors.fill: parent
        visible: logic.state === "noRecording"
    }
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
    }
    Image {
        id: playButton
        objectName: "dataSnapshotPlayButton"
        anchors.centerIn: parent
        width: 48
        height: 48
        sourceSize: Qt.size(48, 48)
        source: "../../../../img/btn_timeliner_play.svg"
        visible: (root.hovered || playArea.containsMouse) && logic.state === "image" && picture.status === Image.Ready
        enabled: UserPermission.hasPlayback
        opacity: enabled ? 1 : 0.4
        MouseArea {
            id: playArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: if (UserPermission.hasPlayback) root.playClicked()
        }
    }
    Component.onDestruction: logic.forget()
}
