import QtQuick 2.15

// A warning over the map: `show` makes the panel anew, so a warning shown again shows again even
// when the last one is still up.
Loader {
    id: root

    property string message: ""
    readonly property bool shown: active && item !== null

    signal opened()

    active: false
    sourceComponent: GPSWarningPanel {
        text: root.message
        onCloseClicked: root.hide()
    }

    function show(msg) {
        message = msg === undefined || msg === null ? "" : String(msg)
        active = false
        active = true
        opened()
    }
    function hide() { active = false }
}
