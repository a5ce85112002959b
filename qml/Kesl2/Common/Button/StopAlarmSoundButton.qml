import QtQuick 2.15
import QtQuick.Window 2.15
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
    // The shake swings 25 degrees each way every 800 ms and the ring turns, both in one step every
    // updateInterval of the ring (40 ms), endless while the bell is seen; the shake rests while the
    // pointer is on the bell. A step rides on a frame the window draws anyway when one comes late
    // enough (a storm of alarms draws many), so that bells add no frames of their own then; the
    // timer steps when no such frame came.
    readonly property int shakePeriod: 800
    property int _shakeAt: 0
    property double _steppedAt: 0
    function _shakeAngle(t) {
        if (t < shakePeriod / 4)
            return 25 * t / (shakePeriod / 4)
        if (t < 3 * shakePeriod / 4)
            return 25 - 50 * (t - shakePeriod / 4) / (shakePeriod / 2)
        return -25 + 25 * (t - 3 * shakePeriod / 4) / (shakePeriod / 4)
    }
    // the bell upright, its swing starting over
    function _rest() {
        _shakeAt = 0
        rotation = 0
    }
    function _step() {
        _steppedAt = Date.now()
        steps.restart()
        ring.advance()
        if (hovered) {
            _rest()
        } else {
            _shakeAt = (_shakeAt + ring.updateInterval) % shakePeriod
            rotation = _shakeAngle(_shakeAt)
        }
    }
    Timer {
        id: steps
        objectName: "alarmRingSteps"
        interval: ring.updateInterval
        repeat: true
        running: root.visible
        onTriggered: root._step()
        onRunningChanged: if (!running) root._rest()
    }
    Connections {
        target: root.visible ? root.Window.window : null
        function onAfterAnimating() {
            if (Date.now() - root._steppedAt >= ring.updateInterval)
                root._step()
        }
    }
    onHoveredChanged: if (hovered) _rest()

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
