import QtQuick 2.15
import KExtension.Preferences 1.0
import "Calendar"
import "TimePicker"
import "../js/ArabicString.js" as ArabicString
import "../js/Logger.js" as Logger

// Start and end of a search span: a date button over a time field for each, side by side. The
// change signals speak only once a value was set from outside (setDateTime / initDateTime), so
// that setting up the panel reports nothing.
Row {
    id: root

    property string targetObjName: ""
    property var qryRecInfo: [{ nodeIDs: [], path: "" }]
    property var hostWindow: (typeof keslWin !== "undefined") ? keslWin : null
    property alias startCalendar: startCal
    property alias endCalendar: endCal
    property alias startTimePicker: startPicker
    property alias endTimePicker: endPicker
    readonly property bool manual: core.manual
    readonly property color themeColor: (Preferences.settings.style && Preferences.settings.style.common
                                         && Preferences.settings.style.common.dateTimePeriod
                                         && Preferences.settings.style.common.dateTimePeriod.color) || "#1a1d1f"

    signal startDateTimeSet()
    signal endDateTimeSet()
    signal timeUpdating()

    spacing: 10

    QtObject {
        id: core
        property bool manual: false

        // A date object, or a text "yyyy/MM/dd[ hh:mm:ss]" (or "yyyy-MM-dd") in any digits.
        function toDate(v) {
            if (v instanceof Date)
                return isNaN(v.getTime()) ? null : new Date(v.getFullYear(), v.getMonth(), v.getDate())
            if (typeof v !== "string")
                return null
            var m = /^\s*(\d{4})[\/-](\d{1,2})[\/-](\d{1,2})/.exec(ArabicString.parse(v))
            if (!m)
                return null
            var d = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]))
            return d.getMonth() === Number(m[2]) - 1 && d.getDate() === Number(m[3]) ? d : null
        }
        function setSide(cal, picker, date, time, initRange) {
            var d = toDate(date)
            if (d === null) {
                Logger.error("DateTimePeriodSetting: not a date: " + date, "DateTimePeriodSetting")
            } else {
                var c = cal.searchCalendarInfo.calendarInfo
                if (initRange) {
                    c.startDate = d
                    c.endDate = new Date(d.getFullYear(), d.getMonth(), d.getDate(), 23, 59, 59)
                }
                c.chosenDate = d
            }
            if (time !== undefined && time !== null)
                picker.setTime(ArabicString.parse(String(time)))
        }
        function setCalendarTimepicker(sDate, sTime, eDate, eTime, initRange) {
            setSide(startCal, startPicker, sDate, sTime, initRange)
            setSide(endCal, endPicker, eDate, eTime, initRange)
        }
        // Opens the calendar downward unless it would pass the host window's lower edge.
        function placeCalendar(cal) {
            var button = cal.searchCalendarInfo
            var win = root.hostWindow
            var target = win && win.contentItem ? win.contentItem : null
            var h = win ? win.height : 0
            if (!target || !(h > 0)) {
                cal.downwardCalPanel = true
                return
            }
            var bottom = button.mapToItem(target, 0, button.height + 1 + button.calendarInfo.height).y
            cal.downwardCalPanel = bottom <= h
        }
        function emitIfManual(sig) {
            if (manual)
                sig()
        }
    }

    function getDateTime() {
        return { sDate: startCal.searchCalendarInfo.calendarInfo.chosenDate, sTime: startPicker.time,
                 eDate: endCal.searchCalendarInfo.calendarInfo.chosenDate, eTime: endPicker.time }
    }
    function setDateTime(sDate, sTime, eDate, eTime) {
        core.manual = false
        core.setCalendarTimepicker(sDate, sTime, eDate, eTime, false)
        core.manual = true
    }
    function initDateTime(sDate, sTime, eDate, eTime) {
        core.manual = false
        core.setCalendarTimepicker(sDate, sTime, eDate, eTime, true)
        core.manual = true
    }
    function setDateTimeAndEmitDefaultSignals(sDate, sTime, eDate, eTime) {
        core.setCalendarTimepicker(sDate, sTime, eDate, eTime, false)
    }
    function closeCalendars() {
        startCal.searchCalendarInfo.closeCalendar()
        endCal.searchCalendarInfo.closeCalendar()
    }

    Column {
        spacing: 15
        // an open calendar lies over the other column
        z: startCal.searchCalendarInfo.calendarOpened ? 10 : 0
        SearchCalendar {
            id: startCal
            objectName: "startCalendar"
            targetObjName: root.targetObjName
            importQryRecInfo: root.qryRecInfo
            color: root.themeColor
            z: searchCalendarInfo.calendarOpened ? 10 : 0
        }
        TimePicker {
            id: startPicker
            objectName: "startTimePicker"
            onUpdated: core.emitIfManual(root.startDateTimeSet)
            onUpdating: core.emitIfManual(root.timeUpdating)
        }
    }
    Image {
        anchors.verticalCenter: parent.verticalCenter
        source: "../img/icon_global_fromTo.svg"
    }
    Column {
        spacing: 15
        z: endCal.searchCalendarInfo.calendarOpened ? 10 : 0
        SearchCalendar {
            id: endCal
            objectName: "endCalendar"
            targetObjName: root.targetObjName
            importQryRecInfo: root.qryRecInfo
            color: root.themeColor
            z: searchCalendarInfo.calendarOpened ? 10 : 0
        }
        TimePicker {
            id: endPicker
            objectName: "endTimePicker"
            onUpdated: core.emitIfManual(root.endDateTimeSet)
            onUpdating: core.emitIfManual(root.timeUpdating)
        }
    }

    Connections {
        target: startCal.searchCalendarInfo.calendarInfo
        function onChosenDateChanged() { core.emitIfManual(root.startDateTimeSet) }
    }
    Connections {
        target: endCal.searchCalendarInfo.calendarInfo
        function onChosenDateChanged() { core.emitIfManual(root.endDateTimeSet) }
    }
    Connections {
        target: startCal.searchCalendarInfo
        function onActiveFocusChanged() { if (startCal.searchCalendarInfo.activeFocus) core.placeCalendar(startCal) }
    }
    Connections {
        target: endCal.searchCalendarInfo
        function onActiveFocusChanged() { if (endCal.searchCalendarInfo.activeFocus) core.placeCalendar(endCal) }
    }
}
