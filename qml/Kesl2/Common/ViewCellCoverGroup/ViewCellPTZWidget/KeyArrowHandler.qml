import QtQuick 2.15

// Arrow keys on an open PTZ panel: a tap (pressed and released without auto-repeat) makes a quick
// move towards the point a quarter of the panel away from the centre in that direction; holding
// the key (its first auto-repeat) starts a continuous move with the same offset, which its release
// ends.
QtObject {
    id: root

    property real areaWidth: 0
    property real areaHeight: 0

    signal quickMove(real x, real y)
    signal continuousMove(real x, real y)
    signal stopMove()

    property int _held: -1
    property bool _continuous: false

    // The point a key aims at, or null for a key that is not an arrow.
    function target(key) {
        var cx = areaWidth / 2, cy = areaHeight / 2
        switch (key) {
        case Qt.Key_Left: return Qt.point(cx - areaWidth / 4, cy)
        case Qt.Key_Right: return Qt.point(cx + areaWidth / 4, cy)
        case Qt.Key_Up: return Qt.point(cx, cy - areaHeight / 4)
        case Qt.Key_Down: return Qt.point(cx, cy + areaHeight / 4)
        }
        return null
    }

    function pressed(event) {
        var p = target(event.key)
        if (!p)
            return false
        if (!event.isAutoRepeat) {
            _held = event.key
            _continuous = false
        } else if (!_continuous && _held === event.key) {
            _continuous = true
            continuousMove(p.x, p.y)
        }
        return true
    }

    function released(event) {
        var p = target(event.key)
        if (!p)
            return false
        if (event.isAutoRepeat || _held !== event.key)
            return true
        _held = -1
        if (_continuous) {
            _continuous = false
            stopMove()
        } else {
            quickMove(p.x, p.y)
        }
        return true
    }
}
