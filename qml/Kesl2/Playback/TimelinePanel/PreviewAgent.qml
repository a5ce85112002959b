import QtQuick 2.15

// Turns the stream of times a drag of the timeline produces into seeks the player can follow: a
// kick outside a cool-down seeks at once and starts the cool-down; kicks during it only keep the
// latest time, which is kicked again when the cool-down ends. So a drag seeks at most once per
// coolDown, always ending on the latest time.
Item {
    id: root

    property int coolDown: 300
    readonly property bool coolingDown: timer.running

    signal seek(real timestamp)

    visible: false

    function kick(timestamp) {
        if (timer.running) {
            core.time = timestamp
            core.stored = true
            return
        }
        seek(timestamp)
        timer.restart()
    }

    // Forgets the cool-down and the time kept in it.
    function stop() {
        timer.stop()
        core.stored = false
    }

    QtObject {
        id: core
        property real time: 0
        property bool stored: false
    }

    Timer {
        id: timer
        interval: root.coolDown
        onTriggered: {
            if (!core.stored)
                return
            core.stored = false
            root.kick(core.time)
        }
    }
}
