import QtQuick 2.15
import QtTest 1.15
import com.korvane.frameworkcommon 1.0

TestCase {
    id: testCase
    name: "SignIn"

    property var seq: []

    Connections {
        target: framework
        function onMessengerConnecting() { testCase.seq.push("connecting") }
        function onMessengerConnected(status) { testCase.seq.push("connected:" + status) }
        function onMessengerDisconnected() { testCase.seq.push("disconnected") }
        function onMessengerAuthenticationFailed(reason) { testCase.seq.push("authFailed:" + reason) }
    }

    SignalSpy { id: connectedSpy; target: framework; signalName: "messengerConnected" }
    SignalSpy { id: disconnectedSpy; target: framework; signalName: "messengerDisconnected" }

    function init() {
        seq = []
        connectedSpy.clear()
        disconnectedSpy.clear()
        server.setSignIn("accept", 0)
    }

    function test_signInAndOut() {
        verify(framework.startMessenger("127.0.0.1", serverPort, "admin", "secret", "basic", false))
        connectedSpy.wait(5000)
        compare(seq, ["connecting", "connected:" + FrameworkCommon.Success])
        compare(framework.host, "127.0.0.1")
        compare(framework.port, serverPort)
        compare(framework.username, "admin")
        compare(framework.authType, "basic")

        verify(framework.stopMessenger())
        tryCompare(disconnectedSpy, "count", 1, 5000)
        compare(seq, ["connecting", "connected:0", "disconnected"])
    }

    function test_signInAgainWithStoredSettings() {
        server.setSignIn("accept", 7)
        verify(framework.startMessenger("127.0.0.1", serverPort, "admin", "secret", "basic", false))
        connectedSpy.wait(5000)
        compare(seq, ["connecting", "connected:" + FrameworkCommon.ConnStatusOthers])
        server.dropAll()  // the server ends the link
        tryCompare(disconnectedSpy, "count", 1, 5000)

        seq = []
        verify(framework.startMessenger())  // what the host holds from the last sign-in
        tryCompare(connectedSpy, "count", 2, 5000)
        compare(seq, ["connecting", "connected:3"])
        verify(framework.stopMessenger())
        tryCompare(disconnectedSpy, "count", 2, 5000)
    }

    function test_refusals_data() {
        return [
            { tag: "wrong password", mode: "accept", code: 0, password: "nope",
              reason: FrameworkCommon.InvalidUserOrPass },
            { tag: "refused, reason 7", mode: "refuse", code: 7, password: "secret", reason: FrameworkCommon.Others },
            { tag: "refused, time-out reason", mode: "refuse", code: 2, password: "secret",
              reason: FrameworkCommon.Timeout },
        ]
    }

    function test_refusals(data) {
        server.setSignIn(data.mode, data.code)
        verify(framework.startMessenger("127.0.0.1", serverPort, "admin", data.password, "basic", false))
        tryCompare(disconnectedSpy, "count", 1, 5000)
        compare(seq, ["connecting", "authFailed:" + data.reason, "disconnected"])
        compare(connectedSpy.count, 0)
    }
}
