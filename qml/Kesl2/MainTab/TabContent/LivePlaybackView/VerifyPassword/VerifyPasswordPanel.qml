import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../../fonts"
import "../../../../Common/Button"
import "../../../../KorvQuick/KvButton"
import "../../../../KorvQuick/KvButton/KvIconTextButton"
import "../../../../KorvQuick/KvInputBox"
import "."

// The protected files one at a time and one password box: apply (or Enter) tries the password on
// every listed file. A wrong one shakes the box; when every file opened, the success mark drops in
// and the panel asks to be closed.
Rectangle {
    id: root

    readonly property int videoCount: vm.count
    readonly property alias viewModel: vm
    readonly property alias passwordBox: password
    readonly property alias applyButton: apply
    readonly property alias cancelButton: cancel
    readonly property alias fileList: list
    readonly property bool canApply: password.text !== "" && vm.isValidPassword(password.text)
    readonly property color hintColor: (Preferences.settings.style && Preferences.settings.style.common
                                        && Preferences.settings.style.common.importantHintColorLight) || "#f8c066"

    signal closed()
    signal verifySuccess(string mountPath, string filePath, string password)

    function open(encryptedList) {
        vm.initialModel(encryptedList)
        password.clean()
        list.currentIndex = 0
        password.forceActiveFocus()
    }
    function tryPassword() {
        if (!canApply || vm.showSuccess)
            return
        vm.verifyAllPassword(password.text)
        if (vm.showSuccess)
            successDrop.start()
        else if (vm.showFail)
            shake.start()
    }

    width: 425
    height: 234
    color: (Preferences.settings.style && Preferences.settings.style.common
            && Preferences.settings.style.common.dialogBoxColor) || "#33393d"

    VerifyPasswordViewModel {
        id: vm
        onVerifySuccess: root.verifySuccess(mountPath, filePath, password)
    }

    ListView {
        id: list
        objectName: "verifyFileList"
        y: 23
        width: root.width - 160
        height: 70
        anchors.horizontalCenter: parent.horizontalCenter
        orientation: ListView.Horizontal
        interactive: false
        clip: true
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 300
        model: vm.model
        delegate: Item {
            objectName: "verifyFile" + index
            width: ListView.view.width
            height: ListView.view.height
            Row {
                anchors.centerIn: parent
                spacing: 10
                Image {
                    id: lock
                    objectName: "verifyLock"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !vm.showSuccess
                    source: "../../../../img/icon_settings_lock_white.svg"
                }
                Text {
                    objectName: "verifyFileName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, list.width - (lock.visible ? lock.width + 10 : 0))
                    text: {
                        var p = String(filePath)
                        var cut = Math.max(p.lastIndexOf("/"), p.lastIndexOf("\\"))
                        return decodeURIComponent(cut >= 0 ? p.substring(cut + 1) : p)
                    }
                    color: "white"
                    elide: Text.ElideMiddle
                    font.family: RobotoRegular.name
                    font.pixelSize: 14
                }
            }
        }
        remove: Transition {
            SequentialAnimation {
                PauseAnimation { duration: 500 }
                NumberAnimation { property: "x"; to: -list.width; duration: 200 }
            }
        }
        displaced: Transition {
            SequentialAnimation {
                PauseAnimation { duration: 500 }
                NumberAnimation { property: "x"; duration: 200 }
            }
        }
    }
    Image {
        id: success
        objectName: "verifySuccessIcon"
        readonly property real restY: list.y + (list.height - height) / 2
        anchors.horizontalCenter: list.horizontalCenter
        y: restY
        visible: vm.showSuccess
        source: "../../../../img/icon_global_done.svg"
    }
    SequentialAnimation {
        id: successDrop
        NumberAnimation {
            target: success
            property: "y"
            from: success.restY - 20
            to: success.restY
            duration: 500
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.12, -0.12, 0.23, -0.19, 0.35, -0.09, 0.47, 0.005, 0.52, 1, 0.62, 1.1,
                                 0.73, 1.2, 0.91, 1, 1, 1]
        }
        ScriptAction { script: root.closed() }
    }
    KvIconTextButton {
        objectName: "verifyPrevious"
        x: 5
        width: 30
        height: 30
        anchors.verticalCenter: list.verticalCenter
        extraWidth: 0
        extraHeight: 0
        buttonColor: "transparent"
        visible: vm.showSwitchButton
        enabled: list.currentIndex > 0
        iconSource: "../../../../img/btn_global_prev_30.svg"
        onClicked: list.decrementCurrentIndex()
    }
    KvIconTextButton {
        objectName: "verifyNext"
        x: root.width - width - 5
        width: 30
        height: 30
        anchors.verticalCenter: list.verticalCenter
        extraWidth: 0
        extraHeight: 0
        buttonColor: "transparent"
        visible: vm.showSwitchButton
        enabled: list.currentIndex < list.count - 1
        iconSource: "../../../../img/btn_global_next_30.svg"
        onClicked: list.incrementCurrentIndex()
    }

    Item {
        id: boxPlace
        width: 264
        height: 30
        y: list.y + list.height + 9
        anchors.horizontalCenter: parent.horizontalCenter
        KvInputBox {
            id: password
            objectName: "verifyPasswordBox"
            width: 264
            inputStyle: KvInputBoxStyle.inputStyle.password
            passwordMask: true
            hintText: qsTr("Password")
            inputBoxTxtInfo.maximumLength: 64
            leaveFocusWhenAccepted: false
            onEnterPressed: root.tryPassword()
        }
    }
    SequentialAnimation {
        id: shake
        NumberAnimation { target: password; property: "x"; to: -10; duration: 35 }
        NumberAnimation { target: password; property: "x"; to: 10; duration: 70 }
        NumberAnimation { target: password; property: "x"; to: 0; duration: 35 }
        NumberAnimation { target: password; property: "x"; to: -10; duration: 35 }
        NumberAnimation { target: password; property: "x"; to: 10; duration: 70 }
        NumberAnimation { target: password; property: "x"; to: 0; duration: 35 }
        NumberAnimation { target: password; property: "x"; to: -10; duration: 35 }
        NumberAnimation { target: password; property: "x"; to: 10; duration: 70 }
        NumberAnimation { target: password; property: "x"; to: 0; duration: 35 }
        ScriptAction {
            script: {
                vm.showFail = false
                password.forceActiveFocus()
            }
        }
    }
    Text {
        objectName: "verifyPasswordHint"
        x: 10
        width: root.width - 20
        y: boxPlace.y + boxPlace.height + 20
        horizontalAlignment: Text.AlignHCenter
        visible: !vm.isValidPassword(password.text)
        text: qsTr("Characters not allowed : ['], [\"], [>], [<], [&]")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: root.hintColor
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }

    TextButton {
        id: cancel
        objectName: "verifyCancel"
        minWidth: 90
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        text: qsTr("Cancel")
        buttonColor: "transparent"
        borderWidth: 1
        borderColor: "white"
        onClicked: root.closed()
    }
    TextButton {
        id: apply
        objectName: "verifyApply"
        minWidth: 90
        anchors.right: cancel.left
        anchors.rightMargin: 5
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        text: vm.applyText
        enabled: root.canApply && !vm.showSuccess
        disabledColor: "#3498db"
        disabledOpacity: 1
        disabledTextColor: "white"
        onClicked: root.tryPassword()
    }
}
