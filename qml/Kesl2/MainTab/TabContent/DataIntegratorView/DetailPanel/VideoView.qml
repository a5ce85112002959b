import QtQuick 2.15
import KExtension.ViewCell 1.0
import "../../../../Common/ViewCell"
import "../../../../Common/SearchTab"
import "../../../../Common/Button"
import "../../../../KorvQuick/KvViewCell"
import "../../../../fonts"
import "."

// A record's camera in the detail panel: its name, the tile that plays it (under the picture of
// the record's time until it plays), previous and next through the record's cameras and which of
// them shows.
Item {
    id: root
    objectName: "dataVideoView"

    readonly property alias viewModel: vm
    readonly property alias viewCell: tile
    readonly property alias snapshotCover: cover
    readonly property alias previousButton: prev
    readonly property alias nextButton: next
    readonly property alias pageIndicator: page
    readonly property bool playing: tile.playState === KvViewCellPlayState.playing

    signal played()
    signal cameraSwitched()

    function showCamera() {
        tile.stop()
        tile.nodeID = ""
        cover.visible = true
        cover.show(vm.currentNodeId, vm.timestamp)
    }
    function setRecord(nodeIdsString, timestamp) {
        vm.setRecord(nodeIdsString, timestamp)
        showCamera()
    }
    function clean() {
        tile.stop()
        tile.nodeID = ""
        cover.clear()
        vm.clear()
    }
    function switchCamera(forward) {
        forward ? vm.next() : vm.previous()
        showCamera()
        cameraSwitched()
    }
    function play(nodeId, timestamp) {
        var id = nodeId === undefined || nodeId === null || String(nodeId) === "" ? vm.currentNodeId : String(nodeId)
        if (id === "")
            return false
        tile.stop()
        tile.nodeID = id
        tile.endTimestamp = 0
        tile.startTimestamp = Number(timestamp) - 2000
        tile.setPlayType(KvViewCellPlayType.playback)
        tile.play(KvViewCellPlayType.playback)
        cover.visible = false
        played()
        return true
    }

    VideoViewModel { id: vm }

    Text {
        id: name
        objectName: "dataCameraName"
        width: parent.width
        height: 30
        text: vm.cameraName
        color: "#ffffff"
        elide: Text.ElideRight
        font.family: RobotoRegular.name
        font.pixelSize: 16
    }
    Item {
        id: area
        anchors { top: name.bottom; left: parent.left; right: parent.right; bottom: bar.top; bottomMargin: 8 }
        DetailTile {
            id: tile
            objectName: "dataDetailViewCell"
            anchors.fill: parent
            displayOptions: [["status", "serverTime"], []]
        }
        SnapshotCover {
            id: cover
            anchors.fill: parent
            onPlayClicked: root.play(vm.currentNodeId, vm.timestamp)
        }
        // a tile that plays shows its picture
        Connections {
            target: tile
            function onPlayStateChanged() {
                if (tile.playState === KvViewCellPlayState.playing)
                    cover.visible = false
            }
        }
    }
    Row {
        id: bar
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        height: 32
        spacing: 12
        IconTextButton {
            id: prev
            objectName: "dataPreviousCamera"
            width: 32
            height: 32
            extraWidth: 0
            extraHeight: 0
            enabled: vm.count > 1
            iconSource: "../../../../img/btn_global_prev.svg"
            onClicked: root.switchCamera(false)
        }
        Text {
            id: page
            objectName: "dataCameraPage"
            anchors.verticalCenter: parent.verticalCenter
            text: vm.count > 0 ? (vm.index + 1) + " / " + vm.count : ""
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        IconTextButton {
            id: next
            objectName: "dataNextCamera"
            width: 32
            height: 32
            extraWidth: 0
            extraHeight: 0
            enabled: vm.count > 1
            iconSource: "../../../../img/btn_global_next.svg"
            onClicked: root.switchCamera(true)
        }
    }
}
