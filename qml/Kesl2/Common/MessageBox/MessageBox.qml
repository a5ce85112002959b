import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../fonts"

// Message box with one action button; the popup-window feature gives it its frame and title bar.
Rectangle {
    id: box
    visible: false
    anchors.centerIn: parent
    width: 400
    height: 180
    radius: 2
    color: (Preferences.settings.style && Preferences.settings.style.common
            && Preferences.settings.style.common.dialogBoxColor) || "#2a2d31"
    z: 100

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property string text: ""
    property string actionButtonText: qsTr("OK")
    // Called when the action button is pressed.
    property var actionCallback: null

    function open() { visible = true }
    function close() { visible = false }
    function triggerAction() {
        if (typeof actionCallback === "function")
            actionCallback()
    }

    Text {
        anchors.centerIn: parent
        text: box.text
        color: "#e6e6e6"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 100
        height: 30
        radius: 2
        color: (Preferences.settings.style && Preferences.settings.style.common
                && Preferences.settings.style.common.globalColor) || "#1c8cd4"
        Text { anchors.centerIn: parent; text: box.actionButtonText; color: "white"; font.family: RobotoRegular.name; font.pixelSize: 14 }
        MouseArea { anchors.fill: parent; onClicked: box.triggerAction() }
    }
}
