import QtQuick 2.15
import "../Common/BlockPanel"
import "../Common/Button"
import "../fonts"
import "ThumbnailPlayPanel"

// The thumbnail search over the view: open(nodeID, timestamp, resolution) shows the camera's
// recording as snapshots from that time; "Play" on a snapshot opens the thumbnail player.
BlockPanel {
    id: root
    objectName: "thumbnailSearch"
    visible: false

    readonly property bool isOpened: core.opened
    readonly property alias searchPanel: panel
    // null until a snapshot is first played (see the loader below)
    readonly property var playPanel: player.item
    property string nodeID: ""

    signal openBookmarkSearchPanel(var nodeID)

    function open(nodeID, timestamp, resolution) {
        root.nodeID = nodeID === undefined || nodeID === null ? "" : String(nodeID)
        core.hidePlayer()
        core.opened = true
        root.visible = true
        panel.start(root.nodeID, timestamp, resolution)
        panel.forceActiveFocus()
    }
    function close() {
        core.hidePlayer()
        panel.stop()
        core.opened = false
        root.visible = false
    }

    blkRect.opacity: 0.95
    blkRect.color: "#17191b"

    Keys.onEscapePressed: close()

    QtObject {
        id: core
        property bool opened: false

        function play(timestamp) {
            player.active = true
            var p = player.item
            p.setSnapshotTimes(panel.resultView.recordedTimes())
            p.visible = true
            p.playVideo(root.nodeID, timestamp)
        }
        function hidePlayer() { if (player.item) player.item.visible = false }
    }

    Text {
        id: title
        objectName: "thumbnailSearchTitle"
        x: 20
        y: 12
        text: qsTr("Thumbnail Search")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 18
    }
    IconTextButton {
        objectName: "thumbnailSearchClose"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 6
        width: 40
        height: 40
        extraWidth: 0
        extraHeight: 0
        buttonColor: "transparent"
        activeFocusOnPress: false
        iconSourceSize: Qt.size(24, 24)
        iconSource: "../img/btn_window_close.svg"
        tooltip.text: qsTr("Close")
        onClicked: if (buttonTypeEnum === Qt.LeftButton) root.close()
    }

    ThumbnailSearchPanel {
        id: panel
        objectName: "thumbnailSearchPanel"
        y: 50
        width: root.width
        height: root.height - y
        onPlayRequested: core.play(timestamp)
    }

    // The player is a timeline panel, a cell and their menus, more than half of the search's items:
    // made the first time a snapshot is played, then kept for the next ones.
    Loader {
        id: player
        objectName: "thumbnailPlayPanelLoader"
        anchors.fill: parent
        z: 10
        active: false
        sourceComponent: ThumbnailPlayPanel {
            title: qsTr("Thumbnail Search")
            onClosed: visible = false
            onOpenThumbnailSearchPanel: visible = false
            onOpenBookmarkCollection: root.openBookmarkSearchPanel(root.nodeID)
        }
    }
}
