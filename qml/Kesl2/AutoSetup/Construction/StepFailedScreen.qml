import QtQuick 2.15
import "../../fonts"
import "../../Common/Button"
import "../../KorvQuick/KvButton"

// A construction step that failed: a warning, what failed, what the step has to show in between,
// and Back with a button that goes on (skip, or finish).
Item {
    id: root

    property alias title: titleText.text
    property alias forwardText: forwardButton.text
    property alias forwardEnabled: forwardButton.enabled
    default property alias content: middle.data
    readonly property alias titleItem: titleText

    signal back()
    signal forward()

    Image {
        id: warning
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.round(parent.height * 0.2)
        width: 48
        height: 48
        sourceSize: Qt.size(48, 48)
        source: "../../img/icon_global_warning_yellow_big.svg"
    }
    Text {
        id: titleText
        objectName: "stepFailedTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: warning.bottom
        anchors.topMargin: 16
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 20
    }
    Item {
        id: middle
        width: parent.width
        anchors.top: titleText.bottom
        anchors.topMargin: 20
    }
    // anchored, not in a Row: a screen that has just been shown takes clicks before the next frame
    TextButton {
        objectName: "btnBack"
        anchors.right: forwardButton.left
        anchors.rightMargin: 6
        anchors.bottom: forwardButton.bottom
        minWidth: 90
        text: qsTr("Back")
        buttonColor: "transparent"
        borderWidth: 1
        borderColor: "#999999"
        onClicked: root.back()
    }
    TextButton {
        id: forwardButton
        objectName: "btnForward"
        anchors.right: parent.right
        anchors.rightMargin: Math.round(parent.width * 0.05)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        minWidth: 90
        buttonColor: KvButtonAppearance.buttonColor
        onClicked: root.forward()
    }
}
