import QtQuick 2.15
import Kesl2.Items 1.0
import "../KvInputBox"

// One entry of a tag input box: a text being edited, or (locked) a dark chip with a delete button.
// Texts that begin with a comparison operator offer the four operators as suggestions.
Item {
    id: entry

    property string uid: ""
    property bool lock: false
    property bool matched: false
    property bool modifyMode: false
    property real maxItemWidth: 210
    readonly property var operator: [">=", "<=", ">", "<"]
    property string fontFamily: ""
    property int inputStyle: KvInputBoxStyle.inputStyle.normal
    property bool syncValidator: true
    // given by the box: whether no more tags may be made
    property var isMax: function () { return false }
    property alias inputBox: box
    property alias cover: cover
    property alias deleteButton: deleteArea
    readonly property bool inputActiveFocus: box.textInputActiveFocus
    readonly property bool hasFocus: box.textInputActiveFocus || cover.activeFocus

    signal focused(string uid)
    signal deleteMe(string uid)
    signal defocused()
    signal editFinished(string uid)
    signal pressedBackspaceWhenEmpty(string uid)
    signal showAutoComplete(bool visible, string uid, int itemWidth, ListModel mdContent)
    signal textChangedWhenFocus(string uid, string inputText)

    property bool _settingText: false
    property bool _finishing: false

    function setTagInputText(text) {
        _settingText = true
        box.text = text === undefined || text === null ? "" : String(text)
        _settingText = false
        matched = false
        modifyMode = false
        lock = true
    }
    function getTagInputText() { return box.text.trim() }
    function hasDisplayText() { return box.inputBoxTxtInfo.displayText !== "" }
    function isEmpty() { return getTagInputText() === "" && !matched }
    function isAcceptableInput() {
        checker.text = box.text
        return checker.acceptableInput
    }
    function setFocus() {
        if (lock)
            cover.forceActiveFocus()
        else
            box.inputBoxTxtInfo.forceActiveFocus()
    }
    function matchTag(text) {
        var ops = operator.map(function (o) { return o.replace(/[<>=]/g, "\\$&") })
        return new RegExp("^(" + ops.join("|") + ")(.*)").exec(text)
    }
    function modifyHintList(inputText, topTag) {
        suggestions.clear()
        suggestions.append({ name: topTag + inputText })
        for (var i = 0; i < operator.length; ++i)
            if (operator[i] !== topTag)
                suggestions.append({ name: operator[i] + inputText })
    }
    function handlePressBackspace() {
        if (box.text === "")
            pressedBackspaceWhenEmpty(uid)
    }
    // Enter, or the text losing focus: the entry is done; a non-blank one becomes a tag.
    function _finish() {
        if (_finishing || lock)
            return
        _finishing = true
        editFinished(uid)
        matched = false
        if (getTagInputText() !== "") {
            lock = true
            modifyMode = false
        }
        _finishing = false
    }
    function _reopen() {
        modifyMode = true
        lock = false
        box.inputBoxTxtInfo.forceActiveFocus()
        box.inputBoxTxtInfo.cursorPosition = box.text.length
    }

    width: Math.min(maxItemWidth, textMetrics.advanceWidth + 30 + 10 + 1)
    height: 30

    onMatchedChanged: if (!matched) showAutoComplete(false, uid, width, suggestions)

    ListModel { id: suggestions }

    TextMetrics {
        id: textMetrics
        font: box.inputBoxTxtInfo.font
        text: box.text
    }

    // the whole pattern of the entry's style, for the check of entries typed without it
    TextInput {
        id: checker
        visible: false
        validator: KvTextValidator {
            regExp: KvInputBoxStyle.inputRegExpList[entry.inputStyle] || KvInputBoxStyle.allRegExp
        }
    }

    KvInputBox {
        id: box
        objectName: "tagEntryInput"
        anchors.fill: parent
        visible: !entry.lock
        inputStyle: entry.syncValidator ? entry.inputStyle : KvInputBoxStyle.inputStyle.normal
        selectAllWhenFocus: false
        leaveFocusWhenAccepted: false
        showFocusHighlight: false
        textInputMargin: 10
        inputBoxTxtInfo.font.family: entry.fontFamily !== "" ? entry.fontFamily : KvInputBoxStyle.fontFamily
        inputBoxTxtInfo.font.pixelSize: 13
        inputBoxTxtInfo.font.weight: Font.DemiBold
        inputBoxTxtInfo.font.letterSpacing: 1

        onTextChanged: {
            if (entry._settingText)
                return
            if (text !== "" && !entry.modifyMode && entry.isMax()) {
                box.text = ""
                return
            }
            var m = entry.matchTag(text.trim())
            if (m) {
                entry.modifyHintList(m[2], m[1])
                entry.matched = true
                entry.showAutoComplete(true, entry.uid, entry.width, suggestions)
            } else {
                entry.matched = false
            }
            if (textInputActiveFocus)
                entry.textChangedWhenFocus(entry.uid, text)
        }
        onKeyPressed: {
            if (event.key === Qt.Key_Backspace)
                entry.handlePressBackspace()
        }
        onEnterPressed: entry._finish()
        onTextInputActiveFocusChanged: {
            if (textInputActiveFocus) {
                entry.focused(entry.uid)
            } else {
                entry._finish()
                entry.defocused()
            }
        }
    }

    FocusScope {
        id: cover
        objectName: "tagCover"
        anchors.fill: parent
        anchors.margins: 2
        visible: entry.lock
        activeFocusOnTab: true

        onActiveFocusChanged: {
            if (activeFocus)
                entry.focused(entry.uid)
            else
                entry.defocused()
        }
        Keys.onPressed: {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                entry._reopen()
                event.accepted = true
            }
        }

        Rectangle {
            id: chip
            objectName: "tagChip"
            anchors.fill: parent
            color: "#475a66"
            radius: 2
        }
        MouseArea {
            anchors.fill: parent
            onClicked: cover.forceActiveFocus()
        }
        Text {
            objectName: "tagText"
            x: 4
            width: parent.width - x - deleteButtonItem.width
            anchors.verticalCenter: parent.verticalCenter
            text: box.text
            color: "#ffffff"
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.family: box.inputBoxTxtInfo.font.family
            font.pixelSize: 13
            font.weight: Font.DemiBold
            font.letterSpacing: 1
        }
        Item {
            id: deleteButtonItem
            objectName: "tagDeleteButton"
            width: 30
            height: 30
            x: entry.width - width - 2
            y: -2
            Image {
                anchors.fill: parent
                source: deleteArea.containsMouse ? "./img/btn_global_tag_clean_hover.svg"
                                                 : "./img/btn_global_tag_clean.svg"
            }
            MouseArea {
                id: deleteArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: entry.deleteMe(entry.uid)
            }
        }
    }
}
