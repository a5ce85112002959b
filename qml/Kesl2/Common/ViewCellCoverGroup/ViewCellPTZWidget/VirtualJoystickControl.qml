import QtQuick 2.15

// The timing of the on-screen joystick. A drag sends the vector from its start to the pointer as a
// move (x right and y up, a tenth of the pixels; the speed is the vector's share of the larger
// side of the area times ptSpeedLevel), at most once each signalInterval and only when the pointer
// moved; it ends with `ended()`. A quick move sends one move from the area's centre and ends
// quickMoveInterval later.
//
// A drag 320 px to the right on 640 x 360 at level 10 sends moving(32, 0, 5).
Item {
    id: root

    property int signalInterval: 50
    property int quickMoveInterval: 500
    property int ptSpeedLevel: 10
    property real startX: 0
    property real startY: 0
    property real endX: 0
    property real endY: 0
    readonly property bool running: core.dragging
    readonly property bool quickMoving: quickStop.running
    property bool dirty: false

    signal moving(int x, int y, int speed)
    signal ended()

    function start(x, y) {
        quickStop.stop()
        startX = x
        startY = y
        endX = x
        endY = y
        dirty = false
        core.dragging = true
    }

    function update(x, y) {
        if (!core.dragging || (x === endX && y === endY))
            return
        endX = x
        endY = y
        dirty = true
    }

    // Ends a drag or a quick move; nothing when neither runs.
    function stop() {
        if (!core.dragging && !quickStop.running)
            return
        core.dragging = false
        dirty = false
        quickStop.stop()
        ended()
    }

    function quickMove(x, y) {
        core.dragging = false
        startX = width / 2
        startY = height / 2
        endX = x
        endY = y
        dirty = false
        core.send()
        quickStop.restart()
    }

    // What a move from the centre to (x, y) sends, without sending it.
    function vectorFromCentre(x, y) { return core.vector(x - width / 2, y - height / 2) }

    QtObject {
        id: core
        property bool dragging: false

        function vector(dx, dy) {
            var side = Math.max(root.width, root.height)
            var length = Math.sqrt(dx * dx + dy * dy)
            var speed = side > 0 ? Math.min(length / side * root.ptSpeedLevel, root.ptSpeedLevel) : 0
            // (+ 0: a vertical of zero is 0, not -0)
            return { x: Math.round(dx / 10) + 0, y: Math.round(-dy / 10) + 0, speed: Math.round(speed) }
        }

        function send() {
            var v = vector(root.endX - root.startX, root.endY - root.startY)
            root.moving(v.x, v.y, v.speed)
        }
    }

    Timer {
        interval: root.signalInterval
        repeat: true
        running: core.dragging
        onTriggered: {
            if (!root.dirty)
                return
            root.dirty = false
            core.send()
        }
    }

    Timer {
        id: quickStop
        interval: root.quickMoveInterval
        onTriggered: root.ended()
    }
}
