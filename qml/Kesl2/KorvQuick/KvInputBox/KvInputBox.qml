import QtQuick 2.15
import Kesl2.Items 1.0
import "../KvStateStyleRect"
import "."

// Single-line entry validated by its input style's pattern, with a hint while empty, an optional
// icon left of the text, select-all shortly after gaining focus, and Enter handling.
KvTextBoxFrame {
    id: root

    property int inputStyle: KvInputBoxStyle.inputStyle.normal
    property alias regExp: validator.regExp
    property alias text: input.text
    property alias hintText: hint.text
    property bool passwordMask: false
    property int textInputMargin: 10
    property int txtInputExtraMargin: 0
    property bool leaveFocusWhenAccepted: true
    property var font: fontLoader
    property alias inputBoxTxtInfo: input
    property alias inputBoxHintInfo: hint
    property alias imgIconInfo: icon
    property alias itemTxtInput: clipper
    readonly property alias textInputActiveFocus: input.activeFocus
    readonly property alias acceptableInput: input.acceptableInput

    function clean() { input.text = "" }

    height: 30
    radius: KvInputBoxStyle.radius
    isHovered: area.containsMouse
    showFocusHighlight: input.activeFocus

    onActiveFocusChanged: if (activeFocus) input.forceActiveFocus()

    FontLoader { id: fontLoader; name: "Courier" }

    KvTextValidator {
        id: validator
        regExp: KvInputBoxStyle.inputRegExpList[root.inputStyle] || KvInputBoxStyle.allRegExp
    }

    Image {
        id: icon
        objectName: "inputIcon"
        x: root.textInputMargin
        anchors.verticalCenter: parent.verticalCenter
        visible: status !== Image.Null
    }

    Item {
        id: clipper
        objectName: "inputClip"
        clip: true
        x: icon.visible ? icon.x + icon.width : root.textInputMargin
        width: Math.max(0, root.width - 2 * root.textInputMargin - (icon.visible ? icon.width : 0) - root.txtInputExtraMargin)
        height: root.height

        TextInput {
            id: input
            objectName: "inputText"
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: 1
            activeFocusOnTab: true
            validator: validator
            color: root.textColor
            selectionColor: "#000000"
            selectByMouse: true
            font.family: KvInputBoxStyle.fontFamily
            font.weight: KvInputBoxStyle.fontWeight
            font.pixelSize: root.textSize
            font.letterSpacing: 0
            echoMode: root.passwordMask || root.inputStyle === KvInputBoxStyle.inputStyle.password
                      || root.inputStyle === KvInputBoxStyle.inputStyle.simplePassword ? TextInput.Password
                                                                                       : TextInput.Normal
            Keys.onPressed: {
                area.keyBeforeSelectAll(event)
                root.keyPressed(event)
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    root.enterPressed()
                    if (root.leaveFocusWhenAccepted)
                        input.focus = false
                }
            }
            onAccepted: {
                if (root.leaveFocusWhenAccepted)
                    input.focus = false
                root.inputAccept()
            }
            // what the user typed is theirs: the select-all must not come after it and let the next key replace it
            onTextEdited: area.selectAllLater(false)
            onActiveFocusChanged: area.selectAllLater(activeFocus && root.selectAllWhenFocus)
        }

        Text {
            id: hint
            objectName: "inputHint"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: input.displayText === "" && text !== ""
            color: "#48000000"
            elide: Text.ElideRight
            font: input.font
            textFormat: Text.PlainText
        }
    }

    TextPressArea {
        id: area
        textItem: input
        selectAllDelay: root.selectAllDelay
        onBoxPressed: root.pressed()
        onEntered: root.entered()
        onExited: root.exited()
    }
}
