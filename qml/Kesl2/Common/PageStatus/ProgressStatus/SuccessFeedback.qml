import QtQuick 2.15
import QtQuick.Window 2.15

// The "done" mark over a page: a large tick falls 15 pixels onto the middle of the window (or,
// when landingY is set, with its top onto that height of this item) while it fades in, stays a
// second, fades out, then says it has finished.
Item {
    id: root

    property int fadeDuration: 100
    property int stayDuration: 1000
    property int fallDistance: 15
    property real landingY: NaN
    readonly property alias running: show.running

    signal finish()

    function start() {
        var win = Window.window
        var centre = win ? mapFromItem(win.contentItem, win.width / 2, win.height / 2)
                         : Qt.point(width / 2, height / 2)
        tick.x = Math.round(centre.x - tick.width / 2)
        core.restY = isNaN(landingY) ? Math.round(centre.y - tick.height / 2) : Math.round(landingY)
        show.restart()
    }

    QtObject {
        id: core
        property real restY: 0
    }

    Image {
        id: tick
        objectName: "successFeedbackTick"
        width: 96
        height: 96
        sourceSize: Qt.size(96, 96)
        source: "../../../img/icon_progress_done_big.svg"
        opacity: 0
    }

    SequentialAnimation {
        id: show
        ParallelAnimation {
            NumberAnimation {
                target: tick
                property: "y"
                from: core.restY - root.fallDistance
                to: core.restY
                duration: root.fadeDuration
            }
            NumberAnimation { target: tick; property: "opacity"; from: 0; to: 1; duration: root.fadeDuration }
        }
        PauseAnimation { duration: root.stayDuration }
        NumberAnimation { target: tick; property: "opacity"; to: 0; duration: root.fadeDuration }
        ScriptAction { script: root.finish() }
    }
}
