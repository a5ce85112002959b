import QtQuick 2.15
import "../js/Logger.js" as Logger

// The round badge that flashes over the video area to confirm an action. Setting `state` to one of
// the names below shows its icon: the badge fades in (200 ms), stays (700 ms, 900 ms for a saved
// layout) and fades out (100 ms); then the state returns to empty, so that the same confirmation
// can show again.
Rectangle {
    id: root

    property var scheme: ({})


    width: 200
    height: 200
    radius: width / 2
    color: "#0e0f12"
    visible: false
    opacity: 0

    onStateChanged: {
        if (state === "")
            return
        if (!core.icons.hasOwnProperty(state)) {
            Logger.error("unknown state:" + state, "VideoPanelStatusIcon")
            // a state cannot be changed from its own change handler
            var bad = state
            Qt.callLater(function () {
                if (root.state === bad)
                    root.state = ""
            })
            return
        }
        Logger.info("state change to:" + state, "VideoPanelStatusIcon")
        icon.source = core.icons[state]
        core.holdMs = state === "SavedLayout" ? 900 : 700
        flash.restart()
    }

    QtObject {
        id: core
        property int holdMs: 700
        // Whole names, so that the resource build finds every picture.
        readonly property var icons: ({
            "SyncMode": "../img/icon_global_sync.svg",
            "AsyncMode": "../img/icon_global_async.svg",
            "BookmarkMode": "../img/icon_global_bookmark.svg",
            "CantBookmarkMode": "../img/icon_global_bookmark_disabled.svg",
            "Play": "../img/icon_global_play.svg",
            "Pause": "../img/icon_global_pause.svg",
            "Rewind": "../img/icon_global_rewind.svg",
            "Speed_1X": "../img/icon_global_speed_1x.svg",
            "Speed_2X": "../img/icon_global_speed_2x.svg",
            "Speed_4X": "../img/icon_global_speed_4x.svg",
            "Speed_8X": "../img/icon_global_speed_8x.svg",
            "Speed_16X": "../img/icon_global_speed_16x.svg",
            "Speed_32X": "../img/icon_global_speed_32x.svg",
            "Speed_64X": "../img/icon_global_speed_64x.svg",
            "Speed_1/2X": "../img/icon_global_speed_1_2x.svg",
            "Speed_1/4X": "../img/icon_global_speed_1_4x.svg",
            "Speed_1/8X": "../img/icon_global_speed_1_8x.svg",
            "Speed_1/16X": "../img/icon_global_speed_1_16x.svg",
            "Speed_1/32X": "../img/icon_global_speed_1_32x.svg",
            "Speed_1/64X": "../img/icon_global_speed_1_64x.svg",
            "SaveSnapshotDone": "../img/icon_global_snapshot_done.svg",
            "SaveSnapshotFailed": "../img/icon_global_snapshot_failed.svg",
            "NoRecording": "../img/icon_global_no_recording.svg",
            "ThumbnailDisableZoomIn": "../img/icon_global_zoom_in_disabled.svg",
            "SavedLayout": "../img/icon_global_layout_saved.svg",
            "SavedLayoutFailed": "../img/icon_global_layout_save_failed.svg",
            "SavedView": "../img/icon_global_view_saved.svg",
            "SavedViewFailed": "../img/icon_global_view_save_failed.svg",
            "PlayRotation": "../img/icon_global_tour_play.svg",
            "StopRotation": "../img/icon_global_tour_stop.svg"
        })
    }

    Image {
        id: icon
        objectName: "statusIcon"
        anchors.centerIn: parent
        width: 96
        height: 96
        sourceSize: Qt.size(96, 96)
        fillMode: Image.PreserveAspectFit
    }

    SequentialAnimation {
        id: flash
        objectName: "statusIconFlash"
        PropertyAction { target: root; property: "visible"; value: true }
        NumberAnimation { target: root; property: "opacity"; from: 0; to: 1; duration: 200 }
        PauseAnimation { duration: core.holdMs }
        NumberAnimation { target: root; property: "opacity"; to: 0; duration: 100 }
        PropertyAction { target: root; property: "visible"; value: false }
        ScriptAction { script: root.state = "" }
    }
}
