import QtQuick 2.15

// The lock after too many wrong passwords: counts down from `seconds`, one tick a `tickInterval`,
// and reports `finished` at 0. It takes every pointer event and the keyboard focus while it lasts.
MaxTryLockerUI {
    id: root
    objectName: "maxTryLocker"

    property int seconds: 30
    property int tickInterval: 1000
    signal finished()

    secondsLeft: seconds
    focus: true

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }
    // keys stop here: nothing reaches the form under the lock
    Keys.onPressed: event.accepted = true

    Timer {
        id: ticker
        objectName: "lockTimer"
        interval: root.tickInterval
        repeat: true
        running: true
        onTriggered: {
            root.secondsLeft = Math.max(0, root.secondsLeft - 1)
            if (root.secondsLeft === 0) {
                stop()
                root.finished()
            }
        }
    }
}
