import QtQuick 2.15
import "../../../js/Common.js" as Common

// Runs the camera's wiper once per click. The camera keeps no on/off state for it, and the cell
// waits for nothing back.
Item {
    id: root

    property string nodeID: ""
    property bool buttonOnTheLeftSideControlList: false
    property bool buttonEnabled: false
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var cameraControlPlugin: typeof CameraControlPlugin !== "undefined" ? CameraControlPlugin : null
    readonly property bool hovered: button.hovered

    WasherButton {
        id: button
        anchors.fill: parent
        enabled: root.buttonEnabled
        buttonOnTheLeftSideControlList: root.buttonOnTheLeftSideControlList
        tooltip.z: 100
        tooltip.host: root.hostWindow && root.hostWindow.contentItem ? root.hostWindow.contentItem : root
        onClicked: {
            if (root.nodeID === "" || !root.cameraControlPlugin)
                return
            root.cameraControlPlugin.setWasherStatusOn(Common.getCameraId(root.nodeID),
                                                       Common.getRelayPath(root.nodeID))
        }
    }
}
