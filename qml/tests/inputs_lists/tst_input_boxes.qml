import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/KorvQuick/KvInputBox"
import "qrc:/Kesl2/KorvQuick/KvTextArea"
import "qrc:/Kesl2/KorvQuick/KvLabel"
import "qrc:/Kesl2/Common/InputBox"
import "qrc:/Kesl2/Common/TextArea"
import "qrc:/Kesl2/fonts"

// Input boxes, text areas and labels: validation typed key by key, Enter and focus handling, the
// product's boxes.
TestCase {
    id: tc
    name: "InputBoxes"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component { id: boxComponent; KvInputBox { x: 20; y: 40; selectAllDelay: 50 } }
    Component { id: numberComponent; NumberInputBox { x: 200; y: 100 } }
    Component { id: filterComponent; FilterInputBox { x: 20; y: 200 } }
    Component { id: areaComponent; KvTextArea { x: 300; y: 200 } }
    Component { id: labelComponent; KvLabel {} }
    Component { id: spyComponent; SignalSpy {} }
    Item { id: elsewhere; activeFocusOnTab: true; width: 10; height: 10 }

    // Types the text key by key; the box keeps what its validator allows. (Select-all on focus is
    // switched off: its delayed selection would let the next key replace the text typed so far.)
    function typeInto(box, text) {
        box.selectAllWhenFocus = false
        box.inputBoxTxtInfo.forceActiveFocus()
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }

    function test_styles_data() {
        var s = KvInputBoxStyle.inputStyle
        var long65 = new Array(66).join("a")
        return [
            { tag: "port 0", style: s.port, typed: "0", shown: "" },
            { tag: "port 70000", style: s.port, typed: "70000", shown: "7000" },
            { tag: "port 080", style: s.port, typed: "080", shown: "80" },
            { tag: "port 65535", style: s.port, typed: "65535", shown: "65535", acceptable: true },
            { tag: "ip 255 first", style: s.ip, typed: "255.1.1.1", shown: "25.1.1.1" },
            { tag: "ip 255 last", style: s.ip, typed: "10.1.1.255", shown: "10.1.1.25", acceptable: true },
            { tag: "ip 0 first", style: s.ip, typed: "0.1.1.1", shown: "1.1.1" },
            { tag: "ip mask", style: s.ipMask, typed: "255.255.255.0", shown: "255.255.255.0", acceptable: true },
            { tag: "password 65", style: s.password, typed: long65, shown: long65.substring(1) },
            { tag: "simple password 65", style: s.simplePassword, typed: long65, shown: long65.substring(1) },
            { tag: "number letter", style: s.number, typed: "1a2", shown: "12", acceptable: true },
            { tag: "sysName 65", style: s.sysName, typed: long65, shown: long65.substring(1) },
            { tag: "presetName", style: s.presetName, typed: "a-b./c", shown: "a-b./c", acceptable: true },
            { tag: "presetName #", style: s.presetName, typed: "a#", shown: "a" },
            { tag: "presetInterval leading 0", style: s.presetInterval, typed: "05", shown: "5", acceptable: true },
            { tag: "email", style: s.email, typed: "a.b@c.de", shown: "a.b@c.de", acceptable: true },
            { tag: "email incomplete", style: s.email, typed: "a.b@", shown: "a.b@", acceptable: false },
            { tag: "multiple email", style: s.multipleEmail, typed: "a@b.cd;e@f.gh", shown: "a@b.cd;e@f.gh", acceptable: true },
            { tag: "duration 4 (on the way to 45)", style: s.duration, typed: "4", shown: "4", acceptable: false },
            { tag: "duration 1000", style: s.duration, typed: "1000", shown: "100", acceptable: true },
            { tag: "trigger duration 181", style: s.triggerDuration, typed: "181", shown: "18", acceptable: true },
            { tag: "domain", style: s.domainName, typed: "a-b.example", shown: "a-b.example", acceptable: true }
        ]
    }
    function test_styles(data) {
        var box = createTemporaryObject(boxComponent, tc, { inputStyle: data.style })
        typeInto(box, data.typed)
        compare(box.text, data.shown)
        if (data.acceptable !== undefined)
            compare(box.acceptableInput, data.acceptable)
    }

    function test_masked_styles_data() {
        var s = KvInputBoxStyle.inputStyle
        return [{ tag: "password", style: s.password, mask: false, masked: true },
                { tag: "simplePassword", style: s.simplePassword, mask: false, masked: true },
                { tag: "normal", style: s.normal, mask: false, masked: false },
                { tag: "normal masked", style: s.normal, mask: true, masked: true }]
    }
    function test_masked_styles(data) {
        var box = createTemporaryObject(boxComponent, tc, { inputStyle: data.style, passwordMask: data.mask })
        box.text = "secret"
        compare(box.inputBoxTxtInfo.echoMode === TextInput.Password, data.masked)
        compare(box.inputBoxTxtInfo.displayText !== "secret", data.masked)
    }

    function test_user_expression() {
        var box = createTemporaryObject(boxComponent, tc, { inputStyle: KvInputBoxStyle.inputStyle.regularExpression })
        box.regExp = /[ab]{,3}/
        typeInto(box, "abca")
        compare(box.text, "aba")
    }

    function test_enter_data() {
        return [{ tag: "keeps focus", leave: false }, { tag: "leaves", leave: true }]
    }
    function test_enter(data) {
        var box = createTemporaryObject(boxComponent, tc, { leaveFocusWhenAccepted: data.leave })
        var enter = createTemporaryObject(spyComponent, tc, { target: box, signalName: "enterPressed" })
        var accept = createTemporaryObject(spyComponent, tc, { target: box, signalName: "inputAccept" })
        var keys = createTemporaryObject(spyComponent, tc, { target: box, signalName: "keyPressed" })
        typeInto(box, "ab")
        compare(keys.count, 2)
        keyClick(Qt.Key_Return)
        compare(enter.count, 1)
        compare(keys.count, 3)
        compare(box.textInputActiveFocus, !data.leave)
        compare(accept.count, 1)
    }

    function test_tab_selects_all_after_a_moment() {
        var box = createTemporaryObject(boxComponent, tc)
        box.text = "whole text"
        elsewhere.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(box.textInputActiveFocus)
        compare(box.inputBoxTxtInfo.selectedText, "")
        tryCompare(box.inputBoxTxtInfo, "selectedText", "whole text")
    }

    function test_leaving_early_cancels_select_all() {
        var box = createTemporaryObject(boxComponent, tc, { selectAllDelay: 200 })
        box.text = "whole text"
        box.inputBoxTxtInfo.forceActiveFocus()
        elsewhere.forceActiveFocus()
        wait(300)
        compare(box.inputBoxTxtInfo.selectedText, "")
    }

    // a quick typist (or a loaded machine) puts keys before the select-all: they must all stay
    function test_typing_before_the_select_all_keeps_every_key() {
        var box = createTemporaryObject(boxComponent, tc, { selectAllDelay: 200 })
        elsewhere.forceActiveFocus()
        box.inputBoxTxtInfo.forceActiveFocus()
        keyClick("1")
        wait(300)
        keyClick("0")
        compare(box.text, "10")
    }

    // A key typed right after the focus came, before the select-all, replaces the text as it would
    // a moment later (the sign-in form's 8888 and a typed port made 88883); the keys after it join it.
    function test_key_before_the_select_all_replaces_the_text_data() {
        return [{ tag: "Tab into a box", area: false }, { tag: "Tab into a text area", area: true }]
    }
    function test_key_before_the_select_all_replaces_the_text(row) {
        var box = createTemporaryObject(row.area ? areaComponent : boxComponent, tc, { text: "8888" })
        box.selectAllDelay = 200
        elsewhere.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(row.area ? box.textAreaActiveFocus : box.textInputActiveFocus)
        keyClick("3")
        keyClick("4")
        compare(box.text, "34")
        wait(300)
        keyClick("5")
        compare(box.text, "345")
    }

    function test_press_anywhere_focuses_the_text() {
        var box = createTemporaryObject(boxComponent, tc)
        var pressed = createTemporaryObject(spyComponent, tc, { target: box, signalName: "pressed" })
        elsewhere.forceActiveFocus()
        mouseClick(box, box.width - 3, 3)
        verify(box.textInputActiveFocus)
        compare(pressed.count, 1)
        verify(box.showFocusHighlight)
    }

    function test_hint_clean_and_disabled() {
        var box = createTemporaryObject(boxComponent, tc, { hintText: "Type here" })
        verify(box.inputBoxHintInfo.visible)
        box.text = "x"
        verify(!box.inputBoxHintInfo.visible)
        box.clean()
        compare(box.text, "")
        verify(box.inputBoxHintInfo.visible)
        box.enabled = false
        compare(box.opacity, 0.3)
    }

    function test_number_limits_data() {
        return [
            { tag: "above", props: { maxNumber: 10 }, typed: "12", shown: "10" },
            { tag: "below", props: { minNumber: 3 }, typed: "1", shown: "3" },
            { tag: "inside", props: { minNumber: 3, maxNumber: 10 }, typed: "7", shown: "7" },
            { tag: "no correction", props: { maxNumber: 10, autoCorrection: false }, typed: "12", shown: "12" }
        ]
    }
    function test_number_limits(data) {
        var box = createTemporaryObject(numberComponent, tc, data.props)
        typeInto(box, data.typed)
        compare(box.text, data.shown)
    }

    function test_number_non_numeric_left_alone() {
        var box = createTemporaryObject(numberComponent, tc, { maxNumber: 10 })
        box.inputStyle = KvInputBoxStyle.inputStyle.normal
        box.text = "abc"
        compare(box.text, "abc")
    }

    function test_number_buttons() {
        var box = createTemporaryObject(numberComponent, tc, { maxNumber: 10, minNumber: 0 })
        var inc = findChild(box, "numberIncrease"), dec = findChild(box, "numberDecrease")
        var incSpy = createTemporaryObject(spyComponent, tc, { target: box, signalName: "increaseButtonClicked" })
        var decSpy = createTemporaryObject(spyComponent, tc, { target: box, signalName: "decreaseButtonClicked" })
        box.inputBoxTxtInfo.forceActiveFocus()
        verify(inc.visible && dec.visible)
        mouseClick(inc)
        compare(box.text, "")
        compare(incSpy.count, 0)
        box.text = "9"
        mouseClick(inc)
        compare(box.text, "10")
        mouseClick(inc)
        compare(box.text, "10")
        compare(incSpy.count, 2)
        verify(box.textInputActiveFocus)
        box.text = "0"
        mouseClick(dec)
        compare(box.text, "0")
        compare(decSpy.count, 1)
        elsewhere.forceActiveFocus()
        verify(!inc.visible)
    }

    function test_filter_box() {
        var box = createTemporaryObject(filterComponent, tc)
        compare(box.hintText, "Search devices")
        compare(KvInputBoxStyle.fontFamily, RobotoRegular.name)
        compare(box.inputBoxTxtInfo.font.family, RobotoRegular.name)
        verify(!box.isRemoveBtnVisible)
        typeInto(box, "cam")
        verify(box.isRemoveBtnVisible)
        mouseClick(findChild(box, "filterRemoveButton"))
        compare(box.text, "")
        elsewhere.forceActiveFocus()
        verify(!box.isRemoveBtnVisible)
    }

    function test_label_heights_data() {
        return [
            { tag: "one line", text: "Short", width: 0, height: 30 },
            { tag: "three lines", text: "one\ntwo\nthree", width: 0, lines: 3, height: 3 * 14 + 16 },
            { tag: "wrapped", text: "one two three four five six seven eight nine ten eleven", width: 120,
              lines: -1 }
        ]
    }
    function test_label_heights(data) {
        var l = createTemporaryObject(labelComponent, tc, { text: data.text })
        if (data.width > 0)
            l.width = data.width
        var lines = data.lines === -1 ? l.labelInfo.lineCount : data.lines
        if (data.lines === -1)
            verify(lines > 1)
        else if (data.lines !== undefined)
            compare(l.labelInfo.lineCount, data.lines)
        compare(l.height, lines === undefined ? 30 : lines * 14 + 16)
    }

    function test_text_area() {
        var a = createTemporaryObject(areaComponent, tc, { hintText: "Notes" })
        var enter = createTemporaryObject(spyComponent, tc, { target: a, signalName: "enterPressed" })
        verify(a.textAreaHintInfo.visible)
        a.textAreaTxtInfo.forceActiveFocus()
        keyClick("a")
        keyClick(Qt.Key_Return)
        keyClick("b")
        compare(a.text, "a\nb")
        compare(enter.count, 0)
        verify(!a.textAreaHintInfo.visible)
        a.text = "a long line of text that has to wrap inside the narrow area of the box"
        verify(a.textAreaTxtInfo.lineCount > 1)
        a.clean()
        compare(a.text, "")
        compare(a.textAreaTxtInfo.cursorPosition, 0)
    }
}
