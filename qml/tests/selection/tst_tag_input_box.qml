import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/KorvQuick/KvTagInputBox"
import "qrc:/Kesl2/KorvQuick/KvInputBox"
import "qrc:/Kesl2/Common/TagInputBox"

// The tag input box typed and clicked through the test API: tags made by Enter and by leaving,
// the operator suggestions, the keys between tags, validation, the limit and the list functions.
TestCase {
    id: tc
    name: "TagInputBox"
    width: 600
    height: 400
    visible: true
    when: windowShown

    property var win: null

    Component { id: boxComponent; KvTagInputBox { x: 20; y: 20; suggestionSettleDelay: 10; scrollDelay: 10 } }
    Component { id: productComponent; TagInputBox { x: 20; y: 20 } }
    Item { id: elsewhere; x: 400; y: 300; width: 20; height: 20; activeFocusOnTab: true }

    function makeBox(props) {
        var box = createTemporaryObject(boxComponent, tc, props || {})
        verify(box !== null)
        return box
    }
    function entry(box, i) { return box.entryAt(i) }
    function typeText(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }
    function startTyping(box) {
        box.focusToLastTagInputBox()
        tryVerify(function () { return entry(box, box.count - 1).inputActiveFocus })
    }
    function locks(box) {
        var l = []
        for (var i = 0; i < box.count; ++i)
            l.push(entry(box, i).lock)
        return l
    }
    function focusedIndex(box) {
        for (var i = 0; i < box.count; ++i)
            if (entry(box, i).hasFocus)
                return i
        return -1
    }
    function suggestionTexts(box) {
        var m = box.suggestionList.model
        var t = []
        for (var i = 0; m && i < m.count; ++i)
            t.push(m.get(i).name)
        return t
    }

    function cleanup() {
        if (win)
            win.destroy()
        win = null
    }

    function test_enter_makes_tags() {
        var box = makeBox()
        startTyping(box)
        typeText("a")
        keyClick(Qt.Key_Return)
        typeText("b")
        keyClick(Qt.Key_Return)
        compare(box.count, 3)
        compare(locks(box), [true, true, false])
        compare(box.getTagList(), ["a", "b"])
        verify(entry(box, 2).inputActiveFocus)
        verify(entry(box, 2).isEmpty())
        // Enter in the empty last entry changes nothing and keeps the focus
        keyClick(Qt.Key_Return)
        compare(box.count, 3)
        verify(entry(box, 2).inputActiveFocus)
        // every uid is a GUID of its own
        var uids = [0, 1, 2].map(function (i) { return entry(box, i).uid })
        uids.forEach(function (u) { verify(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/.test(u), u) })
        verify(uids[0] !== uids[1] && uids[1] !== uids[2])
    }

    function test_leaving_locks_the_entry() {
        var box = makeBox()
        startTyping(box)
        typeText("word")
        elsewhere.forceActiveFocus()
        compare(box.getTagList(), ["word"])
        compare(locks(box), [true, false])
        // the box does not pull the focus back from where the user went
        verify(elsewhere.activeFocus)
        verify(!box.focusHighlightVisible)
    }

    function test_limit_clears_typing() {
        var box = makeBox({ maxTagAmount: 2 })
        box.setTagList(["x", "y"])
        startTyping(box)
        typeText("abc")
        compare(entry(box, 2).inputBox.text, "")
        compare(box.getTagList(), ["x", "y"])
        keyClick(Qt.Key_Return)
        compare(box.count, 3)
    }

    function test_operator_suggestions_data() {
        return [
            { tag: "down then enter", keys: [Qt.Key_Down], tagText: ">=5", row: 1 },
            { tag: "enter keeps first", keys: [], tagText: ">5", row: 0 },
            { tag: "up stops at first", keys: [Qt.Key_Up, Qt.Key_Up], tagText: ">5", row: 0 },
            { tag: "down stops at last", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down], tagText: "<5", row: 3 }
        ]
    }
    function test_operator_suggestions(data) {
        var box = makeBox()
        startTyping(box)
        typeText(">5")
        verify(box.suggestionList.visible)
        compare(suggestionTexts(box), [">5", ">=5", "<=5", "<5"])
        compare(box.suggestionList.currentIndex, 0)
        data.keys.forEach(function (k) { keyClick(k) })
        compare(box.suggestionList.currentIndex, data.row)
        keyClick(Qt.Key_Return)
        verify(!box.suggestionList.visible)
        compare(box.getTagList(), [data.tagText])
        compare(locks(box), [true, false])
    }

    function test_operator_suggestion_other_operator() {
        var box = makeBox()
        startTyping(box)
        typeText("<=ab")
        compare(suggestionTexts(box), ["<=ab", ">=ab", ">ab", "<ab"])
        // taking the operator away hides the list
        for (var i = 0; i < 4; ++i)
            keyClick(Qt.Key_Backspace)
        verify(!box.suggestionList.visible)
    }

    function test_suggestion_click() {
        var box = makeBox()
        startTyping(box)
        typeText(">7")
        tryCompare(box.suggestionList, "y", 30)
        // the list makes its rows in its next layout pass, which may come after the list is placed
        var row = null
        tryVerify(function () {
            row = findChild(box.suggestionList, "tagSuggestionRow2")
            return row !== null
        }, 30000, "third suggestion row")
        mouseClick(row)
        compare(box.getTagList(), ["<=7"])
        verify(!box.suggestionList.visible)
        compare(box.count, 2)
        verify(entry(box, 1).inputActiveFocus)
    }

    function test_flick_hides_suggestions() {
        var box = makeBox({ maxItemHeight: 60 })
        box.setTagList(["one tag", "two tag", "three tag", "four tag", "five tag"])
        benchControl.waitForFrame(box)
        startTyping(box)
        typeText(">1")
        verify(box.suggestionList.visible)
        var flick = box.scrollArea.scrollBoundary
        verify(flick.contentHeight > flick.height)
        flick.contentY = 0
        mouseDrag(flick, 30, 50, 0, -40)
        tryVerify(function () { return !box.suggestionList.visible })
    }

    function test_backspace_in_empty_last_entry() {
        var box = makeBox()
        box.setTagList(["a", "b"])
        startTyping(box)
        box.dirty = false
        keyClick(Qt.Key_Backspace)
        compare(box.getTagList(), ["a"])
        compare(box.count, 2)
        verify(box.dirty)
    }

    // keys pressed on a tag: [start index, key] -> tags left and the focused entry
    function test_keys_on_tags_data() {
        return [
            { tag: "backspace middle", at: 1, key: Qt.Key_Backspace, tags: ["a", "c"], focus: 0 },
            { tag: "backspace first", at: 0, key: Qt.Key_Backspace, tags: ["b", "c"], focus: 2 },
            { tag: "delete middle", at: 1, key: Qt.Key_Delete, tags: ["a", "c"], focus: 1 },
            { tag: "delete first", at: 0, key: Qt.Key_Delete, tags: ["b", "c"], focus: 0 },
            { tag: "right", at: 0, key: Qt.Key_Right, tags: ["a", "b", "c"], focus: 1 },
            { tag: "left", at: 2, key: Qt.Key_Left, tags: ["a", "b", "c"], focus: 1 },
            { tag: "left at first", at: 0, key: Qt.Key_Left, tags: ["a", "b", "c"], focus: 0 },
            { tag: "right to the entry", at: 2, key: Qt.Key_Right, tags: ["a", "b", "c"], focus: 3 }
        ]
    }
    function test_keys_on_tags(data) {
        var box = makeBox()
        box.setTagList(["a", "b", "c"])
        box.focusToTagInputBox(data.at)
        tryVerify(function () { return entry(box, data.at).hasFocus })
        box.dirty = false
        keyClick(data.key)
        compare(box.getTagList(), data.tags)
        compare(focusedIndex(box), data.focus)
        compare(box.dirty, data.key === Qt.Key_Backspace || data.key === Qt.Key_Delete)
    }

    function test_arrow_drops_empty_entry_left_behind() {
        var box = makeBox()
        box.setTagList(["a", "b"])
        // reopen "a" and empty it: an empty entry in the middle
        box.focusToTagInputBox(0)
        keyClick(Qt.Key_Return)
        verify(entry(box, 0).inputActiveFocus)
        verify(entry(box, 0).modifyMode)
        keyClick(Qt.Key_Backspace)
        compare(entry(box, 0).inputBox.text, "")
        keyClick(Qt.Key_Right)
        compare(box.count, 2)
        compare(box.getTagList(), ["b"])
        verify(entry(box, 0).hasFocus)
    }

    function test_enter_on_tag_reopens() {
        var box = makeBox()
        box.setTagList(["abc"])
        box.focusToTagInputBox(0)
        keyClick(Qt.Key_Return)
        verify(!entry(box, 0).lock)
        verify(entry(box, 0).modifyMode)
        typeText("d")
        keyClick(Qt.Key_Return)
        compare(box.getTagList(), ["abcd"])
        compare(box.count, 2)
        verify(entry(box, 1).inputActiveFocus)
    }

    function test_delete_button() {
        var box = makeBox()
        box.setTagList(["a", "b"])
        benchControl.waitForFrame(box)
        mouseClick(findChild(entry(box, 0), "tagDeleteButton"))
        compare(box.getTagList(), ["b"])
        verify(box.dirty)
        verify(entry(box, box.count - 1).inputActiveFocus)
    }

    function test_validation_data() {
        var s = KvInputBoxStyle.inputStyle
        return [
            { tag: "loose number", sync: false, style: s.number, typed: "12a", text: "12a", valid: false, idx: 0 },
            { tag: "checked number", sync: true, style: s.number, typed: "12a", text: "12", valid: true, idx: -1 },
            { tag: "loose number ok", sync: false, style: s.number, typed: "42", text: "42", valid: true, idx: -1 }
        ]
    }
    function test_validation(data) {
        var box = makeBox({ syncValidator: data.sync, inputStyle: data.style })
        startTyping(box)
        typeText(data.typed)
        compare(entry(box, 0).inputBox.text, data.text)
        compare(box.isAllInputValid(), { valid: data.valid, invalidIdx: data.idx })
    }

    function test_invalid_index_counts_tags() {
        var box = makeBox({ syncValidator: false, inputStyle: KvInputBoxStyle.inputStyle.number })
        box.setTagList(["1", "x2", "3"])
        compare(box.isAllInputValid(), { valid: false, invalidIdx: 1 })
    }

    function test_list_functions() {
        var box = makeBox()
        box.setTagList([])
        compare(box.count, 1)
        verify(box.isEmpty())
        verify(box.txtHint.visible)
        box.setTagList(["x", "y"])
        compare(box.count, 3)
        compare(locks(box), [true, true, false])
        verify(!box.isEmpty())
        verify(!box.txtHint.visible)
        box.focusToTagInputBox(9)
        box.focusToTagInputBox(-1)
        compare(focusedIndex(box), -1)
        box.focusToTagInputBox(1)
        compare(focusedIndex(box), 1)
        compare(box.curFocusUid, entry(box, 1).uid)
        box.clearAll(false)
        compare(box.count, 0)
        verify(box.isEmpty())
        compare(box.getTagList(), [])
        box.focusToLastTagInputBox()
        compare(box.count, 1)
        verify(entry(box, 0).inputActiveFocus)
        box.setTagList(["p"])
        box.clearAll()
        compare(box.count, 1)
        verify(entry(box, 0).inputActiveFocus)
    }

    function test_dirty_and_frame() {
        var box = makeBox()
        var changes = createTemporaryObject(spyComponent, tc, { target: box, signalName: "textChangedWhenFocus" })
        // setting texts from code is not typing
        box.setTagList(["a"])
        verify(!box.dirty)
        verify(!box.focusHighlightVisible)
        verify(!box.clearAllButton.visible)
        startTyping(box)
        verify(box.focusHighlightVisible)
        verify(box.clearAllButton.visible)
        var frame = findChild(box, "tagFocusFrame")
        verify(frame.visible)
        verify(Qt.colorEqual(frame.border.color, "#f1c40f"))
        typeText("q")
        verify(box.dirty)
        compare(changes.count, 1)
        mouseClick(box.clearAllButton)
        compare(box.count, 1)
        compare(box.getTagList(), [])
    }
    Component { id: spyComponent; SignalSpy {} }

    function test_growth_and_scroll() {
        var box = makeBox({ maxItemHeight: 60 })
        compare(box.height, 30)
        compare(box.width, 240)
        box.setTagList(["first long tag", "second long tag", "third long tag", "fourth long tag"])
        benchControl.waitForFrame(box)
        compare(box.height, 60)
        compare(box.width, 240 + 21)
        startTyping(box)
        var flick = box.scrollArea.scrollBoundary
        tryVerify(function () { return flick.contentY > 0 })
    }

    function test_product_box() {
        var box = createTemporaryObject(productComponent, tc)
        verify(box !== null)
        var common = Preferences.settings.style && Preferences.settings.style.common
        compare(box.radius, common && common.radius !== undefined ? common.radius : 3)
        verify(box.tagFontFamily !== "")
        box.setTagList(["t"])
        compare(findChild(entry(box, 0), "tagText").font.family, box.tagFontFamily)
    }

    function test_main_window_binds_the_frame_colour() {
        var saved = KvTagInputBoxAppearance.focusHighlightColor.toString()
        var file = Qt.resolvedUrl("../buttons/appearance_style.json").toString().replace(/^file:\/\//, "")
        verify(benchControl.usePreferences(file))
        var c = Qt.createComponent("qrc:///Kesl2/main.qml")
        compare(c.status, Component.Ready, c.errorString())
        win = c.createObject(null)
        verify(win !== null)
        verify(Qt.colorEqual(KvTagInputBoxAppearance.focusHighlightColor, "#a01010"))
        win.destroy()
        win = null
        wait(20)
        KvTagInputBoxAppearance.focusHighlightColor = saved
        benchControl.usePreferences("")
        verify(Qt.colorEqual(KvTagInputBoxAppearance.focusHighlightColor, "#f1c40f"))
    }
}
