import QtQuick 2.15

// A picture sequence: frames filePathBase + n + fileExtension for n = 1 .. lastFrameNumber, one per
// interval; at the end it starts over when repeating, else it stops on the last frame and reports
// stopped(). Users list their frames as whole names somewhere, so the build makes them.
Image {
    id: root

    property string filePathBase: ""
    property string fileExtension: ".png"
    property int lastFrameNumber: 1
    property bool repeat: false
    property alias interval: ticker.interval
    readonly property alias frame: core.frame

    signal stopped()

    function restart() {
        core.frame = 1
        ticker.restart()
    }
    function stop() {
        ticker.stop()
    }

    source: filePathBase === "" ? "" : filePathBase + core.frame + fileExtension

    QtObject {
        id: core
        property int frame: 1
    }

    Timer {
        id: ticker
        interval: 50
        repeat: true
        onTriggered: {
            if (core.frame < root.lastFrameNumber) {
                core.frame += 1
            } else if (root.repeat) {
                core.frame = 1
            } else {
                stop()
                root.stopped()
            }
        }
    }
}
