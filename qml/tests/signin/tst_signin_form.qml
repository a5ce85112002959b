import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/FramelessWindow"
import "qrc:/Kesl2/Login"
import "qrc:/Kesl2/Login/Login.js" as Core

// The sign-in page against the fake host: opening, the fields and their checks, the answers of the
// link, the lock, the stored sign-in and auto sign-in, the plug-in wait.
TestCase {
    id: tc
    name: "SigninForm"
    when: windowShown

    property var win: null
    property var page: null
    property var settings: null

    readonly property string secretHash: "2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b"

    Component {
        id: frame
        FramelessWindow {
            x: 40; y: 40; width: 1200; height: 900
            visible: true
            property alias page: loginPage
            LoginPage {
                id: loginPage
                pluginWaitInterval: 1000
                lockSeconds: 3
                lockTickInterval: 60
            }
        }
    }

    function resetHost() {
        framework.answers = []
        framework.messengerResult = true
        framework.set("host", "")
        framework.set("port", 0)
        framework.set("username", "")
        framework.set("password", "")
        framework.set("passwordHashed", false)
        framework.set("authType", "basic")
        framework.set("loginByKeyscan", false)
        framework.clearRecords()
        benchControl.clearConsole()
        benchControl.clearOpenedUrls()
    }
    function init() {
        resetHost()
        benchControl.usePreferences("")
        settings = benchControl.resetFake("ClientSettingsPlugin")
        benchControl.resetFake("UserManagementPlugin")
        benchControl.resetFake("ViewManagerPlugin")
        benchControl.resetFake("EMapPlugin")
        benchControl.resetFake("TopologyMgtPlugin")
    }
    function cleanup() {
        if (win)
            win.destroy()
        win = null
        page = null
        resetHost()
        benchControl.usePreferences("")
    }

    // Stores `record` (plug-in property: value) and opens the page.
    function make(record) {
        for (var k in record)
            settings[k] = record[k]
        win = frame.createObject(null)
        page = win.page
        benchControl.waitForFrame(win.contentItem)
        return page
    }
    function el(name) {
        var o = findChild(page, name)
        verify(o !== null, name)
        return o
    }
    function starts() {
        return framework.calls.filter(function (c) { return c.name === "startMessenger" })
    }
    function stops() {
        return framework.calls.filter(function (c) { return c.name === "stopMessenger" })
    }
    function lastStart() {
        var s = starts()
        verify(s.length > 0, "startMessenger was called")
        return s[s.length - 1].args
    }
    function path(name) { return Qt.resolvedUrl(name).toString().replace(/^file:\/\//, "") }

    // Types into a field as a user does: click, select what is there, type.
    function typeInto(name, text) {
        var box = el(name)
        mouseClick(box, 20, box.height / 2)
        tryVerify(function () { return box.textInputActiveFocus })
        // the box selects all a moment after the focus; on a loaded machine that moment can come
        // late, so wait for it rather than for its nominal delay
        var timer = findChild(box, "selectAllTimer")
        verify(timer)
        tryVerify(function () { return !timer.running })
        keyClick(Qt.Key_A, Qt.ControlModifier)
        if (text === "")
            keyClick(Qt.Key_Delete)
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
        compare(box.text, text)
    }
    function fill(ip, port, user, password) {
        var f = page.form
        f.ip = ip
        f.port = port
        f.user = user
        f.password = password
    }
    function signInWithEnter() {
        el("inptBoxPassword").forceActiveFocus()
        keyClick(Qt.Key_Return)
    }
    function focused(name) {
        var o = el(name)
        return o.textInputActiveFocus !== undefined ? o.textInputActiveFocus : o.activeFocus
    }
    function idle() {
        compare(page.msgrAuthFailCode, -1)
        compare(page.msgrSocketErrCode, -1)
        verify(!page.busyOverlay.visible, "overlay off")
        verify(!page.pluginTimer.running, "plug-in timer stopped")
        verify(!page.connectingPlugin)
        verify(page.visible)
    }
    function errorLogs() {
        return framework.logs.filter(function (l) { return l.level === 2 }).map(function (l) { return l.text })
    }
    function logTexts() {
        return framework.logs.map(function (l) { return l.text })
    }

    // ---- the host's hash of a password, as the stored record keeps it -----------------------------
    function test_password_hash_data() {
        return [
            { tag: "empty", text: "", hash: "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
            { tag: "abc", text: "abc", hash: "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
            { tag: "non-ASCII", text: "p\u00e4ssw\u00f6rd\u2713", hash: "6bf84b51aa5b2b82c0480553e5e3ff39325d5cdb8a357da6b1496e428245b073" },
            { tag: "64 characters (two blocks)", text: "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
              hash: "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb" },
        ]
    }
    function test_password_hash(row) {
        compare(Core.sha256Hex(row.text), row.hash)
    }

    // ---- opening the page ---------------------------------------------------------------------------
    function test_opening_data() {
        return [
            { tag: "keyscan launch", host: { loginByKeyscan: true }, record: { lastLoginIP: "10.0.0.1" },
              start: ["", 0, "", "", "", false] },
            { tag: "all given on the command line", host: { host: "10.0.0.5", port: 9000, username: "op", password: "pw" },
              record: {}, start: ["10.0.0.5", 9000, "op", "pw", "basic", false] },
            { tag: "a hashed password on the command line",
              host: { host: "10.0.0.5", port: 9000, username: "op", password: secretHash, passwordHashed: true },
              record: {}, start: ["10.0.0.5", 9000, "op", secretHash, "basic", true] },
            { tag: "command line without a password", host: { host: "10.0.0.5", port: 9000, username: "op" },
              record: {}, focus: "inptBoxPassword", ip: "10.0.0.5", port: "9000", user: "op" },
            { tag: "command line address over a stored auto sign-in: no sign-in elsewhere",
              host: { host: "10.0.0.5" },
              record: { lastLoginIP: "10.0.0.3", lastLoginPort: "8443", lastLoginUser: "op", lastLoginAutoChecked: true,
                        lastLoginPass: secretHash, lastLoginPasswordHashed: true },
              focus: "inptBoxPassword", ip: "10.0.0.5", port: "8443", user: "op", auto: true },
            { tag: "empty record", host: {}, record: {}, focus: "inptBoxIP" },
            { tag: "stored address and port", host: {}, record: { lastLoginIP: "10.0.0.2", lastLoginPort: "8443" },
              focus: "inptBoxUser", ip: "10.0.0.2", port: "8443" },
            { tag: "stored without a port", host: {}, record: { lastLoginIP: "10.0.0.2", lastLoginPort: "", lastLoginUser: "op" },
              focus: "inptBoxPort", ip: "10.0.0.2", port: "" },
            { tag: "stored without auto sign-in", host: {},
              record: { lastLoginIP: "10.0.0.2", lastLoginPort: "8443", lastLoginUser: "op", lastLoginADChecked: true,
                        lastLoginPass: "", lastLoginAutoChecked: false },
              focus: "inptBoxPassword", ip: "10.0.0.2", port: "8443", user: "op", ad: true },
            { tag: "local station", host: {},
              record: { lastLoginIP: "10.0.0.2", lastLoginPort: "8443", lastLoginUser: "op", lastLoginLocalChecked: true },
              focus: "inptBoxPassword", ip: "127.0.0.1", local: true },
            { tag: "auto sign-in", host: {},
              record: { lastLoginIP: "10.0.0.3", lastLoginPort: "8443", lastLoginUser: "op", lastLoginAutoChecked: true,
                        lastLoginPass: secretHash, lastLoginPasswordHashed: true },
              start: ["10.0.0.3", 8443, "op", secretHash, "basic", true], auto: true },
            { tag: "hidden address: the stored record is taken as local", host: {}, prefs: "login_hidden_fields.json",
              record: { lastLoginIP: "10.9.9.9", lastLoginPort: "8443", lastLoginUser: "op", lastLoginAutoChecked: true,
                        lastLoginPass: secretHash, lastLoginPasswordHashed: true },
              start: ["127.0.0.1", 8443, "op", secretHash, "basic", true], auto: true, local: true },
        ]
    }
    function test_opening(row) {
        if (row.prefs)
            verify(benchControl.usePreferences(path(row.prefs)))
        for (var k in row.host)
            framework.set(k, row.host[k])
        make(row.record)
        if (row.start) {
            compare(starts().length, 1)
            compare(lastStart(), row.start)
        } else {
            compare(starts().length, 0)
        }
        if (row.focus)
            tryVerify(function () { return focused(row.focus) }, 2000, row.focus + " has the focus")
        var f = page.form
        if (row.ip !== undefined) compare(f.ip, row.ip)
        if (row.port !== undefined) compare(f.port, row.port)
        if (row.user !== undefined) compare(f.user, row.user)
        if (row.ad !== undefined) compare(f.adAccount, row.ad)
        compare(f.localStation, !!row.local)
        compare(f.autoLogion, !!row.auto)
        compare(el("chkAutoLogin").checked, !!row.auto)
    }

    function test_visibility_follows_preferences() {
        verify(benchControl.usePreferences(path("login_hidden_fields.json")))
        make({})
        verify(!el("inptBoxIP").visible)
        verify(!el("inptBoxPort").visible)
        verify(!el("chkLocal").visible)
        verify(!el("chkADAccount").visible)
        verify(el("inptBoxUser").visible)
        tryVerify(function () { return focused("inptBoxUser") })
    }

    // ---- fields and their checks ------------------------------------------------------------------
    function test_initial_port() {
        make({})
        compare(el("inptBoxPort").text, "8888")
        compare(el("inptBoxPort").inputBoxTxtInfo.maximumLength, 5)
        compare(el("inptBoxIP").inputBoxTxtInfo.maximumLength, 128)
        compare(el("inptBoxUser").inputBoxTxtInfo.maximumLength, 64)
        compare(el("inptBoxPassword").inputBoxTxtInfo.maximumLength, 64)
        compare(el("inptBoxPassword").inputBoxTxtInfo.echoMode, TextInput.Password)
    }

    function test_button_enabled_data() {
        return [
            { tag: "all filled", ip: "10.0.0.1", port: "8888", user: "op", pass: "pw", enabled: true, tip: false },
            { tag: "no address", ip: "", port: "8888", user: "op", pass: "pw", enabled: false, tip: false },
            { tag: "no user", ip: "10.0.0.1", port: "8888", user: "", pass: "pw", enabled: false, tip: false },
            { tag: "no password", ip: "10.0.0.1", port: "8888", user: "op", pass: "", enabled: false, tip: false },
            { tag: "empty port", ip: "10.0.0.1", port: "", user: "op", pass: "pw", enabled: true, tip: false },
            { tag: "port 0", ip: "10.0.0.1", port: "0", user: "op", pass: "pw", enabled: false, tip: true },
            { tag: "port 70000", ip: "10.0.0.1", port: "70000", user: "op", pass: "pw", enabled: false, tip: true },
            { tag: "port 65535", ip: "10.0.0.1", port: "65535", user: "op", pass: "pw", enabled: true, tip: false },
            { tag: "port 1", ip: "10.0.0.1", port: "1", user: "op", pass: "pw", enabled: true, tip: false },
        ]
    }
    function test_button_enabled(row) {
        make({})
        fill(row.ip, "8888", row.user, row.pass)
        typeInto("inptBoxPort", row.port)
        compare(el("btnLogin").enabled, row.enabled)
        compare(el("tipPort").visible, row.tip)
        if (row.tip)
            compare(el("tipPort").text, "Only numbers are allowed: 1-65535")
        // Enter does what the button does: nothing while it is disabled
        keyClick(Qt.Key_Return)
        compare(starts().length, row.enabled ? 1 : 0)
    }

    function test_port_rejects_letters() {
        make({})
        typeInto("inptBoxPort", "")
        keyClick("a")
        keyClick("1")
        keyClick("2")
        compare(el("inptBoxPort").text, "12")
        keyClick("3"); keyClick("4"); keyClick("5"); keyClick("6")
        compare(el("inptBoxPort").text, "12345")
    }

    function test_port_sent_data() {
        return [
            { tag: "empty: the default port", port: "", sent: 4433 },
            { tag: "typed", port: "8443", sent: 8443 },
        ]
    }
    function test_port_sent(row) {
        make({})
        fill("10.0.0.1", row.port, "op", "pw")
        signInWithEnter()
        compare(lastStart()[1], row.sent)
    }

    function test_user_sent_data() {
        return [
            { tag: "name@domain unticked", user: "name@dom", ad: false, sent: "dom\\name", auth: "basic" },
            { tag: "name@domain ticked", user: "name@dom", ad: true, sent: "dom\\name", auth: "ad" },
            { tag: "two at signs", user: "a@b@c", ad: false, sent: "a@b@c", auth: "basic" },
            { tag: "plain name ticked", user: "plain", ad: true, sent: "plain", auth: "ad" },
            { tag: "plain name", user: "plain", ad: false, sent: "plain", auth: "basic" },
        ]
    }
    function test_user_sent(row) {
        make({})
        fill("10.0.0.1", "8888", "", "pw")
        typeInto("inptBoxUser", row.user)
        if (row.ad)
            mouseClick(el("chkADAccount"), 5, el("chkADAccount").height / 2)
        compare(el("chkADAccount").checked, row.ad)
        mouseClick(el("btnLogin"))
        compare(lastStart(), ["10.0.0.1", 8888, row.sent, "pw", row.auth, false])
    }

    function test_local_station() {
        make({})
        fill("10.0.0.1", "8888", "op", "pw")
        var chk = el("chkLocal")
        mouseClick(chk, 5, chk.height / 2)
        verify(chk.checked)
        compare(el("inptBoxIP").text, "127.0.0.1")
        mouseClick(el("btnLogin"))
        compare(lastStart()[0], "127.0.0.1")
        typeInto("inptBoxIP", "10.2.3.4")
        verify(!chk.checked)
        mouseClick(el("btnLogin"))
        compare(lastStart()[0], "10.2.3.4")
    }

    function test_server_list() {
        make({})
        var button = el("btnServerList")
        verify(!button.visible)
        settings.serverList = ["10.1.1.1:8443", "srv.example:9000"]
        verify(button.visible)
        // an icon-only button: resting on it names it, after the usual delay
        mouseMove(button, button.width / 2, button.height / 2)
        var tip = findChild(button, "tipServerList")
        verify(!tip.visible)
        tryVerify(function () { return tip.visible }, 1500, "server-list tip shows")
        compare(tip.text, "Saved servers")
        mouseClick(button)
        tryVerify(function () { return !tip.visible }, 1000, "tip hides while the list is open")
        var panel = el("serverListPanel")
        verify(panel.visible)
        benchControl.waitForFrame(panel)
        var list = findChild(panel, "serverList")
        list.forceLayout()
        mouseClick(panel, 30, 15)
        verify(!panel.visible)
        compare(page.form.ip, "10.1.1.1")
        compare(page.form.port, "8443")
    }

    // ---- outcomes -----------------------------------------------------------------------------------
    function test_connecting_overlay_cancel() {
        framework.answers = ["messengerConnecting"]
        make({})
        fill("10.0.0.1", "8888", "op", "pw")
        mouseClick(el("btnLogin"))
        tryVerify(function () { return page.busyOverlay.visible })
        var cancel = el("btnCancelLogin")
        verify(cancel.visible)
        compare(cancel.text, "Cancel")
        // a second Enter while connecting starts nothing more
        signInWithEnter()
        compare(starts().length, 1)
        benchControl.waitForFrame(page)
        mouseClick(cancel)
        compare(stops().length, 1)
    }

    SignalSpy { id: logonSpy; signalName: "logon" }
    SignalSpy { id: logoutSpy; signalName: "logout" }

    function test_connected_saves_data() {
        return [
            { tag: "without auto sign-in", auto: false, pass: "", hashed: false },
            { tag: "with auto sign-in: the hash only", auto: true, pass: secretHash, hashed: true },
        ]
    }
    function test_connected_saves(row) {
        framework.answers = ["messengerConnecting", ["messengerConnected", 3]]
        make({})
        logonSpy.target = page
        logonSpy.clear()
        page.tries = 4
        var savedAtLogon = null
        page.logon.connect(function () { savedAtLogon = settings.lastLoginUser })
        fill("10.0.0.7", "8443", "name@dom", "secret")
        if (row.auto)
            mouseClick(el("chkAutoLogin"), 5, el("chkAutoLogin").height / 2)
        mouseClick(el("btnLogin"))
        tryCompare(logonSpy, "count", 1)
        compare(savedAtLogon, "", "the record is saved after logon")
        compare(page.tries, 0)
        verify(page.connectingPlugin)
        verify(page.pluginTimer.running)
        verify(page.busyOverlay.visible)
        verify(!el("btnCancelLogin").visible)
        compare(settings.lastLoginIP, "10.0.0.7")
        compare(settings.lastLoginPort, "8443")
        compare(settings.lastLoginUser, "name@dom")
        compare(settings.lastLoginADChecked, false)
        compare(settings.lastLoginLocalChecked, false)
        compare(settings.lastLoginAutoChecked, row.auto)
        compare(settings.lastLoginPass, row.pass)
        compare(settings.lastLoginPasswordHashed, row.hashed)
        verify(logTexts().indexOf("UIF - onMessengerConnected:3") >= 0)
    }

    function test_readiness_opens_the_main_panel() {
        framework.answers = ["messengerConnecting", ["messengerConnected", 0]]
        var c = Qt.createComponent("qrc:///Kesl2/main.qml")
        compare(c.status, Component.Ready, c.errorString())
        win = c.createObject(null)
        page = findChild(win.contentItem, "login")
        fill("10.0.0.1", "8888", "op", "pw")
        page.form.tryLogin()
        tryVerify(function () { return page.connectingPlugin })
        verify(page.visible)
        UserManagementPlugin.retrieved = true
        ViewManagerPlugin.viewRetrieved = true
        EMapPlugin.mapRetrieved = true
        TopologyMgtPlugin.topologyRetrieved = true
        TopologyMgtPlugin.logicalTreeRetrieved = true
        verify(page.visible)
        TopologyMgtPlugin.locationRetrieved = true
        tryCompare(page, "visible", false)
        verify(!page.connectingPlugin)
        verify(!page.pluginTimer.running)
        verify(!page.busyOverlay.visible)
        var loader = findChild(win.contentItem, "loaderMainKESL")
        compare(loader.item.logout, false)
        compare(stops().length, 0)
    }

    // Signed in through the main window, all plug-ins ready: the main panel shows.
    function signInToPanel() {
        framework.answers = ["messengerConnecting", ["messengerConnected", 0]]
        var c = Qt.createComponent("qrc:///Kesl2/main.qml")
        compare(c.status, Component.Ready, c.errorString())
        win = c.createObject(null)
        page = findChild(win.contentItem, "login")
        fill("10.0.0.1", "8443", "op", "pw")
        page.form.tryLogin()
        tryVerify(function () { return page.connectingPlugin })
        UserManagementPlugin.retrieved = true
        ViewManagerPlugin.viewRetrieved = true
        EMapPlugin.mapRetrieved = true
        TopologyMgtPlugin.topologyRetrieved = true
        TopologyMgtPlugin.logicalTreeRetrieved = true
        TopologyMgtPlugin.locationRetrieved = true
        tryCompare(page, "visible", false)
        return findChild(win.contentItem, "loaderMainKESL").item
    }

    // The server goes away in the middle of a session (with a socket error or without): the form is
    // back with the session's address, port and user and the lost-link tip, not the tip of a first
    // connection that failed.
    function test_link_lost_mid_session_data() {
        return [{ tag: "socket error, then the end", signals: [["messengerError", 1], ["messengerDisconnected"]] },
                { tag: "the end alone", signals: [["messengerDisconnected"]] }]
    }
    function test_link_lost_mid_session(row) {
        var panel = signInToPanel()
        for (var i = 0; i < row.signals.length; ++i)
            framework[row.signals[i][0]].apply(framework, row.signals[i].slice(1))
        tryCompare(page, "visible", true)
        tryVerify(function () { return el("tipForm").visible })
        compare(el("tipForm").text, "Connection to the server was lost")
        compare([page.form.ip, page.form.port, page.form.user, page.form.password], ["10.0.0.1", "8443", "op", ""])
        verify(!el("tipUser").visible)
        tryCompare(panel, "logout", true)
        // a later failed first connection has its own tip again
        framework.messengerError(1)
        compare(el("tipForm").text, "Failed to connect to server")
    }

    // Signing out by hand ends the link from this side: no lost-link tip.
    function test_sign_out_is_no_lost_link() {
        var panel = signInToPanel()
        panel.autoLogout(true)
        tryVerify(function () { return stops().length === 1 }, 5000, "the panel ends the link")
        framework.messengerDisconnected()
        tryCompare(page, "visible", true)
        verify(!el("tipForm").visible)
    }

    function test_plugins_never_report() {
        framework.answers = ["messengerConnecting", ["messengerConnected", 0]]
        make({})
        page.pluginWaitInterval = 200
        UserManagementPlugin.retrieved = true
        TopologyMgtPlugin.topologyRetrieved = true
        fill("10.0.0.1", "8888", "op", "pw")
        mouseClick(el("btnLogin"))
        tryVerify(function () { return stops().length === 1 }, 3000, "the link is stopped")
        tryVerify(function () { return el("tipForm").visible })
        compare(el("tipForm").text, "Server not responding")
        compare(errorLogs(), [
            "Can not retrieve view information from UserManagementPlugin",
            "Can not retrieve emap information from UserManagementPlugin",
            "Can not retrieve logicalTree information from TopologyMgtPlugin",
            "Can not retrieve location from TopologyMgtPlugin"
        ])
        idle()
    }

    // ---- failures ---------------------------------------------------------------------------------
    function test_failure_reasons_data() {
        return [
            { tag: "wrong user or password", reason: 0, tip: "Failed to verify user name and password", counted: true },
            { tag: "timeout", reason: 2, tip: "Failed to connect to server", counted: false },
            { tag: "others", reason: 5, tip: "Failed to authorize", counted: false },
            { tag: "unknown code", reason: 7, tip: "", counted: false },
        ]
    }
    function test_failure_reasons(row) {
        framework.answers = ["messengerConnecting", ["messengerAuthenticationFailed", row.reason], "messengerDisconnected"]
        make({})
        logoutSpy.target = page
        logoutSpy.clear()
        fill("10.0.0.1", "8888", "op", "pw")
        signInWithEnter()
        tryCompare(logoutSpy, "count", 1)
        compare(stops().length, 1, "a refusal ends the link")
        compare(el("inptBoxPassword").text, "")
        verify(focused("inptBoxUser"))
        compare(el("tipUser").visible, row.tip !== "")
        if (row.tip !== "")
            compare(el("tipUser").text, row.tip)
        compare(page.tries, row.counted ? 1 : 0)
        verify(logTexts().indexOf("UIF - onMessengerAuthenticationFailed:" + row.reason) >= 0)
        verify(logTexts().indexOf("UIF - onMessengerDisconnected") >= 0)
        idle()
    }

    function test_ten_wrong_passwords_lock() {
        framework.answers = ["messengerConnecting", ["messengerAuthenticationFailed", 0], "messengerDisconnected"]
        make({})
        logoutSpy.target = page
        logoutSpy.clear()
        fill("10.0.0.1", "8888", "op", "")
        page.lockTickInterval = 150
        var locker = page.locker
        for (var i = 1; i <= 10; ++i) {
            el("inptBoxPassword").text = "wrong" + i
            keyClick(Qt.Key_Return)
            tryCompare(logoutSpy, "count", i)
            compare(page.tries, i)
            compare(locker.active, i === 10)
        }
        verify(page.maxTriesExceeded)
        var face = locker.item
        compare(findChild(face, "lockMessage").text, "Too many failed logins. Wait and try again later")
        // counting down from 3, one tick a 150 ms
        verify(["3", "2"].indexOf(findChild(face, "lockCountdown").text) >= 0)
        tryCompare(findChild(face, "lockCountdown"), "text", "1")
        // the form takes nothing while locked
        el("inptBoxPassword").text = "again"
        page.form.tryLogin()
        compare(starts().length, 10)
        tryCompare(locker, "active", false, 2000)
        compare(page.tries, 0)
        verify(page.form.enabled)
        page.form.tryLogin()
        tryCompare(logoutSpy, "count", 11)
        compare(page.tries, 1, "the count starts again")
    }

    function test_socket_error() {
        make({})
        fill("10.0.0.1", "8888", "op", "pw")
        el("inptBoxUser").forceActiveFocus()
        framework.messengerError(0)
        verify(focused("inptBoxIP"))
        verify(el("tipForm").visible)
        compare(el("tipForm").text, "Failed to connect to server")
        compare(el("inptBoxPassword").text, "pw")
        verify(logTexts().indexOf("UIF - onMessengerError:0") >= 0)
        idle()
    }

    function test_socket_error_tip_survives_the_end_of_the_link() {
        // the real link reports a refused connection as an error followed by its end
        framework.answers = ["messengerConnecting", ["messengerError", 1], "messengerDisconnected"]
        make({})
        logoutSpy.target = page
        logoutSpy.clear()
        fill("10.0.0.1", "8888", "op", "pw")
        signInWithEnter()
        tryCompare(logoutSpy, "count", 1)
        verify(el("tipForm").visible)
        compare(el("tipForm").text, "Failed to connect to server")
        verify(focused("inptBoxIP"))
        idle()
    }

    function test_disconnection_without_cause() {
        make({})
        fill("10.0.0.1", "8888", "op", "pw")
        framework.messengerDisconnected()
        compare(el("inptBoxPassword").text, "")
        verify(focused("inptBoxUser"))
        verify(!el("tipUser").visible)
        verify(!el("tipForm").visible)
        idle()
    }

    // ---- the stored sign-in -----------------------------------------------------------------------
    function test_nothing_stored_before_connected() {
        framework.answers = ["messengerConnecting", ["messengerAuthenticationFailed", 0], "messengerDisconnected"]
        make({})
        logoutSpy.target = page
        logoutSpy.clear()
        fill("10.0.0.1", "8888", "op", "pw")
        mouseClick(el("chkAutoLogin"), 5, el("chkAutoLogin").height / 2)
        signInWithEnter()
        tryCompare(logoutSpy, "count", 1)
        compare(settings.lastLoginIP, "")
        compare(settings.lastLoginUser, "")
        compare(settings.lastLoginAutoChecked, false)
        compare(settings.lastLoginPass, "")
    }

    function test_restart_uses_the_hosts_password() {
        make({})
        fill("10.0.0.1", "8443", "name@dom", "typed")
        page.form.adAccount = true
        framework.set("password", secretHash)
        framework.set("passwordHashed", true)
        framework.clearRecords()
        page.restart()
        compare(lastStart(), ["10.0.0.1", 8443, "dom\\name", secretHash, "ad", true])
    }

    function test_clean_auto_login_and_password() {
        framework.messengerResult = false
        make({ lastLoginIP: "10.0.0.3", lastLoginPort: "8443", lastLoginUser: "op", lastLoginAutoChecked: true,
               lastLoginPass: secretHash, lastLoginPasswordHashed: true })
        verify(page.form.passwordHashed)
        page.cleanAutoLoginAndPass()
        compare(settings.lastLoginAutoChecked, false)
        compare(settings.lastLoginPass, "")
        compare(settings.lastLoginPasswordHashed, false)
        compare(settings.lastLoginIP, "10.0.0.3")
        compare(settings.lastLoginUser, "op")
        verify(!el("chkAutoLogin").checked)
        compare(el("inptBoxPassword").text, "")
        verify(!page.form.passwordHashed)
    }

    function test_typed_password_is_not_taken_for_the_stored_hash() {
        framework.answers = ["messengerConnecting", ["messengerAuthenticationFailed", 0], "messengerDisconnected"]
        make({ lastLoginIP: "10.0.0.3", lastLoginPort: "8443", lastLoginUser: "op", lastLoginAutoChecked: true,
               lastLoginPass: secretHash, lastLoginPasswordHashed: true })
        compare(lastStart()[5], true)
        tryVerify(function () { return focused("inptBoxUser") })
        typeInto("inptBoxPassword", "secret")
        keyClick(Qt.Key_Return)
        compare(lastStart(), ["10.0.0.3", 8443, "op", "secret", "basic", false])
    }

    function test_without_client_settings_nothing_is_read_or_stored() {
        benchControl.removeContextProperty("ClientSettingsPlugin")
        framework.answers = ["messengerConnecting", ["messengerConnected", 0]]
        win = frame.createObject(null)
        page = win.page
        benchControl.waitForFrame(win.contentItem)
        tryVerify(function () { return focused("inptBoxIP") })
        fill("10.0.0.1", "8888", "op", "pw")
        page.form.autoLogion = true
        signInWithEnter()
        tryVerify(function () { return page.connectingPlugin })
        compare(errorLogs(), [])
        compare(el("kesl2Version").text, "v (64-bit)")
    }

    // ---- keys, focus and tips ---------------------------------------------------------------------
    function test_f1_opens_the_manual() {
        make({})
        keyClick(Qt.Key_F1, Qt.ControlModifier)
        compare(benchControl.openedUrls().length, 0)
        keyClick(Qt.Key_F1)
        compare(benchControl.openedUrls().length, 1)
        verify(/\/UserManual\/User_Guide\.pdf$/.test(benchControl.openedUrls()[0]))
    }

    function test_tab_cycles_the_form() {
        make({})
        fill("10.0.0.1", "8888", "op", "pw")
        el("chkLocal").forceActiveFocus()
        var order = ["inptBoxIP", "inptBoxPort", "inptBoxUser", "inptBoxPassword", "btnLogin", "chkADAccount",
                     "chkAutoLogin", "chkLocal"]
        for (var i = 0; i < order.length; ++i) {
            keyClick(Qt.Key_Tab)
            verify(focused(order[i]), "Tab " + (i + 1) + " reaches " + order[i])
        }
    }

    function test_tips_hide_data() {
        return [
            { tag: "window resized", act: function () { win.width = win.width + 20 } },
            { tag: "check box clicked", act: function () { mouseClick(el("chkADAccount"), 5, 9) } },
            { tag: "space pressed", act: function () { keyClick(Qt.Key_Space) } },
            { tag: "focus moves", act: function () { el("inptBoxPassword").forceActiveFocus() } },
            { tag: "pointer enters the address", act: function () { mouseMove(el("inptBoxIP"), 20, 10) } },
            { tag: "server list opens", act: function () { mouseClick(el("btnServerList")) } },
        ]
    }
    function test_tips_hide(row) {
        settings.serverList = ["10.1.1.1:8443"]
        make({})
        mouseMove(page, 5, 300)
        el("inptBoxUser").forceActiveFocus()
        page.form.showUserTip("Failed to verify user name and password")
        page.form.showFormTip("Failed to connect to server")
        verify(el("tipUser").visible)
        row.act()
        tryVerify(function () { return !el("tipUser").visible && !el("tipForm").visible })
    }

    // ---- what the log and the console see ---------------------------------------------------------
    function test_password_is_never_logged_or_stored_in_clear() {
        var clear = "Pa55-unique-word"
        framework.answers = ["messengerConnecting", ["messengerConnected", 0]]
        make({})
        fill("10.0.0.1", "8888", "op", "")
        typeInto("inptBoxPassword", clear)
        mouseClick(el("chkAutoLogin"), 5, el("chkAutoLogin").height / 2)
        mouseClick(el("btnLogin"))
        tryVerify(function () { return page.connectingPlugin })
        // then a refusal, an error and an expired wait
        framework.messengerAuthenticationFailed(0)
        framework.messengerDisconnected()
        framework.messengerError(3)
        verify(logTexts().indexOf("startMessenger result: true") >= 0)
        var texts = logTexts().concat(benchControl.consoleMessages())
        for (var i = 0; i < texts.length; ++i)
            verify(String(texts[i]).indexOf(clear) < 0, "leaks: " + texts[i])
        var keys = ["lastLoginIP", "lastLoginPort", "lastLoginUser", "lastLoginPass"]
        for (i = 0; i < keys.length; ++i)
            verify(String(settings[keys[i]]).indexOf(clear) < 0, keys[i])
        compare(settings.lastLoginPass, "61df4002a92fcb308ae1fb5a56274e0754832548e781d96bee500fd90adf3bff")
    }
}
