import QtQuick 2.15
import QtQuick.Window 2.15
import "Login.js" as Core

// The sign-in form's logic over its layout: the values, the port check, the tips, refilling from
// the stored sign-in and signing in by itself when that was chosen.
LoginUI {
    id: login
    objectName: "loginForm"

    // false until a stored hashed password is filled in; typing a password clears it again
    property bool passwordHashed: false
    // an attempt is under way or the form is locked: the button and Enter wait
    property bool busy: false
    readonly property bool portValid: Core.isValidPort(port)

    readonly property var _win: Window.window

    // a sign-in attempt leaves the form (the button, Enter, auto sign-in, a restart)
    signal attemptStarted()

    loginEnabled: ip !== "" && user !== "" && password !== "" && portValid

    function hideTips() {
        tipPort.hide()
        tipUser.hide()
        tipForm.hide()
    }

    // The button, Enter and Return: nothing while the button is disabled.
    function tryLogin() {
        if (!btnLogin.enabled || !visible || busy)
            return false
        hideTips()
        serverListPanel.visible = false
        attemptStarted()
        return Core.login(localStation, ip, port, user, password, adAccount, passwordHashed)
    }

    function validatePort() {
        // read the text itself: portValid may not have followed the change yet
        if (Core.isValidPort(port)) {
            tipPort.hide()
            return true
        }
        tipPort.text = Core.portRuleText()
        tipPort.show()
        return false
    }

    // Focus the first empty one of address, port, user name and password (the password when all
    // are filled).
    function focusFirstEmpty() {
        var boxes = [inptBoxIP, inptBoxPort, inptBoxUser, inptBoxPassword]
        for (var i = 0; i < boxes.length; ++i) {
            if (boxes[i].visible && boxes[i].text === "") {
                boxes[i].forceActiveFocus()
                return boxes[i]
            }
        }
        inptBoxPassword.forceActiveFocus()
        return inptBoxPassword
    }

    function focusUserName() { inptBoxUser.forceActiveFocus() }
    function focusAddress() {
        if (inptBoxIP.visible)
            inptBoxIP.forceActiveFocus()
        else
            inptBoxUser.forceActiveFocus()
    }

    function showUserTip(text) {
        tipUser.text = text
        tipUser.show()
    }
    function showFormTip(text) {
        tipForm.text = text
        tipForm.show()
    }

    // Sets the password field without taking it for typing.
    function setPassword(text, hashed) {
        core.filling = true
        password = text
        core.filling = false
        passwordHashed = !!hashed
    }
    function clearPassword() { setPassword("", false) }

    // Fills the form from the stored sign-in; signs in at once when auto sign-in was stored (unless
    // `noAutoSignIn`: the command line named where to sign in).
    function refill(noAutoSignIn) {
        var record = Core.readLoginInfo()
        if (Core.isEmptyRecord(record)) {
            focusAddress()
            return false
        }
        core.filling = true
        var local = !!record.localstation || !showIPPort
        localStation = local
        ip = local ? "127.0.0.1" : String(record.ip || "")
        port = String(record.port === undefined || record.port === null ? "" : record.port)
        user = String(record.username || "")
        adAccount = !!record.AD
        core.filling = false
        validatePort()
        focusFirstEmpty()
        if (record.autoLogin && noAutoSignIn) {
            autoLogion = true
            return false
        }
        if (record.autoLogin) {
            autoLogion = true
            setPassword(String(record.password || ""), !!record.passwordHashed)
            focusFirstEmpty()
            tryLogin()
            return true
        }
        autoLogion = false
        return false
    }

    // What the sign-in is stored as after a successful connection: the password and its flag only
    // with auto sign-in, and then never as typed (the host's hash of it).
    function saveAfterConnected() {
        var hasHost = typeof framework !== "undefined" && framework !== null
        var pass = autoLogion && hasHost ? Core.storedPassword(framework.password, framework.passwordHashed) : ""
        return Core.saveLoginInfo(localStation, adAccount, ip, port, user, autoLogion, pass, pass !== "")
    }

    // After the host restarted itself: the form's values with the password the host holds.
    function restart() {
        if (typeof framework === "undefined" || framework === null)
            return false
        attemptStarted()
        return Core.login(localStation, ip, port, user, framework.password, adAccount, framework.passwordHashed)
    }

    // The address, port and user given on the command line (the host holds them until a sign-in
    // changes them), over what the form holds: the user sees what the program was started with and
    // can correct it when that sign-in fails. Whether any was given.
    function takeCommandLine() {
        if (typeof framework === "undefined" || framework === null)
            return false
        var host = String(framework.host), port_ = Number(framework.port), name = String(framework.username)
        if (host === "" && !(port_ > 0) && name === "")
            return false
        core.filling = true
        if (host !== "") {
            localStation = false
            ip = host
        }
        if (port_ > 0)
            port = String(port_)
        if (name !== "")
            user = name
        core.filling = false
        validatePort()
        return true
    }

    // The address, port and user of the host's current link, where the form has none (a session
    // opened from the command line).
    function keepSession() {
        if (typeof framework === "undefined" || framework === null)
            return
        if (ip === "" && String(framework.host) !== "")
            ip = String(framework.host)
        if ((port === "" || port === "8888") && Number(framework.port) > 0)
            port = String(framework.port)
        if (user === "" && String(framework.username) !== "")
            user = String(framework.username)
    }

    function cleanAutoLoginAndPass() {
        Core.saveLoginInfo(localStation, adAccount, ip, port, user, false, "", false)
        autoLogion = false
        clearPassword()
    }

    QtObject {
        id: core
        property bool filling: false
    }

    onLoginRequested: tryLogin()
    onServerPicked: {
        var parts = String(entry).split(":")
        ip = parts[0]
        port = parts.length > 1 ? parts[1] : ""
    }
    onTipsShouldHide: hideTips()
    onIpChanged: if (!core.filling && localStation && ip !== "127.0.0.1") localStation = false
    onLocalStationChanged: if (localStation) ip = "127.0.0.1"
    onPortChanged: {
        hideTips()
        validatePort()
    }
    onPasswordChanged: if (!core.filling) passwordHashed = false

    Connections {
        target: login._win
        ignoreUnknownSignals: true
        function onWidthChanged() { login.hideTips() }
        function onHeightChanged() { login.hideTips() }
    }

    Keys.onReturnPressed: tryLogin()
    Keys.onEnterPressed: tryLogin()
    Keys.onSpacePressed: {
        hideTips()
        event.accepted = false
    }
}
