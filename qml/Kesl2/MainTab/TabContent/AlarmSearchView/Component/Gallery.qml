import QtQuick 2.15
import "../../../../Common/ViewCell"
import "../../../../Common/SearchTab"
import "../../../../Common/UserPermission"
import "../../../../Common/ViewCellCoverGroup/ViewCellStatusCover"
import "../../../../KorvQuick/KvViewCell"
import "../../../../fonts"
import "../../../../js/QryCtrl.js" as QryCtrl
import "."

// The snapshots of one alarm, one at a time, with a page switcher when there is room (80 pixels high)
// and more than one. A camera outside the user's logical tree shows the no-permission cover. With
// playback enabled and the permission, hovering offers play (pause while playing): a layout tile
// then plays the camera from 10 s before the alarm through the tab's view model; a double click
// opens the play panel at the tile's time and unloads the tile.
Item {
    id: root
    objectName: "alarmGallery"

    property var viewModel: null
    property alias alarmId: model.alarmId
    property alias relayPath: model.relayPath
    property bool playbackEnabled: false
    // whether the user's logical tree holds the camera (the main panel's tree by default)
    property var inLogicalTree: function (nodeId) { return QryCtrl.existedInLogicalTreeByNodeID(nodeId) }
    readonly property alias galleryModel: model
    readonly property bool showPageSwitcher: height >= 80 && model.count >= 2
    readonly property bool hasPermission: model.currentNodeId === "" || !!inLogicalTree(model.currentNodeId)
    readonly property bool canPlay: playbackEnabled && UserPermission.hasPlayback && hasPermission
                                    && model.currentNodeId !== ""
    readonly property var viewCell: tileLoader.item
    readonly property bool playing: !!tileLoader.item
                                    && tileLoader.item.playState === KvViewCellPlayState.playing
    readonly property bool hovered: hover.containsMouse
    // "empty", "loading", "snapshot", "noPermission" or "tile"
    readonly property string mode: tileLoader.active ? "tile"
                                 : model.count === 0 ? "empty"
                                 : !hasPermission ? "noPermission"
                                 : picture.status === Image.Ready ? "snapshot"
                                 : picture.status === Image.Error ? "empty" : "loading"

    function play() {
        if (!canPlay || !viewModel)
            return false
        if (tileLoader.active && tileLoader.item && tileLoader.item.playState === KvViewCellPlayState.paused) {
            tileLoader.item.seekForward(tileLoader.item.playbackTime, true)
            return true
        }
        tileLoader.active = true
        viewModel.setViewCell(tileLoader.item)
        viewModel.playbackAlarmVideo(model.alarmId, model.currentNodeId)
        return true
    }
    function pause() { if (tileLoader.item) tileLoader.item.pause() }
    function unloadTile() {
        if (viewModel && viewModel.viewCell === tileLoader.item)
            viewModel.setViewCell(null)
        tileLoader.active = false
    }
    function openPlayPanel() {
        if (!viewModel || model.currentNodeId === "" || !hasPermission)
            return
        var t = tileLoader.item && tileLoader.item.playbackTime > 0 ? tileLoader.item.playbackTime
              : viewModel.alarmTimeOf(viewModel.rowOfAlarm(model.alarmId)) - viewModel.preEventTime
        unloadTile()
        viewModel.openAlarmPlayPanel(model.alarmId, model.currentNodeId, model.nodeIdList, t)
    }

    GalleryViewModel { id: model }
    onAlarmIdChanged: unloadTile()

    Rectangle {
        anchors.fill: parent
        color: "#000000"
    }
    Image {
        id: picture
        objectName: "gallerySnapshot"
        anchors.fill: parent
        visible: root.mode === "snapshot"
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        cache: false
        source: root.hasPermission ? model.currentImage : ""
    }
    LoadingImage {
        anchors.fill: parent
        visible: root.mode === "loading"
    }
    // no snapshot, or one that could not be read
    NoImage {
        anchors.fill: parent
        visible: root.mode === "empty"
    }
    ImageTextCover {
        objectName: "galleryNoPermission"
        anchors.fill: parent
        visible: root.mode === "noPermission"
        imgSource: "../../../../img/icon_cell_nopermission.svg"
        text: qsTr("No permission")
    }
    Loader {
        id: tileLoader
        objectName: "galleryTileLoader"
        anchors.fill: parent
        active: false
        sourceComponent: DetailTile {
            objectName: "galleryViewCell"
            displayOptions: [["status", "serverTime"], []]
        }
    }
    Connections {
        target: root.viewModel
        ignoreUnknownSignals: true
        function onPlayVideo(nodeId, timestamp) {
            var tile = tileLoader.item
            if (!tile || root.viewModel.viewCell !== tile)
                return
            tile.stop()
            tile.nodeID = String(nodeId)
            tile.endTimestamp = 0
            tile.startTimestamp = timestamp
            tile.setPlayType(KvViewCellPlayType.playback)
            tile.play(KvViewCellPlayType.playback)
        }
        function onPauseVideo() { root.pause() }
    }

    MouseArea {
        id: hover
        objectName: "galleryMouse"
        anchors.fill: parent
        hoverEnabled: true
        propagateComposedEvents: true
        onClicked: mouse.accepted = false
        onDoubleClicked: root.openPlayPanel()
    }
    Image {
        objectName: "galleryPlayButton"
        anchors.centerIn: parent
        width: 48
        height: 48
        sourceSize: Qt.size(48, 48)
        source: "../../../../img/btn_timeliner_play.svg"
        visible: root.hovered && root.canPlay && !root.playing
        MouseArea {
            anchors.fill: parent
            onClicked: root.play()
        }
    }
    Image {
        objectName: "galleryPauseButton"
        anchors.centerIn: parent
        width: 48
        height: 48
        sourceSize: Qt.size(48, 48)
        source: "../../../../img/btn_timeliner_pause.svg"
        visible: root.hovered && root.playing
        MouseArea {
            anchors.fill: parent
            onClicked: root.pause()
        }
    }

    Row {
        objectName: "galleryPageSwitcher"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        spacing: 8
        visible: root.showPageSwitcher && !tileLoader.active
        Image {
            objectName: "galleryPrevious"
            width: 20
            height: 20
            sourceSize: Qt.size(20, 20)
            source: "../../../../img/btn_slide_left.svg"
            opacity: model.currentIndex > 0 ? 1 : 0.4
            MouseArea {
                anchors.fill: parent
                onClicked: model.previous()
            }
        }
        Text {
            objectName: "galleryPageText"
            anchors.verticalCenter: parent.verticalCenter
            text: (model.currentIndex + 1) + " / " + model.count
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
        Image {
            objectName: "galleryNext"
            width: 20
            height: 20
            sourceSize: Qt.size(20, 20)
            source: "../../../../img/btn_slide_left.svg"
            mirror: true
            opacity: model.currentIndex < model.count - 1 ? 1 : 0.4
            MouseArea {
                anchors.fill: parent
                onClicked: model.next()
            }
        }
    }
}
