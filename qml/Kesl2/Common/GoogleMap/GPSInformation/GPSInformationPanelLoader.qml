import QtQuick 2.15

// The focused receiver's details, made while shown. The last info given is kept (an empty one is
// ignored) and shown by the next `show()`.
Loader {
    id: root

    readonly property bool opened: active && item !== null
    property var lastInfo: null
    property string message: ""

    signal shown()

    active: false
    sourceComponent: GPSInformationPanel {
        info: root.lastInfo || ({})
        message: root.message
    }

    function _empty(info) {
        if (info === undefined || info === null || typeof info !== "object")
            return true
        for (var k in info)
            return false
        return true
    }
    function show() {
        if (!active) {
            active = true
            shown()
        }
    }
    function hide() { active = false }
    function updateInfo(info) {
        if (_empty(info))
            return
        var copy = {}
        for (var k in info)
            copy[k] = info[k]
        message = ""
        lastInfo = copy
    }
    // A text in place of the values (no recorded fix at the played time), until the next info.
    function showMessage(text) { message = text === undefined || text === null ? "" : String(text) }
}
