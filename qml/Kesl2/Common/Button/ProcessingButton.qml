import QtQuick 2.15
import "../Loading"
import "../Tooltip"
import "."

// A button that shows the work it started: a click turns it to "processing" (a spinner, the button
// disabled) until done() (a done mark drops in, then "stop"), stop() or reset(); failure() shows a
// warning tip 10 pixels off the side tipPosition names. The status stands beside the button when
// the component is wide enough, else over the button's middle.
Item {
    id: root

    property alias text: btn.text
    property alias failureTipText: failureTip.text
    property alias tipPosition: core.tipPosition
    property string statusIconPosition: "right"
    property real minBtnHeight: 40
    property real minBtnWidth: 86
    property int applyAnimationDuration: 500
    readonly property real addBtnWidth: btn.width
    property alias disabledColor: btn.disabledColor
    readonly property alias status: statusArea.state
    readonly property bool statusBeside: width >= minBtnWidth + 5 + statusArea.width

    signal clicked()
    signal applyAnimFinished()

    function done() { statusArea.state = "done" }
    function stop() { statusArea.state = "stop" }
    function reset() {
        stop()
        failureTip.hide()
    }
    function failure() {
        var b = btn
        var spot
        switch (core.tipPosition) {
        case "down":
            spot = Qt.point(b.x + b.width / 2, b.y + b.height + 10)
            failureTip.arrowDirection = failureTip.direct.down
            break
        case "left":
            spot = Qt.point(b.x - 10, b.y + b.height / 2)
            failureTip.arrowDirection = failureTip.direct.left
            break
        case "right":
            spot = Qt.point(b.x + b.width + 10, b.y + b.height / 2)
            failureTip.arrowDirection = failureTip.direct.right
            break
        default:
            spot = Qt.point(b.x + b.width / 2, b.y - 10)
            failureTip.arrowDirection = failureTip.direct.up
        }
        failureTip.arrowX = spot.x
        failureTip.arrowY = spot.y
        failureTip.show()
    }

    width: minBtnWidth
    height: Math.max(btn.height, statusArea.height)

    QtObject {
        id: core
        property string tipPosition: "up"
    }

    TextButton {
        id: btn
        objectName: "btnProc"
        text: qsTr("Add")
        height: root.minBtnHeight
        activeFocusOnTab: true
        enabled: root.enabled && statusArea.state !== "processing"
        minWidth: root.statusBeside ? Math.max(root.width - 5 - statusArea.width, root.minBtnWidth) : root.minBtnWidth
        x: root.statusBeside && root.statusIconPosition === "left" ? root.width - width : 0
        anchors.verticalCenter: parent.verticalCenter
        onClicked: {
            statusArea.state = "processing"
            root.clicked()
        }
    }

    Item {
        id: statusArea
        objectName: "processingStatus"
        width: 24
        height: 24
        state: "stop"
        anchors.verticalCenter: parent.verticalCenter
        x: !root.statusBeside ? btn.x + (btn.width - width) / 2
                              : root.statusIconPosition === "left" ? 0 : root.width - width

        Loading {
            id: spinner
            objectName: "processingSpinner"
            anchors.centerIn: parent
            radius: 12
            visible: statusArea.state === "processing"
        }
        Image {
            id: doneImage
            objectName: "processingDone"
            source: "../../img/icon_global_done.svg"
            width: 24
            height: 24
            visible: statusArea.state === "done"
        }

        states: [State { name: "stop" }, State { name: "processing" }, State { name: "done" }]
        onStateChanged: {
            if (state === "done")
                drop.restart()
            else
                drop.stop()
        }
    }

    SequentialAnimation {
        id: drop
        NumberAnimation {
            target: doneImage
            property: "y"
            from: -20
            to: 0
            duration: root.applyAnimationDuration
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.12, -0.12, 0.23, -0.19, 0.35, -0.09, 0.47, 0.005, 0.52, 1, 0.62, 1.1, 0.73, 1.2,
                                 0.91, 1, 1, 1]
        }
        ScriptAction {
            script: {
                statusArea.state = "stop"
                root.applyAnimFinished()
            }
        }
    }

    WarningTip {
        id: failureTip
        objectName: "failureTip"
        text: qsTr("Failed to add")
        z: 10
    }
}
