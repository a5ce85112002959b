import QtQuick 2.15
import KExtension.Preferences 1.0
import "."

// The timeline's date button: the search calendar in the timeline's colour while closed.
SearchCalendarUI {
    id: root

    closedColor: (_style.timeline && _style.timeline.backgroundColor) || "#2b3033"

    // True when the calendar's recorded days are exactly `dateList`, in any order.
    function checkRecDate(dateList) {
        var rec = calendar.calendarInfo.record
        var have = rec && Array.isArray(rec.date) ? rec.date.map(Number) : []
        var want = Array.isArray(dateList) ? dateList.map(Number) : []
        if (have.length !== want.length)
            return false
        have.sort(function (a, b) { return a - b })
        want.sort(function (a, b) { return a - b })
        for (var i = 0; i < have.length; ++i) {
            if (have[i] !== want[i])
                return false
        }
        return true
    }
}
