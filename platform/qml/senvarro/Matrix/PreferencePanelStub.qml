import QtQuick 2.15

// A preference panel of the bundle as the video-wall settings page sees it: a title, a dirty flag,
// apply(done) answering done(ok) on a later turn, reload(). Tests steer it through the tst_ members.
Rectangle {
    id: panel
    property string title: ""
    property bool hasDirty: false
    // Test controls: what the next apply answers, and how many times each call came.
    property bool tst_applyResult: true
    property int tst_applyCount: 0
    property int tst_reloadCount: 0

    implicitHeight: 60
    color: "transparent"

    function apply(done) {
        ++tst_applyCount
        var ok = tst_applyResult
        later.callback = function () {
            if (ok)
                panel.hasDirty = false
            if (typeof done === "function")
                done(ok)
        }
        later.start()
    }
    function reload() {
        ++tst_reloadCount
        hasDirty = false
    }

    Timer {
        id: later
        property var callback: null
        interval: 0
        onTriggered: if (callback) callback()
    }
    Text {
        x: 10; y: 8
        color: "#cccccc"
        font.pixelSize: 14
        text: panel.title
    }
}
