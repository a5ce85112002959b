import QtQuick 2.15

// Ctrl with digits on an open PTZ panel: the digits make one number, used after maxDigits digits
// or interval ms after the last one. Ctrl+1, Ctrl+2 gives 12 after the pause; Ctrl+1, Ctrl+2,
// Ctrl+3 gives 123 at once.
Item {
    id: root

    property int maxDigits: 3
    property int interval: 600
    property string digits: ""

    signal numberEntered(int number)

    function pressed(event) {
        if (!(event.modifiers & Qt.ControlModifier) || event.key < Qt.Key_0 || event.key > Qt.Key_9)
            return false
        if (event.isAutoRepeat)
            return true
        digits += String(event.key - Qt.Key_0)
        if (digits.length >= maxDigits)
            finish()
        else
            pause.restart()
        return true
    }

    function finish() {
        pause.stop()
        if (digits === "")
            return
        var n = parseInt(digits, 10)
        digits = ""
        numberEntered(n)
    }

    Timer {
        id: pause
        interval: root.interval
        onTriggered: root.finish()
    }
}
