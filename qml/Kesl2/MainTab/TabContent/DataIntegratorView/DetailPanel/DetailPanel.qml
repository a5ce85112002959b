import QtQuick 2.15
import "../../../../Common/SlidePanel"
import "."

// The record's cameras at its time, sliding in from the right: the picture of each, playing one
// from a little before the record. Closing it pauses the tile.
//   detail.setPlayVideoInfo("C_1,C_2", t); detail.show(); detail.playVideo("C_1", t)
SlidePanel {
    id: root
    objectName: "dataDetailPanel"

    readonly property alias viewLogic: video.viewModel
    readonly property alias viewCell: video.viewCell
    readonly property alias videoView: video

    signal played()
    signal cameraSwitched()

    function show() { open() }
    function hide() { close() }
    function setPlayVideoInfo(nodeIdsString, timestamp) { video.setRecord(nodeIdsString, timestamp) }
    function playVideo(nodeId, timestamp) { return video.play(nodeId, timestamp) }
    function cleanPlayVideoInfo() { video.clean() }

    position: SlidePosition.panelRight
    slideDuration: 500
    slideEasing: Easing.InOutQuart

    VideoView {
        id: video
        anchors.fill: parent
        anchors.margins: 16
        onPlayed: root.played()
        onCameraSwitched: root.cameraSwitched()
    }
    onIsOpenedChanged: if (!isOpened) video.viewCell.pause()
}
