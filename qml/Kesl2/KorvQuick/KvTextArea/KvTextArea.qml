import QtQuick 2.15
import "../KvStateStyleRect"
import "."
import "../KvInputBox"

// Multi-line entry: wrapping text that scrolls inside the box, a hint while empty, select-all
// shortly after gaining focus. Enter makes a new line (enterPressed is never emitted).
KvTextBoxFrame {
    id: root

    property alias text: edit.text
    property alias hintText: hint.text
    property int textAreaMargin: 5
    property int textAreaExtraMargin: 0
    property color scrollbarBgColor: "#e6e6e6"
    property alias textAreaTxtInfo: edit
    property alias textAreaHintInfo: hint
    readonly property alias textAreaActiveFocus: edit.activeFocus

    function clean() {
        edit.cursorPosition = 0
        edit.text = ""
    }

    height: 80
    radius: KvTextAreaStyle.radius
    isHovered: area.containsMouse
    showFocusHighlight: edit.activeFocus

    onActiveFocusChanged: if (activeFocus) edit.forceActiveFocus()

    Flickable {
        id: flick
        objectName: "textAreaFlick"
        x: root.textAreaMargin
        y: root.textAreaMargin
        width: Math.max(0, root.width - 2 * root.textAreaMargin - root.textAreaExtraMargin)
        height: Math.max(0, root.height - 2 * root.textAreaMargin)
        contentWidth: width
        contentHeight: edit.paintedHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        // keeps the cursor in view while typing
        function ensureVisible(r) {
            if (contentY >= r.y)
                contentY = r.y
            else if (contentY + height <= r.y + r.height)
                contentY = r.y + r.height - height
        }

        TextEdit {
            id: edit
            objectName: "textAreaText"
            width: flick.width
            wrapMode: TextEdit.Wrap
            color: root.textColor
            selectionColor: "#000000"
            selectByMouse: true
            font.pixelSize: root.textSize
            activeFocusOnTab: true
            onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)
            Keys.onPressed: {
                area.keyBeforeSelectAll(event)
                root.keyPressed(event)
            }
            // what the user typed is theirs: the select-all must not come after it and let the next key replace it
            onTextChanged: if (activeFocus) area.selectAllLater(false)
            onActiveFocusChanged: area.selectAllLater(activeFocus && root.selectAllWhenFocus)
        }
        Text {
            id: hint
            objectName: "textAreaHint"
            width: flick.width
            wrapMode: Text.Wrap
            visible: edit.text === "" && edit.preeditText === "" && text !== ""
            color: "#48000000"
            font: edit.font
            textFormat: Text.PlainText
        }
    }

    Rectangle {
        objectName: "textAreaScrollBar"
        visible: flick.contentHeight > flick.height
        anchors.right: parent.right
        anchors.rightMargin: 2
        y: flick.y + flick.visibleArea.yPosition * flick.height
        width: 4
        height: flick.visibleArea.heightRatio * flick.height
        radius: 2
        color: root.scrollbarBgColor
    }

    TextPressArea {
        id: area
        textItem: edit
        selectAllDelay: root.selectAllDelay
        onBoxPressed: root.pressed()
        onEntered: root.entered()
        onExited: root.exited()
    }
}
