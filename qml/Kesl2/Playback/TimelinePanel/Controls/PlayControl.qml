import QtQuick 2.15
import ".."
import "."

// Previous frame, rewind, play and next frame. The play button shows pause while playing and a
// click on it then pauses; the rewind button likewise while rewinding. The buttons are placed by
// hand: a disabled button puts a mouse catcher beside itself, which a Row would lay out too.
Item {
    id: root

    property int eTmlPlayStatus: TimelineStatus.stop
    property bool isStandalone: false
    property bool enabledPreviousFrameButton: false
    property bool enabledNextFrameButton: false
    readonly property bool isPlaying: eTmlPlayStatus === TimelineStatus.playing
    readonly property bool isRewinding: eTmlPlayStatus === TimelineStatus.rewinding

    signal clickPlay()
    signal clickPause()
    signal clickRewind()
    signal clickNextFrame()
    signal clickPreviousFrame()

    width: 160
    height: 40

    // Each acts as a mouse click: nothing happens on a disabled button.
    function playClick() { if (playButton.enabled) core.play() }
    function rewindClick() { if (rewindButton.enabled) core.rewind() }
    function nextFrameClick() { if (nextButton.enabled) nextButton.clicked() }
    function previousFrameClick() { if (previousButton.enabled) previousButton.clicked() }

    QtObject {
        id: core
        function play() {
            if (root.isPlaying)
                root.clickPause()
            else
                root.clickPlay()
        }
        function rewind() {
            if (root.isRewinding)
                root.clickPause()
            else
                root.clickRewind()
        }
    }

    NextFrameButton {
        id: previousButton
        objectName: "previousFrameButton"
        rotation: 180
        tooltip.text: qsTr("Previous frame")
        enabled: root.enabledPreviousFrameButton && root.eTmlPlayStatus !== TimelineStatus.live
        onClicked: root.clickPreviousFrame()
    }
    PlayToPauseButton {
        id: rewindButton
        objectName: "rewindButton"
        x: 40
        rotation: 180
        isPlayButton: !root.isRewinding
        tooltip.text: root.isRewinding ? qsTr("Pause") : qsTr("Rewind")
        enabled: root.eTmlPlayStatus !== TimelineStatus.stop
        onClicked: core.rewind()
    }
    PlayToPauseButton {
        id: playButton
        objectName: "playButton"
        x: 80
        isPlayButton: !root.isPlaying
        tooltip.text: root.isPlaying ? qsTr("Pause") : qsTr("Play")
        enabled: root.isStandalone || root.eTmlPlayStatus !== TimelineStatus.stop
        onClicked: core.play()
    }
    NextFrameButton {
        id: nextButton
        objectName: "nextFrameButton"
        x: 120
        tooltip.text: qsTr("Next frame")
        enabled: root.enabledNextFrameButton && root.eTmlPlayStatus !== TimelineStatus.live
        onClicked: root.clickNextFrame()
    }
}
