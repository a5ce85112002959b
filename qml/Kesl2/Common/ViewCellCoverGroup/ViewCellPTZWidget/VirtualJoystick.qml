import QtQuick 2.15
import KExtension.Preferences 1.0

// The drag surface of an open PTZ panel: a drag steers the camera like a joystick, from the press
// point towards the pointer, with a line drawn between them; a click without a move makes a short
// move towards the clicked point. Releasing, hiding or disabling ends the drag.
Item {
    id: root

    property int ptSpeedLevel: 10
    readonly property bool running: control.running
    readonly property alias control: control
    // The pointer while a drag runs, in this item.
    readonly property point pointer: Qt.point(control.endX, control.endY)
    property color lineColor: (Preferences.settings.style && Preferences.settings.style.common
                               && Preferences.settings.style.common.globalColor) || "#1c8cd4"

    signal moving(int x, int y, int speed)
    signal ended()
    signal pressed()

    // When the cell is torn down its parts go in no fixed order: the control may be gone when the
    // drag surface hears that it is hidden (nothing is left to stop then).
    onVisibleChanged: if (!visible && control) control.stop()
    onEnabledChanged: if (!enabled && control) control.stop()

    VirtualJoystickControl {
        id: control
        anchors.fill: parent
        signalInterval: 200
        ptSpeedLevel: root.ptSpeedLevel
        onMoving: root.moving(x, y, speed)
        onEnded: root.ended()
    }

    MouseArea {
        id: area
        objectName: "virtualJoystickArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.CrossCursor
        property bool moved: false
        property point pressPoint
        onPressed: {
            moved = false
            pressPoint = Qt.point(mouse.x, mouse.y)
            root.pressed()
        }
        onPositionChanged: {
            if (!moved) {
                moved = true
                control.start(pressPoint.x, pressPoint.y)
            }
            control.update(mouse.x, mouse.y)
        }
        onReleased: {
            if (moved)
                control.stop()
            else
                control.quickMove(mouse.x, mouse.y)
            moved = false
        }
        onCanceled: {
            control.stop()
            moved = false
        }
    }

    Canvas {
        id: line
        objectName: "virtualJoystickLine"
        anchors.fill: parent
        visible: control.running
        onVisibleChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.clearRect(0, 0, width, height)
            if (!control.running)
                return
            ctx.strokeStyle = root.lineColor
            ctx.fillStyle = root.lineColor
            ctx.lineWidth = 8
            ctx.beginPath()
            ctx.arc(control.startX, control.startY, 2, 0, 2 * Math.PI)
            ctx.stroke()
            ctx.lineWidth = 2
            ctx.beginPath()
            ctx.moveTo(control.startX, control.startY)
            ctx.lineTo(control.endX, control.endY)
            ctx.stroke()
        }
        Timer {
            interval: 33
            repeat: true
            running: control.running
            onTriggered: line.requestPaint()
        }
    }
}
