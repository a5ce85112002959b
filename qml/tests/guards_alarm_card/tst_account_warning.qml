import QtQuick 2.15
import QtTest 1.2
import "../common"

// The account warning: the text of each reason, the box without close or cancel, the countdown
// that signs out once, and the early press.
TestCase {
    id: tc
    name: "AccountWarning"
    width: 1280
    height: 720
    visible: true
    when: windowShown

    Component {
        id: harnessComponent
        GuardsMainPanelHarness {}
    }

    function makePanel() {
        var p = createTemporaryObject(harnessComponent, tc)
        // a quick tick: 10 ticks of 30 ms
        p.systemWarningCheck.msgBoxSysWarning.actionBtnInfo.countdownInterval = 30
        return p
    }

    function test_reason_texts_data() {
        return [
            { tag: "userDeleted", reason: 1, text: "Your account has been deleted.\nYou will be logged out immediately." },
            { tag: "permissionChanged", reason: 2,
              text: "Your permission and accessible devices have been changed.\nYou will be logged out immediately." },
            { tag: "pwdChanged", reason: 3, text: "Your password has been changed.\nYou will be logged out immediately." },
            { tag: "undefinedReason", reason: 0, text: "You will be logged out immediately for security reasons." },
            { tag: "unknown 9", reason: 9, text: "You will be logged out immediately for security reasons." }
        ]
    }
    function test_reason_texts(d) {
        var p = makePanel()
        var box = p.systemWarningCheck.msgBoxSysWarning
        box.actionBtnInfo.countdownInterval = 1000
        UserManagementPlugin.userKicked(d.reason)
        verify(box.visible)
        compare(box.messageTxtInfo.text, d.text)
        verify(box.warning)
        // no way out but the action
        verify(!box.showCloseButton)
        verify(!findChild(box.contentItem, "btnClose").visible)
        verify(!box.cancelBtnInfo.visible)
        compare(box.actionBtnInfo.text, "Logging out now (10s)")
        tryCompare(box.actionBtnInfo, "text", "Logging out now (9s)", 3000)
        box.close()
    }

    function test_countdown_signs_out_once_from_the_first_warning() {
        var p = makePanel()
        var box = p.systemWarningCheck.msgBoxSysWarning
        var logouts = signalSpy.createObject(tc, { target: p.systemWarningCheck, signalName: "systemLogout" })
        // Ticks long enough that a busy machine does not run the whole countdown between two looks.
        box.actionBtnInfo.countdownInterval = 200
        UserManagementPlugin.userKicked(1)
        // Once the countdown has ticked (how soon depends on the machine), a second warning while the
        // box shows changes nothing, also not the countdown: it does not start again from 10.
        tryVerify(function () { return box.actionBtnInfo.text !== "Logging out now (10s)" }, 10000, "no tick")
        UserManagementPlugin.userKicked(3)
        compare(box.messageTxtInfo.text, "Your account has been deleted.\nYou will be logged out immediately.")
        verify(box.actionBtnInfo.text !== "Logging out now (10s)")
        tryCompare(box, "visible", false, 10000)
        compare(logouts.count, 1)
        compare(p.autoLogoutCalls, [true])
        compare(box.actionBtnInfo.text, "Logging out now")
        // nothing more comes later
        wait(400)
        compare(logouts.count, 1)
        logouts.destroy()
    }

    function test_pressing_the_button_signs_out_at_once() {
        var p = makePanel()
        var box = p.systemWarningCheck.msgBoxSysWarning
        box.actionBtnInfo.countdownInterval = 1000
        UserManagementPlugin.userKicked(2)
        verify(box.visible)
        box.actionBtnInfo.clicked()
        compare(p.autoLogoutCalls, [true])
        verify(!box.visible)
        wait(50)
        compare(p.autoLogoutCalls, [true])
        // a later warning shows again and counts from 10
        UserManagementPlugin.userKicked(0)
        verify(box.visible)
        compare(box.actionBtnInfo.text, "Logging out now (10s)")
        box.actionBtnInfo.clicked()
        compare(p.autoLogoutCalls, [true, true])
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
