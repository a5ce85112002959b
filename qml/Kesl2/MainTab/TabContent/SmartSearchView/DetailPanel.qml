import QtQuick 2.15
import "../../../Common/SlidePanel"
import "../../../Common/ViewCell"
import "../../../Common/SearchTab"
import "../../../KorvQuick/KvViewCell"
import "../../../fonts"
import "../../../js/SrvDateCtrl.js" as SrvDateCtrl
import "../../../js/QryCtrl.js" as QryCtrl

// The chosen result at the right of the grid: its still, or, once played, a layout tile playing
// the camera's recording from the result's start; the start in server time and the camera's name
// under it. The tile is made when first played and dropped when a still is shown again.
//   DetailPanel { nodeId: camera; onPlayVideo: timeline.updateTimelineInformation() }
//   detail.startTimestamp = t; detail.show(still); detail.play()
SlidePanel {
    id: root
    objectName: "smartSearchDetailPanel"

    property real startTimestamp: 0
    property string nodeId: ""
    readonly property var viewCell: cellLoader.item
    readonly property bool playing: cellLoader.item !== null
                                    && cellLoader.item.playState === KvViewCellPlayState.playing
    readonly property string imageSource: still.source.toString()
    readonly property string timeText: startTimestamp > 0 ? String(SrvDateCtrl.getFormattedStr(startTimestamp, "yyyy/MM/dd hh:mm:ss")) : ""
    readonly property string cameraName: nodeId === "" ? "" : String(QryCtrl.qryCameraName(nodeId) || "")

    signal playVideo()
    signal playInSimplePlayPanel()

    // The still alone: no tile.
    function show(imageSource) {
        cellLoader.active = false
        still.source = imageSource === undefined || imageSource === null ? "" : imageSource
        still.visible = true
    }
    function play() {
        if (nodeId === "")
            return
        still.visible = false
        cellLoader.active = true
        var cell = cellLoader.item
        cell.stop()
        cell.endTimestamp = 0
        cell.startTimestamp = startTimestamp
        // the timeline's mediator reads a playback tile
        cell.setPlayType(KvViewCellPlayType.playback)
        cell.playback(nodeId, startTimestamp)
        root.playVideo()
    }
    function pause() {
        if (cellLoader.item)
            cellLoader.item.pause()
    }
    function reset() {
        cellLoader.active = false
        still.source = ""
        still.visible = true
        startTimestamp = 0
    }

    position: SlidePosition.panelRight
    color: "#1f2326"

    Item {
        id: picture
        objectName: "detailPicture"
        x: 10
        y: 10
        width: root.width - 20
        height: Math.round(width * 9 / 16)

        Rectangle {
            anchors.fill: parent
            color: "#000000"
        }
        Image {
            id: still
            objectName: "detailStill"
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
        }
        Loader {
            id: cellLoader
            objectName: "detailCellLoader"
            anchors.fill: parent
            active: false
            sourceComponent: DetailTile {
                objectName: "detailViewCell"
                displayOptions: [["status", "serverTime"], []]
            }
        }
        MouseArea {
            id: hover
            objectName: "detailMouse"
            anchors.fill: parent
            hoverEnabled: true
            onDoubleClicked: if (cellLoader.item) root.playInSimplePlayPanel()
        }
        Image {
            objectName: "detailPlayButton"
            anchors.centerIn: parent
            width: 48
            height: 48
            sourceSize: Qt.size(48, 48)
            visible: hover.containsMouse || centreArea.containsMouse
            source: root.playing ? "../../../img/btn_timeliner_pause.svg" : "../../../img/btn_timeliner_play.svg"
            MouseArea {
                id: centreArea
                objectName: "detailPlayButtonMouse"
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.playing ? root.pause() : root.play()
            }
        }
    }
    Text {
        objectName: "detailTime"
        anchors { left: picture.left; top: picture.bottom; topMargin: 10 }
        text: root.timeText
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    Text {
        objectName: "detailCameraName"
        anchors { left: picture.left; right: picture.right; top: picture.bottom; topMargin: 32 }
        elide: Text.ElideRight
        text: root.cameraName
        color: "#a0a4a8"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
}
