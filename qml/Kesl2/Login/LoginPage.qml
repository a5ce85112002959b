import QtQuick 2.15
import QtQuick.Window 2.15
import "../Common"
import "../Common/WindowController"
import "../Common/WindowDragControl"
import "../js/Logger.js" as Logger
import "Login.js" as Core

// The sign-in page: the title bar, the form, the lock after too many wrong passwords, the busy
// overlay, the answers of the host's link and the wait for the plug-ins the main panel needs.
Rectangle {
    id: page
    objectName: "loginPage"
    anchors.fill: parent
    color: "#181a1c"

    // true once every plug-in the main panel needs has fetched its data after sign-in
    property bool pluginReady: core.flag("UserManagementPlugin", "retrieved")
                               && core.flag("ViewManagerPlugin", "viewRetrieved")
                               && core.flag("EMapPlugin", "mapRetrieved")
                               && core.flag("TopologyMgtPlugin", "topologyRetrieved")
                               && core.flag("TopologyMgtPlugin", "logicalTreeRetrieved")
                               && core.flag("TopologyMgtPlugin", "locationRetrieved")

    // what the last answers of the link were (-1: none)
    property int msgrAuthFailCode: -1
    property int msgrSocketErrCode: -1
    // wrong passwords in a row; the form locks at maxTries
    property int tries: 0
    readonly property int maxTries: 10
    readonly property bool maxTriesExceeded: tries >= maxTries
    // signed in, waiting for the plug-ins' data
    property bool connectingPlugin: false

    // how long the plug-ins may take to report, how long the lock lasts and its tick (tests lower them)
    property int pluginWaitInterval: 60000
    property int lockSeconds: 30
    property int lockTickInterval: 1000

    readonly property alias form: loginForm
    readonly property alias busyOverlay: blockLoading
    readonly property alias locker: lockerLoader
    readonly property alias pluginTimer: pluginWait

    signal logon()
    signal logout()

    function restart() { return loginForm.restart() }
    function cleanAutoLoginAndPass() { loginForm.cleanAutoLoginAndPass() }
    function close() {
        visible = false
        blockLoading.hide()
        connectingPlugin = false
        pluginWait.stop()
        core.sessionUp = true
    }
    // The client itself is about to end the link of a session (signing out): its end is no loss.
    function linkEnding() { core.sessionUp = false }

    // The link of a running session went down without the client asking: back to the form with
    // the address, port and user of that session and the lost-link tip (a failed first connection
    // keeps its own tip).
    function linkLost() {
        core.sessionUp = false
        loginForm.keepSession()
        loginForm.clearPassword()
        core.failureShown = true
        // the page shows again first: a box of a hidden page cannot take the keys
        resetPage()
        loginForm.focusFirstEmpty()
        loginForm.showFormTip(qsTr("Connection to the server was lost"))
    }

    // Shows what went wrong, then puts the page back to its idle form.
    function checkDisconnResult() {
        if (msgrAuthFailCode !== -1) {
            if (Core.authFailed(msgrAuthFailCode)) {
                tries = tries + 1
                if (maxTriesExceeded)
                    startLock()
            }
            loginForm.clearPassword()
            loginForm.focusUserName()
            var msg = Core.getAuthFailedMsg(msgrAuthFailCode)
            if (msg !== "")
                loginForm.showUserTip(msg)
            core.failureShown = true
        } else if (Core.networkFailed(msgrSocketErrCode)) {
            loginForm.focusAddress()
            loginForm.showFormTip(Core.getConnectFailedMsg(msgrSocketErrCode))
            core.failureShown = true
        } else if (connectingPlugin && !pluginReady) {
            core.logMissingPlugins()
            loginForm.showFormTip(qsTr("Server not responding"))
            core.failureShown = true
        } else {
            loginForm.clearPassword()
            loginForm.focusUserName()
        }
        resetPage()
    }

    function resetPage() {
        msgrAuthFailCode = -1
        msgrSocketErrCode = -1
        blockLoading.hide()
        visible = true
        connectingPlugin = false
        pluginWait.stop()
    }

    function startLock() {
        lockerLoader.active = true
    }

    QtObject {
        id: core
        readonly property bool inHost: typeof uifEnv !== "undefined" && typeof framework !== "undefined"
                                       && framework !== null
        // a failure has been shown for the current attempt: the disconnection that follows it
        // must not replace it
        property bool failureShown: false
        // the main panel is shown for a link that is up
        property bool sessionUp: false

        function flag(pluginName, property) {
            if (typeof uifEnv === "undefined")
                return false
            var p = page.pluginObject(pluginName)
            return p !== null && !!p[property]
        }
        function logMissingPlugins() {
            var missing = [
                ["UserManagementPlugin", "retrieved", "Can not retrieve user information from UserManagementPlugin"],
                ["ViewManagerPlugin", "viewRetrieved", "Can not retrieve view information from UserManagementPlugin"],
                ["EMapPlugin", "mapRetrieved", "Can not retrieve emap information from UserManagementPlugin"],
                ["TopologyMgtPlugin", "topologyRetrieved", "Can not retrieve topology information from TopologyMgtPlugin"],
                ["TopologyMgtPlugin", "logicalTreeRetrieved", "Can not retrieve logicalTree information from TopologyMgtPlugin"],
                ["TopologyMgtPlugin", "locationRetrieved", "Can not retrieve location from TopologyMgtPlugin"]
            ]
            for (var i = 0; i < missing.length; ++i) {
                if (!flag(missing[i][0], missing[i][1]))
                    Logger.error(missing[i][2])
            }
        }
    }

    // The outside plug-in object of that name, or null (read by name so that a missing one is no
    // error).
    function pluginObject(name) {
        switch (name) {
        case "UserManagementPlugin":
            return typeof UserManagementPlugin !== "undefined" ? UserManagementPlugin : null
        case "ViewManagerPlugin":
            return typeof ViewManagerPlugin !== "undefined" ? ViewManagerPlugin : null
        case "EMapPlugin":
            return typeof EMapPlugin !== "undefined" ? EMapPlugin : null
        case "TopologyMgtPlugin":
            return typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
        }
        return null
    }

    Connections {
        target: core.inHost ? framework : null
        ignoreUnknownSignals: true
        function onMessengerConnecting() {
            core.failureShown = false
            blockLoading.show(true)
        }
        function onMessengerConnected(status) {
            Logger.info("UIF - onMessengerConnected:" + status)
            core.failureShown = false
            blockLoading.show(false)
            page.tries = 0
            page.connectingPlugin = true
            pluginWait.restart()
            page.logon()
            loginForm.saveAfterConnected()
        }
        function onMessengerAuthenticationFailed(reason) {
            Logger.info("UIF - onMessengerAuthenticationFailed:" + reason)
            page.msgrAuthFailCode = reason
            framework.stopMessenger()
        }
        function onMessengerError(error) {
            Logger.info("UIF - onMessengerError:" + error)
            if (core.sessionUp) {
                page.linkLost()
                return
            }
            page.msgrSocketErrCode = error
            page.checkDisconnResult()
        }
        function onMessengerDisconnected() {
            Logger.info("UIF - onMessengerDisconnected")
            if (core.sessionUp) {
                page.linkLost()
                core.failureShown = false
                page.logout()
                return
            }
            // A socket error is followed by the end of the link: the error's tip stays.
            if (core.failureShown && page.msgrAuthFailCode === -1 && page.msgrSocketErrCode === -1
                    && !page.connectingPlugin)
                page.resetPage()
            else
                page.checkDisconnResult()
            core.failureShown = false
            page.logout()
        }
    }

    // The plug-ins did not all report in time: end the link; its end shows why.
    Timer {
        id: pluginWait
        objectName: "pluginWaitTimer"
        interval: page.pluginWaitInterval
        repeat: false
        onTriggered: {
            if (core.inHost)
                framework.stopMessenger()
        }
    }

    Keys.onPressed: {
        if (event.key === Qt.Key_F1 && event.modifiers === Qt.NoModifier) {
            OpenHelpDocument.open()
            event.accepted = true
        }
    }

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

    Login {
        id: loginForm
        anchors.fill: parent
        anchors.topMargin: 40
        focus: true
        enabled: !page.maxTriesExceeded
        busy: blockLoading.visible || page.maxTriesExceeded
        onAttemptStarted: core.failureShown = false
    }

    BlockLoading {
        id: blockLoading
        anchors.fill: parent
        anchors.topMargin: 40
        z: 10
        onCancel: if (core.inHost) framework.stopMessenger()
    }

    Loader {
        id: lockerLoader
        objectName: "maxTryLockerLoader"
        anchors.fill: parent
        anchors.topMargin: 40
        z: 20
        active: false
        focus: active
        sourceComponent: MaxTryLocker {
            seconds: page.lockSeconds
            tickInterval: page.lockTickInterval
            onFinished: {
                page.tries = 0
                lockerLoader.active = false
                loginForm.focusFirstEmpty()
            }
        }
    }

    Component.onCompleted: {
        if (!core.inHost)
            return
        if (framework.loginByKeyscan) {
            framework.startMessenger()
            return
        }
        // A session given on the command line: its password may be the hash (--passwordHashed), and
        // only the full call tells the link so (the short one always says "not hashed"). The form
        // shows what was given, so that a failed attempt leaves it there to correct.
        if (framework.host !== "" && framework.port !== 0 && framework.username !== "" && framework.password !== "") {
            loginForm.takeCommandLine()
            framework.startMessenger(framework.host, framework.port, framework.username, framework.password,
                                     framework.authType, framework.passwordHashed)
            return
        }
        // Part of a sign-in given there: the stored one fills the rest, without signing in by itself
        // somewhere else than the command line says.
        if (loginForm.takeCommandLine()) {
            loginForm.refill(true)
            loginForm.takeCommandLine()
            loginForm.focusFirstEmpty()
            return
        }
        loginForm.refill()
    }
}
