import QtQuick 2.15
import QtMultimedia 5.15
import KExtension.ViewCell 1.0 as ViewCellExt

// The media tile: opens a camera's live stream or plays a recording through the outside video
// item, paints it with a VideoOutput, and gives its views one play state in which a drop shorter
// than a second never shows as "stopped".
Item {
    id: root

    // Media address and parameters.
    property string relayPath: ""
    property string camId: ""
    property string locId: ""
    property int streamIdx: 1
    property int rtspPort: 3454
    property bool mute: true
    property int hardwareAcceleration: 0
    property bool isNVRDevice: false
    property bool showServerTime: true
    property real startTimestamp: 0
    property real endTimestamp: 0
    property bool seamlessOn: false
    property bool fromLocalDB: false

    // Passed to the outside item.
    property string ip: ""
    property string username: ""
    property string password: ""
    property bool windowsADAuth: false
    property bool sslEnable: false
    property real volume: 1.0
    property var rulesResponse
    property var jsonRulesResponse
    property var humanDetectionAreaResponse
    property bool videoFollowsItemSize: true
    // Where the picture is shown, in the tile's coordinates, while the frames keep the stream's size
    // (videoFollowsItemSize false); empty: at the stream's size in the tile's corner. The video item
    // keeps the stream's size (whoever draws from it gets the whole picture) and the scene graph
    // scales it onto the rectangle as it draws the frame, with linear filtering: one pass, no texture
    // of its own.
    property rect videoShownRect: Qt.rect(0, 0, 0, 0)
    property int resampleType: ViewCellExt.ViewCell.ResampleTypeBilinear
    property int threadCount: 1
    property int playSpeed: ViewCellExt.ViewCell.PlaySpeed_1x
    property var syncPBGrp: null
    readonly property real viewCellExtensionWidth: ext.width
    readonly property real viewCellExtensionHeight: ext.height

    // Stream facts the outside item reports.
    readonly property string codec: ext.codec
    readonly property size resolution: ext.resolution
    readonly property real frameRate: ext.framerate
    readonly property real bitRate: ext.bitrate
    readonly property bool isFisheye: ext.fisheyeDewarp
    readonly property var fisheyeInfo: ext.fisheyeInfo
    readonly property var stereoCameraInfo: ext.stereoCameraInfo
    readonly property bool isStereoCamera: ext.isStereoCamera
    readonly property bool isMultisensor: ext.isMultisensor
    readonly property var multisensorInfo: ext.multisensorInfo
    readonly property var deviceAngleInfo: ext.deviceAngleInfo
    readonly property int fieldMode: ext.fieldMode
    readonly property var motionDetectionAlerts: ext.motionDetectionAlerts
    readonly property var rules: ext.rules
    readonly property var jsonRules: ext.jsonRules
    readonly property var humanDetectionArea: ext.humanDetectionArea
    readonly property var metadata: ext.metadata
    readonly property var metj: ext.metj

    // What the views read.
    readonly property bool isLive: core.isLive
    readonly property bool playedToEnd: core.playState === KvViewCellPlayState.stopped
                                        && ext.playStateParam1 === KvViewCellErrorStatus.status.streamingSendStop
                                        && [KvViewCellErrorStatus.description.tcpRtcpBye,
                                            KvViewCellErrorStatus.description.udpRtcpBye,
                                            KvViewCellErrorStatus.description.httpRtcpBye].indexOf(ext.playStateParam2) >= 0
    readonly property int playState: core.filteredPlayState
    readonly property var playDir: core.playDir
    readonly property real playingTime: core.playingTime
    readonly property real oneFrameRecordingTime: core.oneFrameRecordingTime
    // The recording time the tile stands at: the start it was given, then its frames' times.
    readonly property real playbackTime: core.playbackTime
    readonly property bool authFailed: core.authFailed

    readonly property alias videoOutput: output
    readonly property alias renderItem: render

    signal snapshotSaved(bool success, string targetName)
    signal snapshotCaptured(int requestId, string snapshot)
    signal oneFramePresented()

    // "/Media/Live/Normal", the braceless relay path behind a "/", then the camera and stream.
    readonly property string liveAddress: {
        var path = root.relayPath.replace(/[{}]/g, "")
        return "/Media/Live/Normal" + (path !== "" ? "/" + path : "") + "?camera=" + root.camId
                + "&streamindex=" + root.streamIdx
    }

    function play(playType) {
        if (playType === undefined) {
            if (core.lastPlayType !== undefined)
                play(core.lastPlayType)
            return
        }
        core.lastPlayType = playType
        core.userCalledPlay = true
        if (playType === KvViewCellPlayType.live) {
            core.isLive = true
            ext.ConnectDataBroker()
        } else if (playType === KvViewCellPlayType.playback) {
            core.isLive = false
            if (core.hasLocation())
                ext.Play()
            else
                core.reset()
        }
    }

    function rewind() {
        core.isLive = false
        core.userCalledPlay = true
        if (core.hasLocation())
            ext.Rewind()
        else
            core.reset()
    }

    function pause() { ext.Pause() }

    function stop() {
        core.authFailed = false
        if (core.filteredPlayState === KvViewCellPlayState.stopped
                && ext.playState === ViewCellExt.ViewCell.PlayState_Stop)
            return
        core.userCalledStop = true
        ext.DisconnectDataBroker()
        ext.Stop()
        // Already down (a drop still held back): the user's stop shows at once.
        if (core.playState === KvViewCellPlayState.stopped)
            core.passUserStop()
    }

    function nextFrame(timestamp) {
        if (timestamp === undefined) {
            ext.Pause()
            ext.NextFrame()
        } else {
            seekForward(timestamp)
        }
    }

    function previousFrame(timestamp) {
        if (timestamp === undefined) {
            ext.Pause()
            ext.PrevFrame()
        } else {
            seekBackward(timestamp)
        }
    }

    function seek(playDir, timestamp, andPlay) {
        if (playDir === KvViewCellPlayDir.forward)
            seekForward(timestamp, andPlay)
        else if (playDir === KvViewCellPlayDir.backward)
            seekBackward(timestamp, andPlay)
    }

    function seekForward(timestamp, andPlay) {
        ext.Stop()
        root.startTimestamp = timestamp
        if (!core.hasLocation())
            return
        ext.Play()
        if (andPlay) {
            core.userCalledPlay = true
        } else {
            ext.Pause()
            ext.NextFrame()
        }
    }

    function seekBackward(timestamp, andPlay) {
        ext.Stop()
        root.startTimestamp = timestamp
        // Without a location nothing reaches the outside item: it would play another camera.
        if (!core.hasLocation())
            return
        ext.Rewind()
        if (andPlay) {
            core.userCalledPlay = true
        } else {
            ext.Pause()
            ext.PrevFrame()
        }
    }

    function saveSnapshot(path, fileName, format, quality) {
        ext.SaveSnapshot(path, fileName, format === undefined ? "JPG" : format, quality === undefined ? 100 : quality)
    }

    function getSnapshot(snapshotID) { ext.Snapshot(snapshotID) }

    function switchLiveStream(streamIndex) {
        core.userCalledStop = false
        ext.DisconnectDataBroker()
        ext.Stop()
        root.streamIdx = streamIndex
        play(KvViewCellPlayType.live)
    }

    function setPlayType(type) { core.isLive = (type === KvViewCellPlayType.live) }

    function reconnect() {
        if (core.playType === KvViewCellPlayType.live)
            return
        var dir = core.playDir !== undefined ? core.playDir : core.lastPlayDir
        core.reconnectIn(dir === KvViewCellPlayDir.forward ? KvViewCellPlayDir.forward : KvViewCellPlayDir.backward)
    }

    function printPlayState() {
        console.log("playState = " + ["stopped", "connecting", "playing", "paused"][core.filteredPlayState])
    }

    // Puts the picture's top-left corner on a whole screen pixel.
    function align() {
        output.x = 0
        output.y = 0
        var p = output.mapToItem(null, 0, 0)
        output.x = Math.ceil(p.x) - p.x
        output.y = Math.ceil(p.y) - p.y
    }

    onStartTimestampChanged: core.playbackTime = root.startTimestamp

    QtObject {
        id: core
        property var playType: undefined
        property var playDir: undefined
        property var lastPlayDir: undefined
        property var lastPlayType: undefined
        property int playState: KvViewCellPlayState.stopped
        property int filteredPlayState: KvViewCellPlayState.stopped
        property real playingTime: 0
        property real oneFrameRecordingTime: 0
        property real playbackTime: 0
        property bool authFailed: false
        property bool isLive: true
        property var suppressedPlayStateQueue: []
        property bool userCalledStop: false
        property bool userCalledPlay: false
        property bool firstFrameArmed: false

        function hasLocation() { return root.locId !== "" && ext.cameraID >= 0 }

        // The number after a prefix, minus one; -1 when there is none.
        function idNumber(text, prefixLength) {
            var s = String(text === undefined || text === null ? "" : text)
            var n = /^\d+/.test(s.substr(prefixLength)) ? parseInt(s.substr(prefixLength), 10) : NaN
            return isNaN(n) ? -1 : n - 1
        }

        function reset() {
            playType = undefined
            playDir = undefined
            setRaw(KvViewCellPlayState.stopped)
        }

        function setRaw(state) {
            if (state === playState)
                return
            playState = state
            switch (state) {
            case KvViewCellPlayState.stopped:
                if (userCalledStop) {
                    passUserStop()
                } else {
                    // Held back: a stream that is connecting again within a second never shows it.
                    suppressedPlayStateQueue = [state]
                    tmWaitConnectingState.restart()
                }
                break
            case KvViewCellPlayState.connecting:
                if (suppressedPlayStateQueue.length === 0) {
                    filteredPlayState = state
                } else {
                    tmWaitConnectingState.stop()
                    suppressedPlayStateQueue = suppressedPlayStateQueue.concat([state])
                }
                break
            case KvViewCellPlayState.playing:
                if (userCalledPlay) {
                    userCalledPlay = false
                    suppressedPlayStateQueue = []
                    tmWaitConnectingState.stop()
                    filteredPlayState = state
                } else if (suppressedPlayStateQueue.length === 0) {
                    filteredPlayState = state
                } else {
                    suppressedPlayStateQueue = suppressedPlayStateQueue.concat([state])
                }
                break
            case KvViewCellPlayState.paused:
                suppressedPlayStateQueue = []
                tmWaitConnectingState.stop()
                filteredPlayState = state
                break
            }
        }

        function passUserStop() {
            userCalledStop = false
            suppressedPlayStateQueue = []
            tmWaitConnectingState.stop()
            filteredPlayState = KvViewCellPlayState.stopped
        }

        function reconnectIn(dir) {
            if (!hasLocation())
                return
            var wasPaused = playState === KvViewCellPlayState.paused
            ext.Stop()
            root.startTimestamp = core.playingTime
            if (dir === KvViewCellPlayDir.forward) {
                ext.Play()
                if (wasPaused) {
                    ext.Pause()
                    ext.NextFrame()
                }
            } else {
                ext.Rewind()
                if (wasPaused) {
                    ext.Pause()
                    ext.PrevFrame()
                }
            }
        }

        function updatePlayingTime() {
            if (playType === KvViewCellPlayType.live)
                playingTime = root.showServerTime ? ext.streamingTime : ext.cameraLocalTime
            else if (playType === KvViewCellPlayType.playback)
                playingTime = ext.recordingTime
        }
    }

    Timer {
        id: tmWaitConnectingState
        interval: 1000
        onTriggered: {
            var queue = core.suppressedPlayStateQueue
            core.suppressedPlayStateQueue = []
            for (var i = 0; i < queue.length; ++i)
                core.filteredPlayState = queue[i]
        }
    }

    Timer {
        id: reconnectAction
        interval: 100
        onTriggered: core.reconnectIn(core.playDir === KvViewCellPlayDir.forward ? KvViewCellPlayDir.forward
                                                                                 : KvViewCellPlayDir.backward)
    }

    QtObject {
        id: speedMemo
        property int last: ViewCellExt.ViewCell.PlaySpeed_1x
    }

    Item {
        id: render
        anchors.fill: parent

        ViewCellExt.ViewCell {
            id: ext
            objectName: "viewCellExt"
            rtspPort: root.rtspPort
            relayPath: root.relayPath === "" ? "" : (root.fromLocalDB ? root.relayPath : "/" + root.relayPath)
            audioOn: !root.mute
            resampleType: root.resampleType
            hardwareAccelerationH264: root.hardwareAcceleration
            hardwareAccelerationMP4V: root.hardwareAcceleration
            hardwareAccelerationHEVC: root.hardwareAcceleration
            width: root.videoFollowsItemSize ? root.width : ext.resolution.width
            height: root.videoFollowsItemSize ? root.height : ext.resolution.height
            isLocalTime: false
            normalPost: false
            connectionType: ViewCellExt.ViewCell.ConnTypeDarwin
            urlList: [root.liveAddress]
            streamList: [root.streamIdx]
            playbackType: root.fromLocalDB ? ViewCellExt.ViewCell.PlaybackTypeLocalDB
                                           : ViewCellExt.ViewCell.PlaybackTypeDarwin
            cameraID: root.seamlessOn ? core.idNumber(root.camId, 2) : core.idNumber(root.locId, 3)
            startTimestamp: root.startTimestamp
            endTimestamp: root.endTimestamp
            seamlessOn: root.seamlessOn
            ip: root.ip
            username: root.username
            password: root.password
            windowsADAuth: root.windowsADAuth
            sslEnable: root.sslEnable
            volume: root.volume
            rulesResponse: root.rulesResponse
            jsonRulesResponse: root.jsonRulesResponse
            humanDetectionAreaResponse: root.humanDetectionAreaResponse
            videoFollowsItemSize: root.videoFollowsItemSize
            threadCount: root.threadCount
            playspeed: root.playSpeed
            syncPlaybackGroup: root.syncPBGrp

            onConnectStatusChanged: {
                switch (eStatus) {
                case ViewCellExt.ViewCell.ConnStatusConnecting:
                    core.playType = KvViewCellPlayType.live
                    core.playDir = KvViewCellPlayDir.forward
                    core.authFailed = false
                    core.firstFrameArmed = true
                    core.setRaw(KvViewCellPlayState.connecting)
                    break
                case ViewCellExt.ViewCell.ConnStatusDisconnected:
                    if (core.playType === KvViewCellPlayType.live)
                        core.reset()
                    break
                case ViewCellExt.ViewCell.ConnStatusAuthFail:
                    core.authFailed = true
                    break
                }
            }
            onPlayStateChanged: {
                switch (eState) {
                case ViewCellExt.ViewCell.PlayState_Playing:
                    core.playType = KvViewCellPlayType.playback
                    core.playDir = playStateParam1
                    if (core.playState !== KvViewCellPlayState.paused)
                        core.setRaw(KvViewCellPlayState.connecting)
                    core.authFailed = false
                    core.firstFrameArmed = true
                    break
                case ViewCellExt.ViewCell.PlayState_Stop:
                    core.lastPlayDir = core.playDir
                    core.reset()
                    break
                case ViewCellExt.ViewCell.PlayState_Pause:
                    core.setRaw(KvViewCellPlayState.paused)
                    core.firstFrameArmed = false
                    break
                }
            }
            onOneFramePresented: {
                if (core.firstFrameArmed) {
                    core.firstFrameArmed = false
                    core.setRaw(KvViewCellPlayState.playing)
                }
                if (core.oneFrameRecordingTime !== recordingTime)
                    core.oneFrameRecordingTime = recordingTime
                if (core.playType === KvViewCellPlayType.playback)
                    core.playbackTime = core.playingTime
            }
            onStreamingTimeChanged: core.updatePlayingTime()
            onCameraLocalTimeChanged: core.updatePlayingTime()
            onRecordingTimeChanged: core.updatePlayingTime()
            onPlayspeedChanged: {
                // In a group the group handles the speed.
                if (root.syncPBGrp)
                    return
                var previous = speedMemo.last
                speedMemo.last = ext.playspeed
                if (core.playType === KvViewCellPlayType.live || core.playState === KvViewCellPlayState.stopped)
                    return
                var slow = ViewCellExt.ViewCell.PlaySpeed_8x, fast = ViewCellExt.ViewCell.PlaySpeed_16x
                var crosses = (previous <= slow && ext.playspeed >= fast) || (previous >= fast && ext.playspeed <= slow)
                if (root.isNVRDevice || crosses)
                    reconnectAction.restart()
            }
        }

        VideoOutput {
            id: output
            readonly property bool placed: !root.videoFollowsItemSize && root.videoShownRect.width > 0
                                           && root.videoShownRect.height > 0 && width > 0 && height > 0
            source: ext
            fillMode: VideoOutput.Stretch
            width: Math.floor(ext.width)
            height: Math.floor(ext.height)
            transform: Matrix4x4 {
                matrix: output.placed ? Qt.matrix4x4(root.videoShownRect.width / output.width, 0, 0, root.videoShownRect.x,
                                                     0, root.videoShownRect.height / output.height, 0, root.videoShownRect.y,
                                                     0, 0, 1, 0,
                                                     0, 0, 0, 1)
                                      : Qt.matrix4x4()
            }
        }
    }

    Component.onCompleted: {
        ext.snapshotSaved.connect(root.snapshotSaved)
        ext.snapshotCaptured.connect(root.snapshotCaptured)
        ext.oneFramePresented.connect(root.oneFramePresented)
    }
}
