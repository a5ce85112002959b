import QtQuick 2.15

// The set-up wizard as the main panel holds it: nothing is made until it opens, and closing it
// destroys the wizard, so every opening starts a new search.
Loader {
    id: root

    readonly property bool isOpened: active

    signal preloadCamera()
    signal autoSetupClosed()
    signal cancelWhenIncompleted()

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
    source: "SetupWizard.qml"

    Connections {
        target: root.item
        ignoreUnknownSignals: true
        function onPreloadCamera() { root.preloadCamera() }
        function onAutoSetupClosed() { root.autoSetupClosed() }
        function onCancelWhenIncompleted() { root.cancelWhenIncompleted() }
        function onAutoSetupFinished() { root.close() }
    }
}
