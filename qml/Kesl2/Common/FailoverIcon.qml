import QtQuick 2.15

// The mark of a device that a redundant server has taken over; show() and hide() follow the
// pointer entering and leaving it.
Image {
    id: root

    property bool dark: false

    signal show()
    signal hide()

    source: dark ? "../img/icon_tree_failover_dark.svg" : "../img/icon_tree_failover_light.svg"
    sourceSize: Qt.size(16, 16)

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onEntered: root.show()
        onExited: root.hide()
    }
}
