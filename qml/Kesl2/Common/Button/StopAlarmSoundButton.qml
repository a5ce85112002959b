import QtQuick 2.15
import "../Loading"
import "."

// The bell that silences the alarm sound: it shakes while the pointer is away and shows the cancel
// image under the pointer. A click plays a short disappearing move, then calls deferAction(), hides
// the button and puts it back as it was, ready to be shown again.
IconTextButton {
    id: root

    property var deferAction: function () {}
    property url bellImageSource: "../../img/btn_alarm_list_yellow.svg"
    property url cancelImageSource: "../../img/btn_alarm_list_cancel.svg"
    property alias lineWidth: ring.lineWidth
    property alias circleRadius: ring.radius
    // the disappearing move; tests lower it
    property int disappearDuration: 100

    radius: width / 2
    buttonColor: "transparent"
    disabledColor: "transparent"
    hoveredColor: "transparent"
    pressedColor: "transparent"
    disabledOpacity: 1
    extraWidth: 0
    extraHeight: 0
    iconSource: hovered ? cancelImageSource : bellImageSource
    iconSourceSize: Qt.size(width, height)

    Loading {
        id: ring
        objectName: "alarmRing"
        anchors.centerIn: parent
        radius: root.width / 2
        lineColor: "#f0c210"
        opacity: root.disabledOpacity
        driven: true
    }
    // The ring's steps, timed by the animations like the shake: the window draws both in the same
    // frames, however many bells show (one timer per ring would add frames of their own).
    SequentialAnimation {
        objectName: "alarmRingSteps"
        running: root.visible
        loops: Animation.Infinite
        PauseAnimation { duration: ring.updateInterval }
        ScriptAction { script: ring.advance() }
    }

    // endless, and only while the bell is seen and the pointer is away
    SequentialAnimation {
        id: shake
        running: root.visible && !root.hovered
        loops: Animation.Infinite
        RotationAnimation { target: root; from: 0; to: 25; duration: 200; direction: RotationAnimation.Clockwise }
        RotationAnimation { target: root; from: 25; to: -25; duration: 400; direction: RotationAnimation.Counterclockwise }
        RotationAnimation { target: root; from: -25; to: 0; duration: 200; direction: RotationAnimation.Clockwise }
        onRunningChanged: if (!running) root.rotation = 0
    }

    SequentialAnimation {
        id: disappear
        ParallelAnimation {
            NumberAnimation { target: root; property: "y"; to: root.y - 5; duration: root.disappearDuration }
            NumberAnimation { target: root; property: "disabledOpacity"; from: 1; to: 0; duration: root.disappearDuration }
        }
        ScriptAction {
            script: {
                if (typeof root.deferAction === "function")
                    root.deferAction()
                root.visible = false
                root.enabled = true
                root.y += 5
                root.disabledOpacity = 1
            }
        }
    }

    onClicked: {
        enabled = false
        disappear.start()
    }
}
