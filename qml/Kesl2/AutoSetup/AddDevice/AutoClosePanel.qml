import QtQuick 2.15
import "."

// A pop-up panel of the device page: shown exactly while it holds the focus, and closed by itself
// when left untouched. Showing it starts the timer; typing stops it (userTyped), the pointer inside
// stops it and leaving restarts it.
FocusScope {
    id: panel

    property int autoCloseInterval: 6000
    readonly property bool autoClosing: timer.running
    default property alias content: body.data

    signal shown()

    function close() { focus = false }
    function userTyped() { timer.stop() }

    visible: activeFocus
    onVisibleChanged: {
        if (visible) {
            timer.restart()
            shown()
        } else {
            timer.stop()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: "#33393d"
        border.width: 1
        border.color: "#4a5257"
    }
    HoverHandler {
        id: hover
        onHoveredChanged: {
            if (hovered)
                timer.stop()
            else if (panel.visible)
                timer.restart()
        }
    }
    Timer {
        id: timer
        interval: panel.autoCloseInterval
        onTriggered: panel.close()
    }
    Item {
        id: body
        anchors.fill: parent
    }
    PanelCloseButton {
        onClicked: panel.close()
    }
}
