import QtQuick 2.15
import "../../../../Common/SimplePlayPanel"

// The alarm list tab's player: the alarm's cameras one at a time from the play time, titled with the
// alarm's name; the previous and next buttons and the Left and Right keys step through the cameras.
// It opens and closes with the view model's `showAlarmPlayPanel`.
SimplePlayPanel {
    id: root
    objectName: "alarmPlayPanel"

    property var viewModel: null

    title: viewModel ? viewModel.alarmPlayPanelTitle : ""
    playingMode: ePlayingMode.eStartTimeOnlyPlaying
    snapshotPostfixNotation: "ALARM_PLAY_PANEL"
    showBookmarkCollectionButton: false

    playNextVideo: function () { if (viewModel) viewModel.playNextClip() }
    playPreviousVideo: function () { if (viewModel) viewModel.playPreviousClip() }
    hasNextVideo: function () { return !!viewModel && viewModel.showNextPlayButton }
    hasPreviousVideo: function () { return !!viewModel && viewModel.showPreviousPlayButton }

    function playCurrent() {
        if (viewModel && viewModel.nodeIDForAlarmPlayPanel !== "")
            playVideo(viewModel.nodeIDForAlarmPlayPanel, viewModel.playTimestamp)
    }

    Keys.onLeftPressed: if (viewModel) viewModel.playPreviousClip()
    Keys.onRightPressed: if (viewModel) viewModel.playNextClip()

    onClosed: if (viewModel) viewModel.closeAlarmPlayPanel()
    onOpenThumbnailSearchPanel: if (viewModel) viewModel.openThumbnailSearchPanel(nodeID, timestamp, resolution)

    function followViewModel() {
        if (viewModel && viewModel.showAlarmPlayPanel) {
            visible = true
            forceActiveFocus()
            playCurrent()
        } else {
            visible = false
        }
    }

    Connections {
        target: root.viewModel
        function onShowAlarmPlayPanelChanged() { root.followViewModel() }
        function onPlayIndexForAlarmPlayPanelChanged() { if (root.visible) root.playCurrent() }
    }
    // made by the change that opens it (the tab makes it on first use)
    Component.onCompleted: followViewModel()
}
