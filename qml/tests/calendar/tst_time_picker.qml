import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvTimepicker"
import "qrc:/Kesl2/Common/TimePicker"

// Time of day fields: checked values, typing, stepping and moving between blocks by keys.
TestCase {
    id: tc
    name: "TimePicker"
    width: 400
    height: 200
    visible: true
    when: windowShown

    Component { id: pickerComponent; KvTimepicker { x: 20; y: 20 } }
    Component { id: productComponent; TimePicker { x: 20; y: 80 } }
    Component { id: timelineComponent; TimelineTimePicker { x: 20; y: 140 } }
    Component { id: spyComponent; SignalSpy {} }

    function makePicker(props) {
        var picker = createTemporaryObject(pickerComponent, tc, props || {})
        verify(picker)
        picker.setTime("10:20:30")
        return picker
    }
    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function digits(picker, i) { return picker.blocks[i].inptTxtInfo.text }
    function logged(text) {
        return benchControl.consoleMessages().join("\n").indexOf(text) >= 0
    }

    function test_set_time_data() {
        return [
            { tag: "short parts", text: "7:5", stored: "07:05:00" },
            { tag: "full", text: "23:59:59", stored: "23:59:59" },
            { tag: "empty parts", text: "::", stored: "00:00:00" },
            { tag: "hour 24", text: "24:00:00", stored: "", error: "[ERROR] Set time value is not correct!!" },
            { tag: "minute 60", text: "12:60", stored: "", error: "[ERROR] Set time value is not correct!!" },
            { tag: "letters", text: "ab", stored: "", error: "[ERROR] Set time value is not correct!!" },
            { tag: "too many parts", text: "1:2:3:4", stored: "", error: "[ERROR] Set time value is not correct!!" },
            { tag: "undefined", text: undefined, stored: "", error: "[ERROR] Set time value is not defined!!" },
        ]
    }
    function test_set_time(data) {
        var picker = makePicker({ beSixDigit: true })
        var updated = spyOn(picker, "updated")
        benchControl.clearConsole()
        var accepted = picker.setTime(data.text)
        if (data.stored === "") {
            verify(!accepted)
            compare(picker.time, "10:20:30")
            compare(updated.count, 0)
            verify(logged(data.error), benchControl.consoleMessages().join("|"))
        } else {
            verify(accepted)
            compare(picker.time, data.stored)
            compare(updated.count, 1)
            compare([digits(picker, 0), digits(picker, 1), digits(picker, 2)].join(":"), data.stored)
        }
    }

    function test_typing_beyond_the_limit_resets_the_block() {
        var picker = makePicker()
        mouseClick(picker.blocks[0])
        verify(picker.blocks[0].inptTxtInfo.activeFocus)
        keyClick("2")
        keyClick("5")
        compare(digits(picker, 0), "00")
        verify(picker.blocks[0].inptTxtInfo.activeFocus, "the block stays in editing")
    }

    function test_two_digits_move_on_and_the_last_block_stores() {
        var picker = makePicker()
        var editingChanges = spyOn(picker, "editingChanged")
        mouseClick(picker.blocks[0])
        tryCompare(picker, "editing", true)
        keyClick("1")
        keyClick("2")
        verify(picker.blocks[1].inptTxtInfo.activeFocus, "editing moved to the minutes")
        keyClick("3")
        keyClick("4")
        compare(picker.time, "12:34:30")
        verify(!picker.blocks[1].inptTxtInfo.activeFocus)
        tryCompare(picker, "editing", false)
        compare(editingChanges.count, 2, "editing never dropped while moving between blocks")
    }

    function test_stepping_wraps_data() {
        return [
            { tag: "down below 00", block: 1, start: "10:00:30", key: Qt.Key_Down, digits: "59", stored: "10:59:30" },
            { tag: "up above 23", block: 0, start: "23:20:30", key: Qt.Key_Up, digits: "00", stored: "00:20:30" },
            { tag: "up in range", block: 2, start: "10:20:30", key: Qt.Key_Up, digits: "31", stored: "10:20:31" },
        ]
    }
    function test_stepping_wraps(data) {
        var picker = makePicker({ beSixDigit: true })
        picker.setTime(data.start)
        benchControl.clearConsole()
        mouseClick(picker.blocks[data.block])
        keyClick(data.key)
        compare(digits(picker, data.block), data.digits)
        compare(picker.time, data.stored)
        verify(picker.blocks[data.block].inptTxtInfo.activeFocus, "stepping keeps the block in editing")
        verify(!logged("[ERROR]"), "a wrapped value is never refused")
    }

    function test_left_goes_back_and_enter_stores() {
        var picker = makePicker()
        mouseClick(picker.blocks[1])
        picker.blocks[1].inptTxtInfo.cursorPosition = 0
        keyClick(Qt.Key_Left)
        verify(picker.blocks[0].inptTxtInfo.activeFocus, "Left at the first position goes to the hours")
        keyClick("0")
        keyClick(Qt.Key_Return)
        verify(!picker.blocks[0].inptTxtInfo.activeFocus)
        compare(picker.time, "00:20:30")
        tryCompare(picker, "editing", false)
    }

    function test_unfocus_editing_stores_the_blocks() {
        var picker = makePicker()
        mouseClick(picker.blocks[0])
        keyClick("7")
        picker.unfocusEditing()
        compare(picker.time, "07:20:30")
    }

    function expectedSearchTime() {
        return new Date(Date.now() - 3600 * 1000)
    }
    function secondsOfDay(text) {
        var p = text.split(":")
        return Number(p[0]) * 3600 + Number(p[1]) * 60 + Number(p[2])
    }

    function test_product_pickers_data() {
        return [
            { tag: "TimePicker", component: productComponent },
            { tag: "TimelineTimePicker", component: timelineComponent },
        ]
    }
    function test_product_pickers(data) {
        var before = expectedSearchTime()
        var field = createTemporaryObject(data.component, tc)
        var after = expectedSearchTime()
        var time = field.timePicker.time
        var lo = secondsOfDay(Qt.formatTime(before, "hh:mm:ss"))
        var hi = secondsOfDay(Qt.formatTime(after, "hh:mm:ss"))
        var got = secondsOfDay(time)
        // Bounded by the clock read before and after creation (a day boundary may fall between).
        verify(lo <= hi ? (got >= lo && got <= hi) : (got >= lo || got <= hi), time)
        verify(field.timePicker.beSixDigit)

        verify(field.setTime("\u0661\u0662:\u0663\u0660:\u0660\u0665"))
        compare(field.timePicker.time, "12:30:05")
        verify(field.setTime("\u06f0\u06f8:\u06f4\u06f5"))
        compare(field.timePicker.time, "08:45:00")
        verify(field.setTime("\u0e50\u0e59:\u0e51\u0e55:\u0e52\u0e50"))
        compare(field.timePicker.time, "09:15:20")
    }

    function test_idle_and_edit_backgrounds() {
        var picker = makePicker()
        verify(Qt.colorEqual(picker.color, "#1a1d1f"), String(picker.color))
        compare(picker.width, 145)
        compare(picker.height, 30)
        mouseClick(picker.blocks[0])
        verify(Qt.colorEqual(picker.blocks[0].color, "#101010"), String(picker.blocks[0].color))
    }
}
