import QtQuick 2.15
import QtQuick.Window 2.15
import "../KvInputBox"
import "../KvScrollArea"
import "."

// A list of short texts entered as tags: Enter (or leaving the box) turns the text into a chip and
// a fresh entry follows; tags wrap and the box scrolls past maxItemHeight. The arrow keys move
// between tags, Backspace and Delete remove them, Enter on a tag reopens it; texts starting with a
// comparison operator get the four operators as suggestions.
Rectangle {
    id: root

    property string tagFontFamily: ""
    property int inputStyle: KvInputBoxStyle.inputStyle.normal
    property bool syncValidator: true
    property int maxTagAmount: -1
    property real minBoxWidth: 240
    property int maxItemHeight: 120
    property color scrollAreaVerticalBarColor: "#26000000"
    property bool dirty: false
    property string curFocusUid: ""
    readonly property int count: tagModel.count
    readonly property bool focusHighlightVisible: core.lastEntry !== null && core.lastEntry.inputActiveFocus
    property alias txtHint: hint
    property alias scrollArea: scroll
    property alias flow: flow
    property alias suggestionList: suggest
    property alias clearAllButton: clearAllBtn
    property alias tagModel: tagModel
    // delays of the suggestion placement and of the scroll after a layout change; tests may lower them
    property int suggestionSettleDelay: 100
    property int scrollDelay: 50

    signal editFinished()
    signal textChangedWhenFocus()

    width: minBoxWidth + (flow.height > maxItemHeight ? 21 : 0)
    height: Math.min(maxItemHeight, tagModel.count > 0 && flow.height > 0 ? flow.height : 30)
    radius: 3
    color: "#ffffff"

    // ---- entries ----
    function entryAt(index) {
        return index >= 0 && index < tagModel.count ? tagModel.get(index).obj : null
    }
    function _indexOfUid(uid) {
        for (var i = 0; i < tagModel.count; ++i)
            if (tagModel.get(i).obj.uid === uid)
                return i
        return -1
    }
    function _lockedCount() {
        var n = 0
        for (var i = 0; i < tagModel.count; ++i)
            if (tagModel.get(i).obj.lock)
                ++n
        return n
    }
    function _isMax() { return root.maxTagAmount !== -1 && _lockedCount() >= root.maxTagAmount }
    function _newUid() {
        function group() { return Math.floor(Math.random() * 0x10000).toString(16).padStart(4, "0") }
        return group() + group() + "-" + group() + "-" + group() + "-" + group() + "-" + group() + group() + group()
    }
    function _createEntry() {
        if (entryComponent.status !== Component.Ready) {
            console.log("component not ready")
            return null
        }
        var e = entryComponent.createObject(flow, { uid: _newUid() })
        if (!e)
            return null
        tagModel.append({ obj: e })
        core.refreshLast()
        return e
    }
    function _deleteAt(index) {
        var e = entryAt(index)
        if (!e)
            return
        if (core.suggestOwner === e.uid)
            core.hideSuggestions()
        tagModel.remove(index)
        e.visible = false
        e.destroy()
        core.refreshLast()
    }
    function _focusAt(index) {
        var e = entryAt(index)
        if (e)
            e.setFocus()
    }

    function getTagList() {
        var list = []
        for (var i = 0; i < tagModel.count; ++i) {
            var t = tagModel.get(i).obj.getTagInputText()
            if (t !== "")
                list.push(t)
        }
        return list
    }
    function setTagList(list) {
        clearAll(false)
        var texts = list || []
        for (var i = 0; i < texts.length; ++i) {
            var e = _createEntry()
            if (e)
                e.setTagInputText(texts[i])
        }
        _createEntry()
    }
    function clearAll(init) {
        core.hideSuggestions()
        while (tagModel.count > 0)
            _deleteAt(tagModel.count - 1)
        if (init === undefined || init) {
            _createEntry()
            focusToLastTagInputBox()
        }
    }
    function focusToLastTagInputBox() {
        if (tagModel.count === 0)
            _createEntry()
        _focusAt(tagModel.count - 1)
        scroll.scrollToEnd()
    }
    function focusToTagInputBox(index) {
        if (index >= 0 && index < tagModel.count)
            _focusAt(index)
    }
    function isAllInputValid() {
        for (var i = 0; i < tagModel.count; ++i) {
            var e = tagModel.get(i).obj
            if (e.getTagInputText() !== "" && !e.isAcceptableInput())
                return { valid: false, invalidIdx: i }
        }
        return { valid: true, invalidIdx: -1 }
    }
    function isEmpty() {
        return tagModel.count === 0 || (tagModel.count === 1 && tagModel.get(0).obj.isEmpty())
    }

    onActiveFocusChanged: if (activeFocus && !core.focusInside(true)) focusToLastTagInputBox()

    QtObject {
        id: core
        property var lastEntry: null
        property string suggestOwner: ""
        property int highlight: 0

        function refreshLast() { lastEntry = tagModel.count > 0 ? tagModel.get(tagModel.count - 1).obj : null }
        function focusedIndex() { return root._indexOfUid(root.curFocusUid) }
        // whether the window's focus is inside the box (a finished entry must not pull focus back
        // from an item the user went to); strict leaves the box itself out
        function focusInside(strict) {
            var item = root.Window.activeFocusItem
            if (strict && item === root)
                return false
            for (; item; item = item.parent)
                if (item === root)
                    return true
            return false
        }
        function hideSuggestions() {
            suggest.visible = false
            suggestOwner = ""
        }
        function place() {
            var e = root.entryAt(root._indexOfUid(suggestOwner))
            if (!e)
                return
            var p = e.mapToItem(root, 0, 30)
            suggest.x = p.x
            suggest.y = p.y
            suggest.width = e.width
        }
        function takeSuggestion(row) {
            var e = root.entryAt(root._indexOfUid(suggestOwner))
            var text = suggest.model ? suggest.model.get(row).name : ""
            hideSuggestions()
            if (e)
                e.setTagInputText(text)
            return e
        }
        function onEntryFinished(uid, focusWasInside) {
            var wantFocus = focusWasInside === undefined ? focusInside(false) : focusWasInside
            root.editFinished()
            var index = root._indexOfUid(uid)
            var e = root.entryAt(index)
            if (!e)
                return
            if (suggest.visible && suggestOwner === uid)
                takeSuggestion(highlight)
            if (index === tagModel.count - 1) {
                if (e.isEmpty())
                    return
                root._createEntry()
                if (root.maxTagAmount !== -1 && tagModel.count > root.maxTagAmount + 1)
                    root._deleteAt(index)
            } else if (e.isEmpty()) {
                root._deleteAt(index)
            }
            if (wantFocus)
                root._focusAt(tagModel.count - 1)
        }
        function onShowAutoComplete(visible, uid, itemWidth, content) {
            if (!visible) {
                if (suggestOwner === uid)
                    hideSuggestions()
                return
            }
            suggestOwner = uid
            suggest.model = content
            highlight = 0
            suggest.visible = true
            place()
            settle.restart()
        }
        function onDeleteMe(uid) {
            root._deleteAt(root._indexOfUid(uid))
            root.dirty = true
            root._focusAt(tagModel.count - 1)
        }
        function onBackspaceWhenEmpty(uid) {
            var index = root._indexOfUid(uid)
            if (index > 0) {
                root._deleteAt(index - 1)
                root.dirty = true
            }
        }
    }

    ListModel { id: tagModel }

    Component {
        id: entryComponent
        TagInputBox {
            maxItemWidth: root.minBoxWidth - 30
            fontFamily: root.tagFontFamily
            inputStyle: root.inputStyle
            syncValidator: root.syncValidator
            isMax: root._isMax
            onFocused: root.curFocusUid = uid
            onEditFinished: core.onEntryFinished(uid)
            onShowAutoComplete: core.onShowAutoComplete(visible, uid, itemWidth, mdContent)
            onDeleteMe: core.onDeleteMe(uid)
            onPressedBackspaceWhenEmpty: core.onBackspaceWhenEmpty(uid)
            onTextChangedWhenFocus: {
                root.dirty = true
                root.textChangedWhenFocus()
            }
        }
    }

    Timer { id: settle; interval: root.suggestionSettleDelay; onTriggered: core.place() }
    Timer {
        id: scrollLater
        interval: root.scrollDelay
        onTriggered: {
            var e = root.entryAt(core.focusedIndex())
            if (e)
                scroll.scrollToYPosition(e.y)
        }
    }

    // over the empty entry, whose input box would hide it
    Text {
        id: hint
        objectName: "tagHint"
        z: 1
        x: 10
        width: root.minBoxWidth - 40
        anchors.verticalCenter: parent.verticalCenter
        visible: tagModel.count === 0 || (tagModel.count === 1 && core.lastEntry !== null && !core.lastEntry.hasDisplayText()
                                          && !core.lastEntry.lock && !core.lastEntry.inputActiveFocus && core.lastEntry.inputBox.text === "")
        color: "#9f9f9f"
        font.pixelSize: 14
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    KvScrollArea {
        id: scroll
        objectName: "tagScrollArea"
        width: root.width
        height: root.height
        barWidth: 11
        scrollbarVerticalOverContent: true
        scrollbarHorizontalOverContent: true
        horizontalBarPolicy: ScrollBarType.disabled
        verticalBar.barInfo.color: root.scrollAreaVerticalBarColor
        onClicked: root.focusToLastTagInputBox()
        onScrollStarted: core.hideSuggestions()

        Flow {
            id: flow
            objectName: "tagFlow"
            width: root.minBoxWidth - 30
            onHeightChanged: scrollLater.restart()

            Keys.onPressed: {
                var index = core.focusedIndex()
                var e = root.entryAt(index)
                if (!e)
                    return
                var lockedOrEmpty = e.lock || e.getTagInputText() === ""
                switch (event.key) {
                case Qt.Key_Right:
                case Qt.Key_Left:
                    var step = event.key === Qt.Key_Right ? 1 : -1
                    var next = index + step
                    if (!lockedOrEmpty || next < 0 || next >= tagModel.count)
                        break
                    var target = root.entryAt(next)
                    if (!e.lock && index !== tagModel.count - 1)
                        root._deleteAt(index)
                    target.setFocus()
                    event.accepted = true
                    break
                case Qt.Key_Backspace:
                case Qt.Key_Delete:
                    if (!e.lock)
                        break
                    var last = index === tagModel.count - 1
                    root._deleteAt(index)
                    root.dirty = true
                    if (event.key === Qt.Key_Backspace)
                        root._focusAt(index > 0 ? index - 1 : tagModel.count - 1)
                    else
                        root._focusAt(last ? tagModel.count - 1 : Math.min(index, tagModel.count - 1))
                    event.accepted = true
                    break
                case Qt.Key_Down:
                    if (suggest.visible) {
                        core.highlight = Math.min(core.highlight + 1, suggest.count - 1)
                        event.accepted = true
                    }
                    break
                case Qt.Key_Up:
                    if (suggest.visible) {
                        core.highlight = Math.max(core.highlight - 1, 0)
                        event.accepted = true
                    }
                    break
                }
            }
        }
    }
    Connections {
        target: scroll.scrollBoundary
        function onDraggingChanged() { if (scroll.scrollBoundary.dragging) core.hideSuggestions() }
        function onFlickStarted() { core.hideSuggestions() }
    }

    Rectangle {
        id: frame
        objectName: "tagFocusFrame"
        anchors.fill: parent
        color: "transparent"
        radius: root.radius
        border.width: 2
        border.color: KvTagInputBoxAppearance.focusHighlightColor
        visible: root.focusHighlightVisible
        z: 2
    }

    Item {
        id: clearAllBtn
        objectName: "tagClearAllButton"
        x: root.minBoxWidth - 30
        width: 30
        height: 30
        z: 3
        visible: root.focusHighlightVisible
        Image {
            anchors.fill: parent
            source: clearArea.containsMouse ? "./img/btn_global_tag_clean_hover.svg" : "./img/btn_global_tag_clean.svg"
        }
        MouseArea {
            id: clearArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.clearAll()
        }
    }

    // the suggestions: white rows under the entry, the highlight following the pointer
    Rectangle {
        id: suggest
        objectName: "tagSuggestionList"
        property alias model: rows.model
        readonly property alias count: rows.count
        readonly property int currentIndex: core.highlight
        readonly property int rowHeight: 30
        visible: false
        z: 10
        radius: 2
        color: "#ffffff"
        height: rows.count * rowHeight
        ListView {
            id: rows
            objectName: "tagSuggestionRows"
            anchors.fill: parent
            interactive: false
            delegate: Rectangle {
                objectName: "tagSuggestionRow" + index
                width: suggest.width
                height: suggest.rowHeight
                color: "#ffffff"
                Rectangle {
                    anchors.fill: parent
                    color: "#000000"
                    opacity: 0.1
                    visible: index === core.highlight
                }
                Text {
                    x: 5
                    width: parent.width - 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: name
                    color: "#000000"
                    elide: Text.ElideRight
                    font.family: root.tagFontFamily
                    font.pixelSize: 13
                }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onEntered: core.highlight = index
                    onClicked: {
                        var inside = core.focusInside(false)
                        var e = core.takeSuggestion(index)
                        if (e)
                            core.onEntryFinished(e.uid, inside)
                    }
                }
            }
        }
    }

    Component.onCompleted: _createEntry()
}
