import QtQuick 2.15
import QtQuick.Window 2.15
import ".."

// The window buttons. windowsArrangement: minimise, maximise/restore and close at the right end;
// otherwise close, minimise and full screen at the left, 14 pixels in. Each keeps its own glyph while
// the window is inactive (greyed), so the three read apart in every state.
Item {
    id: root

    // Any window: the host's main window is a QQuickView, which a property of QML's Window type refuses
    // (the buttons then had no window to act on).
    property QtObject appWindow: ApplicationInfo.appWindow
    // where the tips are made: the application window, else the window the buttons are in
    property Item host: appWindow ? appWindow.contentItem : root.Window.contentItem
    property bool windowsArrangement: Qt.platform.os === "windows"
    property bool showMaximunButton: true
    property int tipDelay: 1000
    readonly property bool maximized: !!appWindow && (appWindow.visibility === Window.Maximized
                                                     || appWindow.visibility === Window.FullScreen)
    property string minimizeTipName: "windowMinimizeTip"
    property string maximizeTipName: "windowMaximizeTip"
    property string closeTipName: "windowCloseTip"
    property string fullScreenTipName: "windowFullScreenTip"

    signal clickCloseButton()
    signal buttonClicked()

    height: 40

    function isNVR() {
        return typeof ClientSettingsPlugin !== "undefined" && ClientSettingsPlugin !== null
               && !!ClientSettingsPlugin.isNVR()
    }
    function minimize() {
        FullScreenViewModel.setFullScreen(false)
        if (!appWindow)
            return
        if (windowsArrangement) {
            appWindow.showMinimized()
            return
        }
        // A frameless window cannot be minimised by some window managers unless it asks for the buttons.
        var saved = appWindow.flags
        appWindow.flags = Qt.Window | Qt.CustomizeWindowHint | Qt.WindowMinMaxButtonsHint
        appWindow.showMinimized()
        appWindow.flags = saved
    }
    function setMaximized() {
        FullScreenViewModel.setFullScreen(false)
        if (!appWindow)
            return
        if (maximized)
            appWindow.showNormal()
        else if (isNVR())
            appWindow.showFullScreen()
        else
            appWindow.showMaximized()
    }
    function close() {
        clickCloseButton()
    }
    function enterFullScreenView() {
        FullScreenViewModel.setFullScreen(true)
    }

    component Btn: WindowControllerButton {
        height: root.height
        tipHost: root.host
        tipDelay: root.tipDelay
        property var act
        onClicked: {
            act()
            root.buttonClicked()
        }
    }

    Row {
        objectName: "windowButtonsWindows"
        visible: root.windowsArrangement
        anchors.right: parent.right
        height: parent.height
        Btn {
            objectName: "windowMinimizeButton"
            width: 30
            iconSource: "../../img/btn_window_minimize.svg"
            tipText: qsTr("Minimize"); tipObjectName: root.minimizeTipName
            act: function () { root.minimize() }
        }
        Btn {
            objectName: "windowMaximizeButton"
            visible: root.showMaximunButton
            width: 30
            iconSource: root.maximized ? "../../img/btn_window_restore.svg" : "../../img/btn_window_maximize.svg"
            tipText: root.maximized ? qsTr("Restore") : qsTr("Maximize"); tipObjectName: root.maximizeTipName
            act: function () { root.setMaximized() }
        }
        Btn {
            objectName: "windowCloseButton"
            width: 35
            iconSource: "../../img/btn_window_close.svg"
            tipText: qsTr("Close"); tipObjectName: root.closeTipName
            act: function () { root.close() }
        }
    }

    Row {
        objectName: "windowButtonsOther"
        visible: !root.windowsArrangement
        x: 14
        height: parent.height
        Btn {
            objectName: "windowCloseButton"
            width: 20
            iconSource: "../../img/btn_mac_close.svg"
            iconHoverSource: "../../img/btn_mac_close_hover.svg"
            iconPressedSource: "../../img/btn_mac_close_pressed.svg"
            iconInactiveSource: "../../img/btn_mac_close_inactive.svg"
            tipText: qsTr("Close"); tipObjectName: root.closeTipName
            act: function () { root.close() }
        }
        Btn {
            objectName: "windowMinimizeButton"
            width: 20
            iconSource: "../../img/btn_mac_minimize.svg"
            iconHoverSource: "../../img/btn_mac_minimize_hover.svg"
            iconPressedSource: "../../img/btn_mac_minimize_pressed.svg"
            iconInactiveSource: "../../img/btn_mac_minimize_inactive.svg"
            tipText: qsTr("Minimize"); tipObjectName: root.minimizeTipName
            act: function () { root.minimize() }
        }
        Btn {
            objectName: "windowFullScreenButton"
            width: 20
            iconSource: "../../img/btn_mac_fullscreen.svg"
            iconHoverSource: "../../img/btn_mac_fullscreen_hover.svg"
            iconPressedSource: "../../img/btn_mac_fullscreen_pressed.svg"
            iconInactiveSource: "../../img/btn_mac_fullscreen_inactive.svg"
            tipText: qsTr("Full screen"); tipObjectName: root.fullScreenTipName
            act: function () { root.enterFullScreenView() }
        }
    }
}
