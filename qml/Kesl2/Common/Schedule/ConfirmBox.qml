import QtQuick 2.15
import "../Button"
import "../../fonts"

// A question over a schedule panel: its text, optionally a name box, an action and "Cancel". The
// action runs the function given to open(); the box closes after either button.
//
//   confirm.open(qsTr("Delete this template?"), qsTr("Delete"), function () { ... })
//   confirm.open(question, qsTr("Save"), function (name) { ... }, true)   // with a name box
Rectangle {
    id: root

    property var _action: null
    property alias nameBox: nameBox
    property alias actionButton: actionButton
    property alias cancelButton: cancelButton
    property alias text: question.text

    function open(text, actionText, action, withName) {
        question.text = text
        actionButton.text = actionText
        _action = action
        nameBox.visible = withName === true
        nameBox.text = ""
        visible = true
        if (nameBox.visible)
            nameBox.inputBox.forceActiveFocus()
        else
            forceActiveFocus()
    }
    function close() {
        visible = false
        _action = null
    }

    objectName: "scheduleConfirmBox"
    visible: false
    width: 440
    height: body.height + 40
    color: "#34393d"
    border.color: "#4d5357"
    radius: 3

    Keys.onEscapePressed: close()

    Column {
        id: body
        x: 20
        y: 20
        width: root.width - 40
        spacing: 16
        Text {
            id: question
            objectName: "scheduleConfirmText"
            width: parent.width
            wrapMode: Text.Wrap
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        TemplateNameInputBox {
            id: nameBox
            labelText: qsTr("Name")
            visible: false
        }
        Row {
            anchors.right: parent.right
            spacing: 5
            TextButton {
                id: actionButton
                objectName: "btnScheduleConfirmAction"
                minWidth: 90
                enabled: !nameBox.visible || nameBox.text !== ""
                onClicked: {
                    var action = root._action
                    var name = nameBox.text
                    root.close()
                    if (typeof action === "function")
                        action(name)
                }
            }
            TextButton {
                id: cancelButton
                objectName: "btnScheduleConfirmCancel"
                minWidth: 90
                text: qsTr("Cancel")
                buttonColor: "#616161"
                onClicked: root.close()
            }
        }
    }
}
