import QtQuick 2.15
import QtQml 2.15
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "Common"
import "Common/FramelessWindow"
import "Common/MessageBox"
import "Common/CheckBox"
import "Common/ScreenWindow"
import "Login"
import "KorvQuick/KvStateStyleRect"
import "KorvQuick/KvButton"
import "KorvQuick/KvTip"
import "KorvQuick/KvInputBox"
import "KorvQuick/KvTextArea"
import "KorvQuick/KvTagInputBox"

// The one main window of the client: chooses the start-up mode, shows the sign-in page and, once
// signed in, the main document of the mode.
FramelessWindow {
    id: keslWin
    objectName: "keslWin"

    // the QML runs inside the host (with the host object and the plug-ins)
    readonly property bool enableUIF: typeof uifEnv !== "undefined"
    readonly property bool isStandalone: enableUIF && typeof framework !== "undefined" && framework !== null
                                         && framework.isStandalone
    readonly property bool isMatrixClient: ApplicationInfo.isMatrixClient

    title: isStandalone ? "Standalone Player"
                        : isMatrixClient ? qsTr("Matrix Client")
                                         : (Preferences.settings.windowTitle || "")
    minimumWidth: _GProperty_.defaultMinSize.width + 2 * (shadowLength + borderLength)
    minimumHeight: _GProperty_.defaultMinSize.height + 2 * (shadowLength + borderLength)
    visible: false

    // the product style; a preferences file without it keeps the component library's defaults
    readonly property var styleCommon: Preferences.settings.style && Preferences.settings.style.common
                                       ? Preferences.settings.style.common : ({})

    GlobalProperty { id: _GProperty_ }
    GlobalLog { id: _GLog_ }

    // The component library's appearance follows the product style.
    Binding {
        target: KvStateStyleRectAppearance; property: "focusHighlightColor"
        value: keslWin.styleCommon.importantHintColor
        when: keslWin.styleCommon.importantHintColor !== undefined
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: KvTagInputBoxAppearance; property: "focusHighlightColor"
        value: keslWin.styleCommon.importantHintColor
        when: keslWin.styleCommon.importantHintColor !== undefined
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: KvButtonAppearance; property: "buttonColor"
        value: keslWin.styleCommon.globalColor
        when: keslWin.styleCommon.globalColor !== undefined
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: KvButtonAppearance; property: "highlightColor"
        value: keslWin.styleCommon.importantHintColorLight
        when: keslWin.styleCommon.importantHintColorLight !== undefined
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: KvButtonAppearance; property: "radius"
        value: keslWin.styleCommon.radius
        when: keslWin.styleCommon.radius !== undefined
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: CheckBoxAppearance; property: "backgroundColor"
        value: keslWin.styleCommon.globalColor
        when: keslWin.styleCommon.globalColor !== undefined
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: CheckBoxAppearance; property: "highlightColor"
        value: keslWin.styleCommon.importantHintColorLight
        when: keslWin.styleCommon.importantHintColorLight !== undefined
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: CheckBoxAppearance; property: "radius"
        value: keslWin.styleCommon.radius
        when: keslWin.styleCommon.radius !== undefined
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: KvInputBoxStyle; property: "radius"
        value: keslWin.styleCommon.radius
        when: keslWin.styleCommon.radius !== undefined
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: KvTextAreaStyle; property: "radius"
        value: keslWin.styleCommon.radius
        when: keslWin.styleCommon.radius !== undefined
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: KvTipAppearance; property: "radius"
        value: keslWin.styleCommon.radius
        when: keslWin.styleCommon.radius !== undefined
        restoreMode: Binding.RestoreBindingOrValue
    }

    Loader {
        id: loaderMainKESL
        objectName: "loaderMainKESL"
        asynchronous: true
        anchors.fill: parent
        onStatusChanged: keslWin.tryToShowMainPanel()
    }

    LoginPage {
        id: login
        objectName: "login"
        visible: !keslWin.isStandalone
        onLogon: keslWin.tryToShowMainPanel()
        onPluginReadyChanged: keslWin.tryToShowMainPanel()
        onLogout: {
            if (loaderMainKESL.item)
                loaderMainKESL.item.logout = true
        }
    }

    // Across the top of the main panel: in full-screen view, resting the pointer there offers the way out.
    ExitFullScreenArea {
        objectName: "exitFullScreenArea"
        width: parent.width
        z: 10
    }

    // A window of its own, out of reach of item searches: tests reach it here.
    MessageBox {
        id: leavingConfirm
        objectName: "leavingConfirm"
    }

    Connections {
        target: loaderMainKESL.item
        ignoreUnknownSignals: true
        function onLogoutManually() { login.cleanAutoLoginAndPass() }
        function onLinkEnding() { login.linkEnding() }
    }

    Connections {
        target: keslWin.enableUIF && typeof framework !== "undefined" ? framework : null
        ignoreUnknownSignals: true
        function onRestarted() { login.restart() }
    }

    // The window's normal size on a screen of the given size.
    function normalSize(screenWidth, screenHeight) {
        return Qt.size(Math.max(screenWidth * 0.66, minimumWidth), Math.max(screenHeight * 0.66, minimumHeight))
    }

    function maximizeWindow() {
        var nvr = typeof ClientSettingsPlugin !== "undefined" && ClientSettingsPlugin !== null
                  && ClientSettingsPlugin.isNVR()
        if (nvr)
            showFullScreen()
        else
            showMaximized()
    }

    function tryToShowMainPanel() {
        if (loaderMainKESL.status === Loader.Ready && (login.pluginReady || isStandalone)) {
            loaderMainKESL.item.logout = false
            login.close()
        } else if (loaderMainKESL.source == "") {
            loaderMainKESL.source = isMatrixClient && !isStandalone ? "MatrixMainPanel.qml" : "MainPanel.qml"
        }
    }

    function closeWithConfirm() {
        var doc = loaderMainKESL.item
        if (loaderMainKESL.status !== Loader.Ready || !doc || !doc.componentReady) {
            close()
            return
        }
        var working = doc.getWorkingTabViewString()
        if (working && working.length > 0) {
            doc.showWinClosingWarningMsgBox(working)
            return
        }
        leavingConfirm.messageTxtInfo.text = isStandalone ? qsTr("Close Standalone Player?") : qsTr("Close application?")
        leavingConfirm.actionBtnInfo.text = qsTr("Close")
        leavingConfirm.delayAction = function () {
            // A window under a visible modal box refuses to close: the box goes first.
            leavingConfirm.close()
            keslWin.close()
        }
        leavingConfirm.delayActionForCancel = function () {}
        leavingConfirm.open()
    }

    onClosing: close.accepted = true

    Component.onCompleted: {
        if (enableUIF && typeof UIRemoteControlPlugin !== "undefined" && UIRemoteControlPlugin !== null)
            UIRemoteControlPlugin.initialize({ port: framework.uiRemoteCtrlPort, rootObj: keslWin })
        var s = normalSize(Screen.width, Screen.height)
        width = s.width
        height = s.height
        ScreenWindowControl.appWindow = keslWin
        ApplicationInfo.appWindow = keslWin
        KvButtonAppearance.disabledColor = "#4c737373"
        maximizeWindow()
        if (isStandalone)
            tryToShowMainPanel()
    }
}
