import QtQuick 2.15
import "Common/MessageBox"

// The account warning: when the server deletes or changes the signed-in account, a warning box
// without close or cancel button tells why and signs out when its button is pressed or its
// 10-second countdown ends.
Item {
    id: root

    // the main panel signs out without asking
    signal systemLogout()

    // seconds before the sign-out
    property int countdownSeconds: 10
    readonly property alias msgBoxSysWarning: box
    readonly property alias logic: logic

    SystemWarningCheckLogic { id: logic }

    MessageBox {
        id: box
        objectName: "msgBoxSysWarning"
        warning: true
        showCloseButton: false
        cancelBtnInfo.visible: false
        cancelBtnInfo.enabled: false
        actionBtnInfo.text: qsTr("Logging out now")
        // the action takes the hidden cancel button's place at the right
        actionBtnInfo.anchors.right: cancelBtnInfo.right
        actionBtnInfo.anchors.rightMargin: 0
        messageTxtInfo.text: logic.msgBoxWarningMessage
        onBtnActionClicked: root.systemLogout()
    }

    // the main panel disables its guards while signed out
    Connections {
        target: typeof UserManagementPlugin !== "undefined" ? UserManagementPlugin : null
        enabled: root.enabled
        ignoreUnknownSignals: true
        function onUserKicked(reason) {
            if (!logic.userKicked(reason, box.visible))
                return
            box.actionBtnInfo.startCountdown(root.countdownSeconds)
            box.open()
        }
    }
}
