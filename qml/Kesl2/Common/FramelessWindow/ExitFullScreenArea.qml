import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../Common"

// A strip across the top of the main panel in full-screen view: resting the pointer in it for
// showDelay brings down a button that leaves full-screen view. Out of full-screen view it is
// away, so it never takes the pointer from the panel below.
Item {
    id: root

    property int showDelay: 500
    readonly property int buttonSize: 56
    readonly property int edgeGap: 40
    readonly property bool buttonShown: core.shown

    height: !FullScreenViewModel.isFullScreen ? 0 : core.shown ? 116 : 5
    visible: FullScreenViewModel.isFullScreen
    clip: true

    QtObject {
        id: core
        property bool shown: false
        property real pointerX: 0
        function place() {
            var x = pointerX - root.buttonSize / 2
            button.x = Math.max(root.edgeGap, Math.min(x, root.width - root.edgeGap - root.buttonSize))
        }
    }

    Connections {
        target: FullScreenViewModel
        function onIsFullScreenChanged() {
            showTimer.stop()
            core.shown = false
        }
    }

    MouseArea {
        id: area
        objectName: "exitFullScreenStrip"
        anchors.fill: parent
        hoverEnabled: true
        onPositionChanged: core.pointerX = mouse.x
        onContainsMouseChanged: {
            core.pointerX = mouseX
            if (containsMouse)
                showTimer.restart()
            else {
                showTimer.stop()
                core.shown = false
            }
        }

        Rectangle {
            id: button
            objectName: "exitFullScreenButton"
            width: root.buttonSize; height: root.buttonSize
            radius: width / 2
            color: buttonArea.containsMouse ? "#5a5f66" : "#3a3d42"
            y: core.shown ? 20 : -height
            Behavior on y {
                NumberAnimation { duration: 200; easing.type: core.shown ? Easing.OutQuad : Easing.InQuad }
            }
            Image {
                anchors.centerIn: parent
                width: 24; height: 24
                sourceSize: Qt.size(24, 24)
                source: "../../img/btn_exit_fullscreen.svg"
            }
            MouseArea {
                id: buttonArea
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton
                onClicked: FullScreenViewModel.setFullScreen(false)
            }
            // an icon alone: its action shows on hovering
            ToolTip.visible: buttonArea.containsMouse
            ToolTip.delay: 1000
            ToolTip.text: qsTr("Exit full screen")
        }
    }

    Timer {
        id: showTimer
        interval: root.showDelay
        onTriggered: {
            core.place()
            core.shown = true
        }
    }

}
