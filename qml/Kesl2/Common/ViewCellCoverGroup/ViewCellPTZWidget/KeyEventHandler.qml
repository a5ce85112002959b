import QtQuick 2.15

// The keys of an open PTZ panel: arrows move the camera, Ctrl with digits picks a preset (0 goes
// home). Other keys are left to the items around the panel.
Item {
    id: root

    property real areaWidth: 0
    property real areaHeight: 0

    signal quickMove(real x, real y)
    signal continuousMove(real x, real y)
    signal stopMove()
    signal numberEntered(int number)

    function pressed(event) { return arrows.pressed(event) || numbers.pressed(event) }
    function released(event) { return arrows.released(event) }

    KeyArrowHandler {
        id: arrows
        areaWidth: root.areaWidth
        areaHeight: root.areaHeight
        onQuickMove: root.quickMove(x, y)
        onContinuousMove: root.continuousMove(x, y)
        onStopMove: root.stopMove()
    }

    KeyNumberHandler {
        id: numbers
        onNumberEntered: root.numberEntered(number)
    }
}
