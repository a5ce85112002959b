import QtQuick 2.15

// Turns one view of a fisheye cover a step every 40 ms. In the one-region and linked modes the
// toggle pans the first view (its partners follow); in the region modes it pans the focused
// region, moves to another focused region, or stops on the same one. A wall lens cannot turn all
// the way round: the direction reverses when a step leaves the pan where it was.
Item {
    id: root

    // The cover: panOf(i), panCell(i, pan).
    property var cover: null
    property bool wall: false
    // Degrees per step: the slider's speed (1 to 5) over 5.
    property real step: 1 / 5
    property int target: -1
    property int direction: 1
    readonly property alias running: timer.running

    readonly property var fromFirstView: ["1R", "Linked Quad-View"]
    readonly property var fromFocusedRegion: ["1O3R", "1O8R", "Quad-View"]

    function setSpeed(speed) {
        if (typeof speed === "number" && isFinite(speed) && speed >= 1 && speed <= 5)
            step = speed / 5
    }

    // focused: the focused view; circle: the cell showing the whole circle (not a region).
    function toggle(name, focused, circle) {
        if (fromFirstView.indexOf(name) >= 0) {
            if (timer.running)
                stop()
            else
                start(0)
        } else if (fromFocusedRegion.indexOf(name) >= 0) {
            if (timer.running && target === focused)
                stop()
            else if (focused >= 0 && focused !== circle)
                start(focused)
        }
    }

    function start(cell) {
        target = cell
        direction = 1
        timer.start()
    }

    function stop() {
        timer.stop()
        target = -1
    }

    Timer {
        id: timer
        interval: 40
        repeat: true
        onTriggered: {
            if (!root.cover)
                return
            var before = root.cover.panOf(root.target)
            root.cover.panCell(root.target, before + root.direction * root.step)
            if (root.wall && root.cover.panOf(root.target) === before)
                root.direction = -root.direction
        }
    }
}
