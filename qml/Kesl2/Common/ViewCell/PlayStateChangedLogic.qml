import QtQuick 2.15
import "../../KorvQuick/KvViewCell"
import "../../KorvQuick/KvActionDelayTimer"

// Follows a cell's play state: a cell that starts playing asks whether recording exists at its
// time; a camera cell whose stream stopped is restarted after reconnectInterval, live always and
// playback when playbackReconnect is set. Nothing is restarted for a cell the user may not play,
// and a pending restart is dropped when that becomes so; every change of state drops it too.
QtObject {
    id: logic

    property int playState: KvViewCellPlayState.stopped
    property bool isLive: true
    // The cell is empty or shows a map: nothing to restart.
    property bool idle: true
    property bool hasPermission: true
    property bool playbackReconnect: true
    property int reconnectInterval: 5000
    readonly property bool pending: delay.running

    signal queryHasRecording()
    signal restartLive()
    signal restartPlayback()

    property KvActionDelayTimer delay: KvActionDelayTimer {}

    onPlayStateChanged: {
        delay.stop()
        if (playState === KvViewCellPlayState.playing) {
            queryHasRecording()
        } else if (playState === KvViewCellPlayState.stopped && !idle && hasPermission) {
            if (isLive) {
                delay.setTimeout(function () {
                    if (!logic.idle && logic.hasPermission)
                        logic.restartLive()
                }, reconnectInterval)
            } else if (playbackReconnect) {
                delay.setTimeout(function () {
                    if (!logic.idle && logic.hasPermission)
                        logic.restartPlayback()
                }, reconnectInterval)
            }
        }
    }
    onHasPermissionChanged: if (!hasPermission) delay.stop()
}
