import QtQuick 2.15
import "../../../KorvQuick/KvViewCell"

// When each cover and button of a camera cell is shown and enabled, from the cell's play, the
// camera's kind and the user's rights. Kept apart from the drawing so one table decides it all.
Item {
    id: root

    // The cell and its tile.
    property bool isLive: true
    property int playState: KvViewCellPlayState.stopped
    property int playDir: KvViewCellPlayDir.forward
    property bool hasRecordingInterval: true
    property bool isSync: false
    property string codec: ""
    property bool fromLocalDB: false
    property bool controlsShown: false
    property bool buttonsHiddenByPtzPanel: false
    property bool hasEmapBinding: false
    property bool showThumbnailCtrl: true
    property bool showSmartSearch: true
    property bool showBookmarkCollectionButton: true
    property bool playTypeCtrlVisible: true
    property string fisheyeLayoutName: ""

    // The camera and its server.
    property bool isFisheye: false
    property bool isMultisensor: false
    property bool cameraSupportsPTZ: false
    property bool cameraSupportsWasher: false
    property bool pptzAvailable: false
    property bool isKesl2Device: false
    property bool isKesl1Device: false
    property bool redundantServer: false

    // The program and the user.
    property bool standalone: false
    property bool hasLive: true
    property bool hasPlayback: true
    property bool multisensorStyleEnabled: false
    property int noDataCoverDelay: 0

    readonly property bool playing: playState === KvViewCellPlayState.playing
    readonly property bool stopped: playState === KvViewCellPlayState.stopped
    readonly property bool connecting: playState === KvViewCellPlayState.connecting
    readonly property bool isPlayback: !isLive
    readonly property bool hasRecording: isPlayback && (playing || hasRecordingInterval)
    readonly property bool liveOrRecording: isLive || hasRecording
    readonly property bool pictureUsable: (isPlayback && hasRecording) || (isLive && playing)

    readonly property bool rowVisible: controlsShown && !buttonsHiddenByPtzPanel
    readonly property bool noRecordingCoverVisible: isPlayback && !hasRecording && !isSync && !connecting
    readonly property bool noDataCoverVisible: isPlayback && isSync && noData.elapsed
    readonly property bool showNextClipButton: playDir === KvViewCellPlayDir.forward
    readonly property bool digitalZoomVisible: !isFisheye && !isMultisensor && !noDataCoverVisible && pictureUsable

    readonly property bool areaPTZVisible: pptzAvailable && isLive
    readonly property bool areaPTZEnabled: playing
    readonly property bool ptzVisible: cameraSupportsPTZ
    readonly property bool ptzEnabled: playing
    readonly property bool washerVisible: cameraSupportsWasher && isLive
    readonly property bool washerEnabled: washerVisible && playing
    readonly property bool fisheyeControlVisible: isFisheye && liveOrRecording && !noDataCoverVisible && !stopped
    readonly property bool fisheyeAutoPanVisible: fisheyeControlVisible
                                                  && ["1R", "Linked Quad-View", "1O3R", "1O8R", "Quad-View"]
                                                     .indexOf(fisheyeLayoutName) >= 0
    readonly property bool multisensorControlVisible: multisensorStyleEnabled && isMultisensor && liveOrRecording
                                                      && !noDataCoverVisible && !stopped
    readonly property bool snapshotEnabled: !noDataCoverVisible && pictureUsable
    readonly property bool bookmarkVisible: !standalone && isPlayback && isKesl2Device && !fromLocalDB
    readonly property bool bookmarkAddEnabled: hasRecording && !noDataCoverVisible && !redundantServer
    readonly property bool bookmarkCollectionVisible: bookmarkVisible && showBookmarkCollectionButton
    readonly property bool thumbnailVisible: (standalone || hasPlayback) && showThumbnailCtrl
                                             && (isKesl2Device || isKesl1Device) && !fromLocalDB
    readonly property bool smartSearchVisible: (standalone || hasPlayback) && showSmartSearch && !fromLocalDB
    readonly property bool playTypeVisible: playTypeCtrlVisible && hasPlayback && hasLive && !fromLocalDB
    readonly property bool returnToMapVisible: hasEmapBinding && controlsShown

    // The left side of the row: a button rounds the row's outer corner when none is before it.
    readonly property bool washerFirst: !ptzVisible && !areaPTZVisible
    readonly property bool fisheyeControlFirst: !washerVisible && !ptzVisible && !areaPTZVisible
    readonly property bool multisensorControlFirst: !washerVisible
    readonly property bool snapshotFirst: !washerVisible && !fisheyeControlVisible && !multisensorControlVisible
                                          && !ptzVisible && !areaPTZVisible

    // A synchronised member outside its recordings gets empty frames; the cover waits the configured
    // delay so that a short gap between two clips does not flash it, and starts over whenever real
    // frames came in between.
    readonly property bool dummyCodec: codec === KvViewCellCodec.dummy
    onDummyCodecChanged: noData.follow()
    Component.onCompleted: noData.follow()

    QtObject {
        id: noData
        property bool elapsed: false
        function follow() {
            delayTimer.stop()
            elapsed = false
            if (!root.dummyCodec)
                return
            if (root.noDataCoverDelay <= 0)
                elapsed = true
            else
                delayTimer.start()
        }
    }

    Timer {
        id: delayTimer
        interval: Math.max(1, root.noDataCoverDelay)
        onTriggered: noData.elapsed = root.dummyCodec
    }
}
