import QtQuick 2.15

// Holds the place of the first-time database-path dialog: it fills the panel while open; tests
// emit its answers.
Rectangle {
    id: root
    color: "#1b1c1f"
    visible: false
    property bool opened: visible
    signal canceled()
    signal finished()
    function open() { visible = true }
    function close() { visible = false }
    Text {
        anchors.centerIn: parent
        color: "#8a8f94"
        font.pixelSize: 16
        text: "Database path"
    }
    MouseArea { anchors.fill: parent; hoverEnabled: true }
}
