import QtQuick 2.15

// A preference panel of the settings bundle as the video-wall settings page sees it: a title, a
// dirty flag, apply(done) answering done(ok) on a later turn, reload(). The bundle itself is not
// installed, so nothing can be saved: apply answers false and says so on the console, and the
// unsaved changes stay marked.
Rectangle {
    id: panel
    property string title: ""
    property bool hasDirty: false

    implicitHeight: 60
    color: "transparent"

    function apply(done) {
        console.warn("settings bundle stand-in: " + title + " not saved, the settings bundle is not installed")
        later.callback = function () {
            if (typeof done === "function")
                done(false)
        }
        later.start()
    }
    function reload() {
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
