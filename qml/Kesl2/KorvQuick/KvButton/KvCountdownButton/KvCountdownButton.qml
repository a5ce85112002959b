import QtQuick 2.15
import "../KvTextButton"

// A text button that clicks itself when its countdown ends: startCountdown(10) shows
// "<text> (10s)", counts down one per tick and clicks on the tenth tick. Any click stops the
// countdown and puts the text back.
KvTextButton {
    id: root

    // the tick; tests lower it
    property int countdownInterval: 1000

    function startCountdown(seconds) {
        stopCountdown()
        core.savedText = text
        core.count = seconds
        core.running = true
        text = core.label()
        tick.start()
    }

    function stopCountdown() {
        if (!core.running)
            return
        tick.stop()
        core.running = false
        text = core.savedText
    }

    onClicked: stopCountdown()

    QtObject {
        id: core
        property bool running: false
        property string savedText: ""
        property int count: 0
        function label() { return qsTr("%1 (%2s)").arg(savedText).arg(count) }
    }

    Timer {
        id: tick
        interval: root.countdownInterval
        repeat: true
        onTriggered: {
            if (core.count <= 1) {
                root.clicked()
                return
            }
            core.count -= 1
            root.text = core.label()
        }
    }
}
