import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../Common/Calendar"
import "../../../Common/TimePicker"
import "../../../Common/Tooltip"
import "../../../js/SrvDateCtrl.js" as SrvDateCtrl
import "../../../js/ArabicString.js" as ArabicString
import "DaylightSaving.js" as DaylightSaving

// The date and the time of the timeline as the server's clock reads them: a search calendar that
// marks the recorded days of qryCameraRecInfo and a time picker. Opening the calendar or editing the
// time begins an edit; closing or leaving it reads both fields as a server-local time and reports
// its UTC time. A local time the clocks skip gets a warning with the valid times on either side,
// and the last valid one before the gap is taken.
Item {
    id: root

    property var qryCameraRecInfo: [{ nodeIDs: [], path: "" }]
    property color backgroundColor: (Preferences.settings.style && Preferences.settings.style.common
                                     && Preferences.settings.style.common.timeline
                                     && Preferences.settings.style.common.timeline.backgroundColor) || "#1e2124"
    // what the fields show: "yyyy/MM/dd" and "hh:mm:ss", digits always 0-9
    readonly property string shownDate: core.date
    readonly property string shownTime: picker.timePicker.time
    readonly property bool editing: core.editing
    readonly property alias calendar: calendar
    readonly property alias timePicker: picker
    readonly property alias daylightSavingTip: warning

    signal startEditingDateAndTime()
    signal hadBeenSetDateAndTime(real timestamp)

    width: picker.x + picker.width
    height: 30

    function updateCalendarAndTime(timestamp) {
        core.lastShown = timestamp
        if (core.editing)
            return
        var date = ArabicString.parse(SrvDateCtrl.getFormattedStr(timestamp, "yyyy/MM/dd") || "")
        var time = ArabicString.parse(SrvDateCtrl.getFormattedStr(timestamp, "hh:mm:ss") || "")
        var ymd = date.split("/").map(Number)
        if (ymd.length === 3 && date !== core.date && ymd.every(isFinite)) {
            core.date = date
            var cal = calendar.searchCalendarInfo.calendarInfo
            cal.startDate = new Date(ymd[0], ymd[1] - 1, ymd[2])
            cal.endDate = new Date(ymd[0], ymd[1] - 1, ymd[2], 23, 59, 59)
            cal.chosenDate = cal.startDate
            cal.current = cal.startDate
        }
        if (time !== "")
            picker.setTime(time)
    }

    QtObject {
        id: core
        property string date: ""
        property real lastShown: NaN
        property bool editing: false

        function begin() {
            if (editing)
                return
            editing = true
            root.startEditingDateAndTime()
        }
        // The edit ends once neither the calendar nor the picker is open.
        function end() {
            if (!editing || calendar.searchCalendarInfo.calendarOpened || picker.timePicker.editing)
                return
            editing = false
            var ts = read()
            if (ts === undefined) {
                var d = chosenDay()
                var t = picker.timePicker.getTime()
                var around = DaylightSaving.validAround(dayText(d), Number(t.h), Number(t.m), function (text) {
                    return SrvDateCtrl.getUtcTimestampByText(text, "yyyy/MM/dd hh:mm:ss") !== undefined
                })
                if (around !== null) {
                    warning.text = qsTr("It's daylight saving time.\nSelect from 00:00 to %1 or %2 to 23:59")
                                       .arg(around.before).arg(around.after)
                    warning.show()
                    picker.setTime(around.before)
                    ts = read()
                }
            }
            if (ts === undefined) {
                // nothing valid to apply: the fields show the last time again
                core.date = ""
                if (isFinite(lastShown))
                    root.updateCalendarAndTime(lastShown)
                return
            }
            root.hadBeenSetDateAndTime(ts)
        }
        function chosenDay() { return calendar.searchCalendarInfo.calendarInfo.chosenDate }
        function dayText(d) {
            return d.getFullYear() + "/" + DaylightSaving.pad(d.getMonth() + 1) + "/" + DaylightSaving.pad(d.getDate())
        }
        function read() {
            var d = chosenDay()
            var t = picker.timePicker.getTime()
            return SrvDateCtrl.getUtcTimestamp(d.getFullYear(), d.getMonth() + 1, d.getDate(),
                                               Number(t.h), Number(t.m), Number(t.s))
        }
    }

    TimelineSearchCalendar {
        id: calendar
        objectName: "timelineDateField"
        importQryRecInfo: root.qryCameraRecInfo
        targetObjName: "timelinePanelCalendar"
    }
    // the pop-up's visibility is looked at a moment after it changes, once the calendar settled
    Connections {
        target: calendar.searchCalendarInfo
        function onCalendarOpenedChanged() { calendarLook.restart() }
    }
    Timer {
        id: calendarLook
        interval: 1
        onTriggered: calendar.searchCalendarInfo.calendarOpened ? core.begin() : core.end()
    }

    TimelineTimePicker {
        id: picker
        objectName: "timelineTimeField"
        x: calendar.width + 4
        color: root.backgroundColor
        timePicker.bgColor: root.backgroundColor
        timePicker.editBgColor: root.backgroundColor
        Connections {
            target: picker.timePicker
            function onEditingChanged() {
                if (picker.timePicker.editing)
                    core.begin()
                else
                    core.end()
            }
        }
    }

    WarningTip {
        id: warning
        objectName: "daylightSavingTip"
        z: 100
        arrowX: picker.x + picker.width + 4
        arrowY: picker.y + picker.height / 2
    }
}
