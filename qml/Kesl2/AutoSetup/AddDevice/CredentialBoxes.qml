import QtQuick 2.15
import "../../fonts"
import "../../Common/InputBox"

// The user name and password the authorisation panels send to the chosen devices, and the hint
// naming the characters a device account may not hold (the devices take them as markup).
Column {
    id: boxes

    property int boxWidth: 288
    readonly property alias username: userBox.text
    readonly property alias password: passwordBox.text
    readonly property bool forbidden: hasForbidden(username) || hasForbidden(password)
    // what Authorize and Apply need: a user name and nothing forbidden
    readonly property bool acceptable: !forbidden && username !== ""
    readonly property alias userBox: userBox
    readonly property alias passwordBox: passwordBox

    signal typed()

    function hasForbidden(text) { return new RegExp("(?:<|>|'|\"|&)+").test(String(text)) }
    function focusUser() {
        userBox.forceActiveFocus()
        userBox.inputBoxTxtInfo.selectAll()
    }

    spacing: 8

    InputBox {
        id: userBox
        objectName: "authUserBox"
        width: boxes.boxWidth
        hintText: qsTr("User name")
        leaveFocusWhenAccepted: false
        inputBoxTxtInfo.maximumLength: 64
        inputBoxTxtInfo.activeFocusOnTab: false
        onKeyPressed: boxes.typed()
    }
    InputBox {
        id: passwordBox
        objectName: "authPasswordBox"
        width: boxes.boxWidth
        hintText: qsTr("Password")
        passwordMask: true
        leaveFocusWhenAccepted: false
        inputBoxTxtInfo.maximumLength: 64
        inputBoxTxtInfo.activeFocusOnTab: false
        onKeyPressed: boxes.typed()
    }
    Text {
        objectName: "authForbiddenHint"
        width: boxes.boxWidth
        visible: boxes.forbidden
        text: qsTr("Characters not allowed : ['], [\"], [>], [<], [&]")
        color: "#f5b800"
        wrapMode: Text.WordWrap
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
}
