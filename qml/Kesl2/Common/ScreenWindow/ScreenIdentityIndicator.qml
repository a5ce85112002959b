import QtQuick 2.15
import QtQuick.Window 2.15
import "../../fonts"

// Covers one screen and shows its number (index + 1) in large outlined digits, so the operator
// sees which real screen a box of the send-to-screen map stands for. It never takes the focus.
Window {
    id: root
    objectName: "screenNumberIndicator"

    property int screenIdx: -1

    flags: Qt.platform.os === "windows"
           ? (Qt.Popup | Qt.WindowDoesNotAcceptFocus)
           : (Qt.SubWindow | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus)
    color: "transparent"
    visible: false

    function showIndicatorOn(rect, index) {
        x = rect.x
        y = rect.y
        width = rect.width
        height = rect.height
        screenIdx = index
        show()
    }
    function hide() {
        screenIdx = -1
        close()
    }

    Text {
        objectName: "screenNumberText"
        anchors.centerIn: parent
        text: root.screenIdx < 0 ? "" : String(root.screenIdx + 1)
        color: "#ffffff"
        style: Text.Outline
        styleColor: "#1f6a99"
        font.family: RobotoBold.name
        font.pixelSize: Math.max(24, Math.min(root.width, root.height) / 3)
    }
}
