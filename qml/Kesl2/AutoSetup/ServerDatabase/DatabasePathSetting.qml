import QtQuick 2.15

// The first-time database-path page over the wizard: made when it opens, destroyed when it closes.
Loader {
    id: root

    readonly property bool isOpened: active

    signal finish()
    signal cancel()

    function open() {
        active = true
        visible = true
    }
    function close() {
        active = false
        visible = false
    }

    active: false
    visible: false
    source: "Content.qml"

    Connections {
        target: root.item
        function onFinish() { root.finish() }
        function onCancel() { root.cancel() }
    }
}
