import QtQuick 2.15
import QtQuick.Window 2.15
import "../fonts"
import "../Common/WindowController"
import "../Common/WindowDragControl"

// The sign-in page. The form, its checks and the readiness gate come with the sign-in feature;
// this keeps the outward interface the main window relies on.
Rectangle {
    id: page
    objectName: "loginPage"
    anchors.fill: parent
    color: "#181a1c"

    // true once every plug-in the main panel needs has fetched its data after sign-in
    property bool pluginReady: false

    signal logon()
    signal logout()

    function restart() {}
    function cleanAutoLoginAndPass() {}
    function close() { visible = false }

    // Title bar: moves the window, a double click toggles maximised, close quits at once (nothing
    // is open yet that a confirmation would protect).
    Item {
        id: titleBar
        objectName: "loginTitleBar"
        width: parent.width
        height: 40

        WindowDragControls {
            id: dragArea
            objectName: "loginDragArea"
            anchors.fill: parent
            readonly property var win: page.Window.window
            // dragging a maximised window first gives it back its normal size; a press alone does
            // not, so that a double click can still toggle
            onPositionChanged: {
                if (pressed && win && win.visibility !== Window.Windowed && win.visibility !== Window.Hidden)
                    win.showNormal()
            }
            onMoveX: if (win && win.dragBy) win.dragBy(diff, 0)
            onMoveY: if (win && win.dragBy) win.dragBy(0, diff)
            onDoubleClicked: controller.setMaximized()
        }
        WindowController {
            id: controller
            objectName: "loginWindowController"
            width: parent.width
            appWindow: page.Window.window
            onClickCloseButton: if (appWindow) appWindow.close()
        }
    }

    Image {
        id: logo
        objectName: "loginLogo"
        anchors.centerIn: parent
        source: "../img/login/logo.svg"
        sourceSize: Qt.size(160, 48)
    }
    Text {
        objectName: "loginTitle"
        anchors.top: logo.bottom
        anchors.topMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Sign in")
        color: "#e6e6e6"
        font.family: RobotoRegular.name
        font.pixelSize: 20
    }
}
