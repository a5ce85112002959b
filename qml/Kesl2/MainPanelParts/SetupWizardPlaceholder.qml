import QtQuick 2.15

// Holds the place of the first-time set-up wizard: it fills the panel while open and offers the
// wizard's signals, which tests emit.
Rectangle {
    id: root
    color: "#1b1c1f"
    visible: false
    property bool opened: visible
    signal cancelWhenIncompleted()
    signal autoSetupClosed()
    signal preloadCamera()
    function open() { visible = true }
    function close() { visible = false }
    Text {
        anchors.centerIn: parent
        color: "#8a8f94"
        font.pixelSize: 16
        text: "Auto setup"
    }
    MouseArea { anchors.fill: parent; hoverEnabled: true }
}
