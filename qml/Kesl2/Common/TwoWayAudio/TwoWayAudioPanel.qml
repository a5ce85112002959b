import QtQuick 2.15
import QtQuick.Window 2.15
import "../../fonts"
import "."

// The small frameless window of two-way audio; it forwards everything to its MicControlPanel.
Window {
    id: win
    objectName: "twoWayAudioPanel"

    readonly property alias micControlPanel: panel
    property alias talkControlPlugin: panel.talkControlPlugin

    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowSystemMenuHint
           | Qt.WindowMinimizeButtonHint | Qt.WindowMaximizeButtonHint
    width: 298
    height: 182
    color: "#1b1c1f"
    title: qsTr("Two-way audio")

    signal closed()

    // Opens the panel for a camera, centred on the given screen rectangle when there is one.
    function open(nodeId, screenIndex, hostPanel) {
        panel.open(nodeId)
        var list = (typeof ScreenInfoPlugin !== "undefined" && ScreenInfoPlugin !== null) ? ScreenInfoPlugin.screenInfo : null
        var s = list && screenIndex >= 0 && screenIndex < list.length ? list[screenIndex] : null
        if (s && s.widthRole !== undefined) {
            x = Number(s.xRole) + (Number(s.widthRole) - width) / 2
            y = Number(s.yRole) + (Number(s.heightRole) - height) / 2
        }
        show()
        raise()
    }
    function switchToCamera(nodeId, isLive) { panel.switchToCamera(nodeId, isLive) }
    function disablePanel(nodeId) { panel.disablePanel(nodeId) }
    function enablePanel(nodeId) { panel.enablePanel(nodeId) }

    Item {
        id: titleBar
        width: parent.width
        height: 40
        Text {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Two-way audio")
            color: "#c5c5c5"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        // Moving the window by its title.
        MouseArea {
            anchors.fill: parent
            property point last
            onPressed: last = Qt.point(mouse.x, mouse.y)
            onPositionChanged: {
                win.x += mouse.x - last.x
                win.y += mouse.y - last.y
            }
        }
        Item {
            objectName: "twoWayAudioCloseButton"
            width: 30; height: 30
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            Image {
                anchors.centerIn: parent
                width: 12; height: 12
                sourceSize: Qt.size(12, 12)
                source: "../../img/btn_window_close.svg"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    panel.stopTalk()
                    win.close()
                    panel.closed()
                }
            }
        }
    }

    MicControlPanel {
        id: panel
        objectName: "micControlPanel"
        y: titleBar.height
        width: parent.width
        height: parent.height - titleBar.height
        onClosed: win.closed()
    }
}
