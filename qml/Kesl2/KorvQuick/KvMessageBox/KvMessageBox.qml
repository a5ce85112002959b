import QtQuick 2.15
import "../KvPopupWindow"
import "../KvButton/KvCountdownButton"
import "../KvButton/KvTextButton"
import "../KvInputBox"

// A popup asking one question: an optional warning icon, the message, an optional labelled input,
// and the buttons second action, action and cancel at the bottom right. Each path runs its
// delayed function once and drops the others'; the owner hides the box.
KvPopupWindow {
    id: box

    property bool warning: false
    property url warningIconImg: "./img/icon_global_warning_yellow_big.svg"
    property real defaultHeight: 210
    property int cntMargins: 60
    property real txtImgMargins: 15
    property int btnMargins: 10
    property var delayAction: function () {}
    property var delayAction2: function () {}
    property var delayActionForCancel: function () {}
    property alias actionBtnInfo: actionBtn
    property alias actionBtn2Info: action2Btn
    property alias cancelBtnInfo: cancelBtn
    property alias warningImgInfo: warningImg
    property alias messageTxtInfo: message
    property alias messagePanelInfo: messagePanel
    property alias inputBoxNameInfo: inputName
    property alias inputBoxInfo: input
    property alias buttonRow: buttons

    signal btnActionClicked()
    signal btnAction2Clicked()
    signal btnCancelClicked()

    width: 425
    height: Math.ceil(Math.max(defaultHeight, message.paintedHeight + 2 * cntMargins))
    color: "#33393d"

    function _noop() {}
    function runAction() {
        delayActionForCancel = _noop
        delayAction()
        btnActionClicked()
    }
    function runAction2() {
        delayActionForCancel = _noop
        delayAction2()
        btnAction2Clicked()
    }
    function runCancel() {
        delayAction = _noop
        delayAction2 = _noop
        delayActionForCancel()
        btnCancelClicked()
    }

    titleBar.onClosed: {
        if (typeof delayActionForCancel === "function")
            delayActionForCancel()
    }

    Item {
        id: messagePanel
        objectName: "messagePanel"
        width: box.width
        height: box.height - box.titleBar.height

        Image {
            id: warningImg
            objectName: "warningImg"
            visible: box.warning
            x: box.cntMargins - width - box.txtImgMargins
            y: 20
            source: box.warningIconImg
        }
        Text {
            id: message
            objectName: "messageText"
            x: box.cntMargins
            y: 20
            width: box.width - 2 * box.cntMargins
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: "#ffffff"
            font.pixelSize: 14
            lineHeight: 1.4
        }
        Row {
            x: box.cntMargins
            y: message.y + message.height + 20 - message.font.pixelSize / 2
            spacing: 10
            Text { id: inputName; objectName: "inputBoxName"; visible: false; color: "#ffffff"; font.pixelSize: 14 }
            KvInputBox { id: input; objectName: "inputBox"; visible: false; textColor: "#616161" }
        }
        // Anchored rather than in a Row: the buttons stand where they belong before the first frame.
        Item {
            id: buttons
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: box.btnMargins
            width: cancelBtn.width + (actionBtn.visible ? actionBtn.width + 5 : 0)
                   + (action2Btn.visible ? action2Btn.width + 5 : 0)
            height: cancelBtn.height
            KvTextButton {
                id: action2Btn
                objectName: "btnAction2"
                visible: false
                enabled: false
                minWidth: 90
                buttonColor: "#3eb3c5"
                anchors.right: actionBtn.left
                anchors.rightMargin: 5
                anchors.bottom: parent.bottom
                onClicked: box.runAction2()
            }
            KvCountdownButton {
                id: actionBtn
                objectName: "btnAction"
                minWidth: 90
                buttonColor: "#3eb3c5"
                anchors.right: cancelBtn.left
                anchors.rightMargin: 5
                anchors.bottom: parent.bottom
                onClicked: box.runAction()
            }
            KvTextButton {
                id: cancelBtn
                objectName: "btnCancel"
                minWidth: 90
                buttonColor: "#3eb3c5"
                text: qsTr("Cancel")
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                onClicked: box.runCancel()
            }
        }
    }
}
