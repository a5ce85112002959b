import QtQuick 2.15

// A round handle of the merge frame: 10 px, 12 px while the pointer is on it.
Rectangle {
    id: ball
    property color borderColor: "#f1c40f"
    property alias mouseArea: area
    signal pressed(var mouse)
    signal moved(var mouse)
    signal released(var mouse)

    readonly property int size: area.containsMouse || area.pressed ? 12 : 10
    width: size
    height: size
    radius: size / 2
    color: "#141517"
    border.width: 2
    border.color: borderColor

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.SizeFDiagCursor
        preventStealing: true
        onPressed: ball.pressed(mouse)
        onPositionChanged: if (pressed) ball.moved(mouse)
        onReleased: ball.released(mouse)
    }
}
