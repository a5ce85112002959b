import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvCalendar"

// The date button that drops a calendar down: its text, opening, closing by click, focus and
// the pointer leaving.
TestCase {
    id: tc
    name: "SearchCalendarButton"
    width: 600
    height: 500
    visible: true
    when: windowShown

    Component { id: buttonComponent; KvSearchCalendar { x: 20; y: 20; width: 160; height: 30; autoDisappearInterval: 80 } }
    Component { id: defaultComponent; KvSearchCalendar {} }
    Component { id: spyComponent; SignalSpy {} }
    Item { id: elsewhere; x: 500; y: 450; width: 50; height: 30; activeFocusOnTab: true }

    function makeButton(props) {
        var b = createTemporaryObject(buttonComponent, tc, props || {})
        verify(b)
        return b
    }
    // A move right after a click is not taken as hover by the test's event source: each move
    // waits a little first.
    function outside() { mouseMove(tc, 590, 490, 50) }

    function test_text_data() {
        return [
            { tag: "a date", dragSelect: false },
            { tag: "a range", dragSelect: true },
        ]
    }
    function test_text(data) {
        var b = makeButton()
        var cal = b.calendarInfo
        cal.dragSelect = data.dragSelect
        cal.selectedType = data.dragSelect ? CalendarType.days : CalendarType.date
        cal.startDate = new Date(2024, 4, 3)
        cal.endDate = new Date(2024, 4, 10, 23, 59, 59)
        cal.chosenDate = cal.startDate
        var expected = data.dragSelect ? cal.formatDate()
                                       : new Date(2024, 4, 3).toLocaleDateString(Qt.locale(), Locale.ShortFormat)
        compare(b.text, expected)
        // the language changes the texts of a range
        cal.language = 52
        compare(b.text, data.dragSelect ? cal.formatDate() : expected)
        cal.chosenDate = new Date(2024, 4, 4)
        if (!data.dragSelect)
            compare(b.text, new Date(2024, 4, 4).toLocaleDateString(Qt.locale(), Locale.ShortFormat))
    }

    function test_click_opens_at_the_chosen_month_and_closes() {
        var b = makeButton()
        var cal = b.calendarInfo
        cal.chosenDate = new Date(2024, 4, 10)
        cal.current = new Date(2030, 0, 1)
        mouseClick(b)
        verify(cal.visible)
        verify(b.activeFocus)
        compare(cal.current.getFullYear(), 2024)
        compare(cal.current.getMonth(), 4)
        compare(cal.y, b.height + 1)
        mouseClick(b)
        verify(!cal.visible)
    }

    function test_losing_focus_closes() {
        var b = makeButton()
        mouseClick(b)
        verify(b.calendarInfo.visible)
        elsewhere.forceActiveFocus()
        verify(!b.calendarInfo.visible)
        mouseClick(b)
        verify(b.calendarInfo.visible)
        b.closeCalendar()
        verify(!b.calendarInfo.visible)
        verify(!b.activeFocus)
    }

    function test_pointer_leaving_closes_after_the_interval() {
        var b = makeButton()
        mouseClick(b)
        verify(b.calendarInfo.visible)
        outside()
        verify(findChild(b, "calendarAutoDisappearTimer").running)
        tryCompare(b.calendarInfo, "visible", false)
        verify(!b.activeFocus)
    }

    function test_entering_again_keeps_it_open() {
        var b = makeButton({ autoDisappearInterval: 300 })
        mouseClick(b)
        outside()
        verify(findChild(b, "calendarAutoDisappearTimer").running)
        // onto the calendar: the timer stops
        mouseMove(b.calendarInfo, 100, 150, 50)
        verify(!findChild(b, "calendarAutoDisappearTimer").running)
        wait(400)
        verify(b.calendarInfo.visible)
        // back onto the button
        outside()
        verify(findChild(b, "calendarAutoDisappearTimer").running)
        mouseMove(b, 20, 15, 50)
        verify(!findChild(b, "calendarAutoDisappearTimer").running)
        wait(400)
        verify(b.calendarInfo.visible)
    }

    function test_no_auto_close_when_disabled() {
        var b = makeButton({ bEnableAutoDisappear: false })
        mouseClick(b)
        outside()
        verify(!findChild(b, "calendarAutoDisappearTimer").running)
        wait(150)
        verify(b.calendarInfo.visible)
    }

    function test_drop_down_calendar_looks() {
        var b = createTemporaryObject(buttonComponent, tc, { autoDisappearInterval: 1500 })
        compare(b.bEnableAutoDisappear, true)
        verify(Qt.colorEqual(b.buttonColor, "#1a1d1f"))
        var cal = b.calendarInfo
        compare(cal.blockTxtSize, 13)
        compare(cal.monthTxtSize, 15)
        // the pages' cells are made when they first show, then kept
        compare(findChild(cal.everyday, "day0"), null, "no day cells while closed")
        mouseClick(b)
        waitForItemPolished(cal.everyday)
        var day = findChild(cal.everyday, "day0")
        compare(day.height, 30)
        compare(cal.weekdays.children[0].height, 30)
        compare(cal.weekdays.children[0].font.pixelSize, 11)
        compare(findChild(cal.monthPanel, "month0"), null, "no month cells before the month page")
        cal.currentPage = cal.eCalPage.monthPage
        verify(findChild(cal.monthPanel, "month0"))
        b.closeCalendar()
        mouseClick(b)
        compare(findChild(cal.everyday, "day0"), day)
        b.closeCalendar()
    }
    function test_default_interval() {
        var b = createTemporaryObject(defaultComponent, tc)
        compare(b.autoDisappearInterval, 1500)
        compare(findChild(b, "calendarAutoDisappearTimer").interval, 1500)
    }

    function test_tip_follows_the_selection_type() {
        var b = makeButton({ showTip: true })
        compare(b.tooltip.text, "Select a date")
        b.calendarInfo.selectedType = CalendarType.days
        compare(b.tooltip.text, "Select a range")
        b.showTip = false
        compare(b.tooltip.text, "")
    }
}
