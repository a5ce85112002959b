import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvCalendar"
import "qrc:/Kesl2/KorvQuick/KvTimepicker"
import "qrc:/Kesl2/Common/TimePicker"
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/DateTimeRangeFilter"

// Screenshots of the calendar pages, the time pickers, a start/end setting and the range filter
// closed, open and warning, each with the colours of known places checked.
TestCase {
    id: tc
    name: "CalendarPixels"
    width: 1000
    height: 720
    visible: true
    when: windowShown

    Rectangle {
        id: scene
        width: 1000
        height: 720
        color: "#30343a"

        KvCalendar {
            id: dayPage
            x: 20
            y: 20
            current: new Date(2024, 2, 1)
            today: new Date(2024, 2, 12)
            selectedType: CalendarType.days
            startDate: new Date(2024, 2, 14)
            endDate: new Date(2024, 2, 18, 23, 59, 59)
            record: ({ current: "2024-3", date: [5, 20] })
            Component.onCompleted: calendarExten.today = new Date(2024, 2, 12)
        }
        KvCalendar {
            id: monthPage
            x: 230
            y: 20
            current: new Date(2024, 0, 1)
            currentPage: 1
            selectedType: CalendarType.months
            startDate: new Date(2024, 3, 1)
            endDate: new Date(2024, 5, 30, 23, 59, 59)
        }
        KvCalendar {
            id: yearPage
            x: 440
            y: 20
            minDate: new Date(2018, 0, 1)
            maxDate: new Date(2026, 11, 31)
            currentPage: 2
            selectedType: CalendarType.years
            startDate: new Date(2023, 0, 1)
            endDate: new Date(2025, 11, 31, 23, 59, 59)
        }
        KvTimepicker { id: idlePicker; x: 660; y: 20; beSixDigit: true; Component.onCompleted: setTime("08:30:15") }
        KvTimepicker { id: editPicker; x: 660; y: 70; beSixDigit: true; Component.onCompleted: setTime("17:45:00") }
        TimePicker { id: productPicker; x: 660; y: 120; Component.onCompleted: setTime("06:05:04") }
        TimelineTimePicker { id: timelinePicker; x: 660; y: 170; Component.onCompleted: setTime("23:59:59") }
        DateTimePeriodSetting {
            id: period
            x: 20
            y: 400
            hostWindow: tc.Window.window
            Component.onCompleted: initDateTime("2024/03/14", "08:00:00", "2024/03/18", "18:30:00")
        }
        DateTimeRangeFilter {
            id: filter
            x: 520
            y: 400
            hostWindow: tc.Window.window
            Component.onCompleted: filterButton.resizeDuration = 0
        }
    }

    function channels(c) {
        return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
    }
    function near(c, expected, step) {
        var a = channels(c), e = channels(Qt.lighter(expected, 1.0))
        for (var i = 0; i < 3; ++i)
            if (Math.abs(a[i] - e[i]) > step)
                return false
        return true
    }
    function shoot(item, name) {
        verify(benchControl.drawNow(item), "a frame drawn")
        var img = grabImage(item)
        img.save(benchControl.screenshotPath(name))
        return img
    }
    function pixelOf(img, root, item, x, y) {
        var p = item.mapToItem(root, x, y)
        return img.pixel(Math.round(p.x), Math.round(p.y))
    }
    function dayCell(cal, day) {
        for (var k = 0; k < 42; ++k) {
            var c = cal.currentPanelDateList[k]
            if (c !== "empty" && c.getDate() === day)
                return findChild(cal.everyday, "day" + k)
        }
        return null
    }

    function test_calendar_pages() {
        waitForItemPolished(dayPage.everyday)
        waitForItemPolished(monthPage.monthPanel)
        // March 2024 begins on a Friday: cells 5 to 35
        compare(dayPage.currentPanelDateList[4], "empty")
        compare(dayPage.currentPanelDateList[5].getDate(), 1)
        compare(dayPage.currentPanelDateList[35].getDate(), 31)
        compare(dayPage.currentPanelDateList[36], "empty")
        var img = shoot(scene, "calendar_pages")
        var at = function (item, x, y) { return pixelOf(img, scene, item, x, y) }
        for (var d = 10; d <= 22; ++d) {
            var cell = dayCell(dayPage, d)
            var fill = at(cell, 3, 3)
            verify(near(fill, d >= 14 && d <= 18 ? "#3eb3c5" : "#1a1d1f", 4), "day " + d + ": " + fill)
        }
        var today = dayCell(dayPage, 12)
        verify(near(at(today, today.width / 2, today.height - 2), "#ffb967", 4), at(today, today.width / 2, today.height - 2))
        verify(near(at(today, today.width / 2, 3), "#1a1d1f", 4))
        // recorded days are written in the record colour: some pixel of the digits has it
        var rec = dayCell(dayPage, 20), found = false
        for (var x = rec.width / 2 - 8; x <= rec.width / 2 + 8 && !found; ++x)
            for (var y = rec.height / 2 - 7; y <= rec.height / 2 + 7 && !found; ++y)
                found = near(at(rec, x, y), "#229ee6", 40)
        verify(found, "the digits of a recorded day are in #229ee6")

        for (var m = 0; m < 12; ++m) {
            var month = findChild(monthPage.monthPanel, "month" + m)
            verify(near(at(month, 3, 3), m >= 3 && m <= 5 ? "#3eb3c5" : "#1a1d1f", 4), "month " + (m + 1))
        }
        for (var yv = 2026; yv >= 2020; --yv) {
            var row = findChild(yearPage.yearPanel, "year" + yv)
            verify(row, "year " + yv)
            verify(near(at(row, 3, 3), yv >= 2023 && yv <= 2025 ? "#3eb3c5" : "#1a1d1f", 4), "year " + yv)
        }
    }

    function test_time_pickers() {
        mouseClick(editPicker.blocks[1], 10, 10)
        tryVerify(function () { return editPicker.editing })
        var img = shoot(scene, "time_pickers")
        var at = function (item, x, y) { return pixelOf(img, scene, item, x, y) }
        verify(near(at(idlePicker, 2, 2), "#1a1d1f", 4), at(idlePicker, 2, 2))
        verify(near(at(editPicker, 2, 2), "#1a1d1f", 4), at(editPicker, 2, 2))
        // the block being edited darkens
        verify(near(at(editPicker.blocks[1], 2, 2), "#101010", 4), at(editPicker.blocks[1], 2, 2))
        verify(near(at(idlePicker.blocks[1], 2, 2), "#1a1d1f", 4))
        verify(near(at(timelinePicker, 2, 2), "#2b3033", 4), at(timelinePicker, 2, 2))
        verify(near(at(productPicker, 2, 2), productPicker.themeColor, 4), at(productPicker, 2, 2))
        editPicker.unfocusEditing()
    }

    function test_period_setting() {
        var img = shoot(period, "date_time_period_setting")
        var cal = period.startCalendar
        var p = cal.mapToItem(period, 2, 2)
        verify(near(img.pixel(p.x, p.y), period.themeColor, 6), img.pixel(p.x, p.y))
        compare(cal.searchCalendarInfo.text, new Date(2024, 2, 14).toLocaleDateString(Qt.locale(), Locale.ShortFormat))
        compare(period.endTimePicker.time, "18:30:00")
    }

    function test_range_filter_states() {
        var root = tc.Window.window.contentItem
        var button = filter.filterButton
        var img = shoot(root, "range_filter_closed")
        compare(findChild(button, "calendarDisplayText").text, "Last 24 hours")
        verify(filter.isSettingPanelClosed)

        filter.openPanel()
        var panel = filter.settingPanel
        tryVerify(function () { return findChild(panel, "dateTimePeriodSetting") !== null })
        // a fixed span, so that the picture does not depend on the day of the run
        panel.setTime(new Date(2024, 2, 14, 8, 0, 0).getTime(), new Date(2024, 2, 15, 8, 0, 0).getTime())
        img = shoot(root, "range_filter_open")
        verify(near(pixelOf(img, root, panel, 3, 3), period.themeColor, 6), pixelOf(img, root, panel, 3, 3))
        // under the button
        verify(panel.mapToItem(root, 0, 0).y >= button.mapToItem(root, 0, button.height).y)

        var setting = findChild(panel, "dateTimePeriodSetting")
        var pair = setting.getDateTime()
        setting.setDateTime(pair.sDate, "12:00:00", pair.sDate, "12:00:00")
        setting.endTimePicker.setTime("11:00:00")
        filter.closePanel()
        var tip = filter.tipDateTimeWarning
        verify(tip.visible)
        var range = findChild(button, "calendarRange")
        tryVerify(function () { return button.width >= range.width + 40 })
        img = shoot(root, "range_filter_warning")
        // the arrow points at the widened button
        fuzzyCompare(tip.arrowX, button.mapToItem(root, button.width + 5, 0).x, 1)
        verify(near(pixelOf(img, root, tip, tip.width / 2, 3), tip.color, 6), pixelOf(img, root, tip, tip.width / 2, 3))
        compare(button.contentState, "showDateTimeRange")
        tip.hide()
    }
}
