import QtQuick 2.15
import "Common"

// What the account warning says and when it may show: the text for the reason the user-management
// plug-in gives, and whether a new warning may replace the shown one (it may not: the first one
// decides the sign-out and its countdown).
QtObject {
    id: logic

    property string msgBoxWarningMessage: ""

    function messageFor(reason) {
        switch (Number(reason)) {
        case UserKickedReason.userDeleted:
            return qsTr("Your account has been deleted.\nYou will be logged out immediately.")
        case UserKickedReason.permissionChanged:
            return qsTr("Your permission and accessible devices have been changed.\nYou will be logged out immediately.")
        case UserKickedReason.pwdChanged:
            return qsTr("Your password has been changed.\nYou will be logged out immediately.")
        }
        return qsTr("You will be logged out immediately for security reasons.")
    }

    // True when the warning should show now (the box was not showing); the message is set.
    function userKicked(reason, boxShowing) {
        if (boxShowing)
            return false
        msgBoxWarningMessage = messageFor(reason)
        return true
    }
}
