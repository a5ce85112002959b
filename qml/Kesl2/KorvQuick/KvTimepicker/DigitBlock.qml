import QtQuick 2.15
import "../KvStateStyleRect"

// One two-digit block of the time picker. Typing two digits moves on, Up/Down step and wrap at
// `limit`, Left/Right at the edges leave the block. Every finished change is announced by done().
KvStateStyleRect {
    id: root

    property string limit: "60"
    property bool editing: false
    property bool showDigitInfo: false
    property alias regExp: validator.regExp
    property alias inptTxtInfo: input
    property alias displayTxtInfo: unit
    property alias mosCtrlObjName: mosCtrl.objectName
    property alias inputBoxObjName: input.objectName

    signal done()
    signal goNext()
    signal goPrev()
    signal clicked()
    signal timeEditingUpdated(string tmText)

    width: 46
    height: 30
    border.width: 0
    color: editing ? "#101010" : "transparent"

    function pad(text) {
        return text.length === 0 ? "00" : (text.length === 1 ? "0" + text : text)
    }
    // Texts of two digits compare like numbers, so the limit check can stay textual.
    function wrapped(text) {
        if (text.length === 2 && text > limit)
            return "00"
        if (Number(text) < 0)
            return limit
        return text
    }
    function startEditing() {
        editing = true
        input.forceActiveFocus()
        input.selectAll()
        input.cursorVisible = false
        root.clicked()
    }
    function leave() {
        // Losing the focus pads the text and announces done().
        input.focus = false
        if (input.activeFocus)
            root.forceActiveFocus()
    }
    function step(delta) {
        var value = Number(input.text === "" ? "0" : input.text) + delta
        var text = value < 0 ? String(value) : (value < 10 ? "0" + value : String(value))
        // Wrapping before done() keeps an out-of-range value from ever being stored.
        input.text = wrapped(text)
        input.selectAll()
        root.timeEditingUpdated(input.text)
        root.done()
    }

    TextInput {
        id: input
        anchors.centerIn: parent
        anchors.verticalCenterOffset: unit.visible ? -4 : 0
        width: parent.width
        horizontalAlignment: TextInput.AlignHCenter
        color: "white"
        font.pixelSize: 17
        selectByMouse: true
        selectionColor: "white"
        selectedTextColor: "black"
        text: "00"
        validator: RegExpValidator { id: validator; regExp: /\d{0,2}/ }

        onTextEdited: {
            if (text.length === 2) {
                var checked = root.wrapped(text)
                if (checked !== text) {
                    text = checked
                    selectAll()
                } else {
                    root.timeEditingUpdated(text)
                    root.leave()
                    root.goNext()
                    return
                }
            }
            root.timeEditingUpdated(text)
        }
        onActiveFocusChanged: {
            if (activeFocus)
                return
            text = root.pad(text)
            root.editing = false
            cursorVisible = false
            root.done()
        }
        onVisibleChanged: if (!visible) focus = false

        Keys.onUpPressed: root.step(1)
        Keys.onDownPressed: root.step(-1)
        Keys.onLeftPressed: function(event) {
            if (cursorPosition === 0 && selectionStart === selectionEnd) {
                root.leave()
                root.goPrev()
            } else {
                event.accepted = false
            }
        }
        Keys.onRightPressed: function(event) {
            if (cursorPosition === text.length && selectionStart === selectionEnd) {
                root.leave()
                root.goNext()
            } else {
                event.accepted = false
            }
        }
        Keys.onReturnPressed: root.leave()
        Keys.onEnterPressed: root.leave()
    }

    Text {
        id: unit
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        color: "white"
        opacity: 0.5
        font.pixelSize: 10
        visible: input.activeFocus || root.showDigitInfo
    }

    Repeater {
        model: [{ delta: 1, up: true }, { delta: -1, up: false }]
        delegate: Text {
            objectName: modelData.up ? "stepUp" : "stepDown"
            anchors.right: parent.right
            y: modelData.up ? 0 : root.height - height
            text: modelData.up ? "\u25b4" : "\u25be"
            color: "white"
            font.pixelSize: 10
            visible: input.activeFocus
            MouseArea {
                anchors.fill: parent
                onClicked: root.step(modelData.delta)
            }
        }
    }

    MouseArea {
        id: mosCtrl
        anchors.fill: parent
        // While editing, clicks belong to the digits so the cursor can be placed.
        enabled: !root.editing
        onClicked: root.startEditing()
    }
}
