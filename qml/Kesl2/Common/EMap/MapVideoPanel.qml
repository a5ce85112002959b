import QtQuick 2.15
import "../../KorvQuick/KvViewCell"
import "../ViewCell"
import "."

// One floating video window over a map: a caption bar (the drag handle, with a close button) over
// a camera cell marked as a map cell (no bookmark collection, thumbnail or smart search). An alarm
// blinks a cover over it until stopped. States "normal" and "selected" (the focused window).
//
//   MapVideoPanel { mapId: "/Campus/Parking"; onClosed: ...; Component.onCompleted: playLive("C_1") }
Rectangle {
    id: root
    objectName: "mapVideoPanel"

    property string mapId: ""
    property int captionHeight: 30
    // how far back playback starts when the window is switched from live
    readonly property int instantBackMs: 30000
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    readonly property alias viewCell: cell
    readonly property alias captionBar: caption
    readonly property alias closeButton: closeButton
    readonly property bool alarming: blink.running
    readonly property alias logic: logic
    readonly property string uid: cell.uid

    signal openTimelineBookmarkControl()
    signal returnToEmap(var nodeId)
    signal closed()
    signal changeToLive(var nodeID)
    signal changeToPlayback(var nodeID)
    signal openAudioControlPanel(var nodeId)
    signal cellClicked()
    // the caption pressed and moved: where the pointer went, in the caption's coordinates
    signal captionPressed(real x, real y)
    signal captionMoved(real x, real y)

    function playLive(nodeID) {
        logic.opened()
        cell.nodeID = nodeID
        cell.play(KvViewCellPlayType.live)
    }
    function playback(nodeID, timestamp) {
        logic.opened()
        cell.playback(nodeID, timestamp)
    }
    function startAlarm() { blink.restart() }
    function stopAlarm() {
        blink.stop()
        alarmCover.opacity = 0
    }
    function close() {
        stopAlarm()
        cell.stop()
        closed()
    }

    color: "#1e2124"
    border.width: 1
    border.color: state === "selected" ? "#2f8fff" : "#3d4247"
    state: "normal"
    states: [
        State { name: "normal" },
        State { name: "selected" }
    ]

    MapVideoPanelLogic {
        id: logic
        cell: cell
        mapId: root.mapId
    }

    Rectangle {
        id: caption
        objectName: "mapVideoCaption"
        width: root.width
        height: root.captionHeight
        color: root.state === "selected" ? "#2b3033" : "#23272a"
        Text {
            objectName: "mapVideoCaptionText"
            x: 8
            width: closeButton.x - x - 4
            anchors.verticalCenter: parent.verticalCenter
            color: "#e6e6e6"
            elide: Text.ElideRight
            font.pixelSize: 13
            text: cell.camName
        }
        MouseArea {
            objectName: "mapVideoCaptionArea"
            anchors.fill: parent
            onPressed: {
                root.cellClicked()
                root.captionPressed(mouse.x, mouse.y)
            }
            onPositionChanged: if (pressed) root.captionMoved(mouse.x, mouse.y)
        }
        Rectangle {
            id: closeButton
            objectName: "mapVideoCloseButton"
            x: parent.width - width - 4
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 2
            color: closeArea.containsMouse ? "#3d4247" : "transparent"
            Text {
                anchors.centerIn: parent
                color: "#e6e6e6"
                font.pixelSize: 16
                text: "\u2715"
            }
            // pressed by the operator (close() alone does not report it)
            signal clicked()
            MouseArea {
                id: closeArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    root.close()
                    closeButton.clicked()
                }
            }
        }
    }

    LayoutPanelViewCell {
        id: cell
        objectName: "mapVideoCell"
        x: 1
        y: root.captionHeight
        width: root.width - 2
        height: Math.max(0, root.height - root.captionHeight - 1)
        hostWindow: root.hostWindow
        cellSelected: root.state === "selected"
        isSingleView: true
        showSmartSearch: false
        showThumbnailCtrl: false
        showBookmarkCollectionButton: false
        hideMergedBorder: true
        // The window holds its one cell alone: asked to switch (by its play type button or by the
        // timeline), it switches the cell itself, to playback from a short while ago or to live.
        onChangeToLive: {
            cell.changeToLiveNow()
            root.changeToLive(cell.nodeID)
        }
        onChangeToPlayback: {
            cell.changeToPlaybackAt(Date.now() - root.instantBackMs)
            root.changeToPlayback(cell.nodeID)
        }
        onReturnToEmap: root.returnToEmap(cell.nodeID)
        onOpenBookmarkSettings: root.openTimelineBookmarkControl()
        onRequireSelectedCell: root.cellClicked()
    }

    // the alarm blink: in and out in a third of 500 ms each, a pause as long, until stopped
    Rectangle {
        id: alarmCover
        objectName: "mapVideoAlarmCover"
        anchors.fill: parent
        color: "transparent"
        border.width: 4
        border.color: "#e53935"
        opacity: 0
        SequentialAnimation {
            id: blink
            loops: Animation.Infinite
            NumberAnimation { target: alarmCover; property: "opacity"; to: 1; duration: 167 }
            NumberAnimation { target: alarmCover; property: "opacity"; to: 0; duration: 167 }
            PauseAnimation { duration: 167 }
        }
    }
}
