import QtQuick 2.15
import QtQuick.Window 2.15
import "../../js/SrvDateCtrl.js" as SrvDateCtrl
import "."

// The search views' time filter with its span turned into UTC timestamps through the server's
// time: the chosen start and end, or the last millisecondForwardStartTime up to now.
DateTimeRangeFilter {
    id: root

    // the current time; tests replace it
    property var getNow: function () { return new Date() }
    readonly property var srvDateCtrl: SrvDateCtrl

    hostWindow: root.Window.window ? root.Window.window : ((typeof keslWin !== "undefined") ? keslWin : null)

    // A chosen value: "yyyy/MM/dd" of the date, a blank and the "hh:mm:ss" time.
    function chosenMoment(date, time) {
        var day = date instanceof Date ? Qt.formatDate(date, "yyyy/MM/dd") : String(date).split(" ")[0]
        var m = /^(\d{4})\/(\d{1,2})\/(\d{1,2}) (\d{1,2}):(\d{1,2}):?(\d{0,2})$/.exec(day + " " + time)
        if (!m)
            return new Date(NaN)
        return new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), Number(m[4]), Number(m[5]), Number(m[6] || 0))
    }
    function getStartTimestamp() { return startTimestampAt(getNow()) }
    function getEndTimestamp() { return endTimestampAt(getNow()) }
    // [start, end] read at one moment: a span up to now would otherwise end a little after its
    // start plus its length
    function getTimestampRange() {
        var now = getNow()
        return [startTimestampAt(now), endTimestampAt(now)]
    }
    function startTimestampAt(now) {
        if (hasSelectionRange)
            return srvDateCtrl.getUtcTimestampByDate(chosenMoment(dateTimeRange.sDate, dateTimeRange.sTime))
        if (!(millisecondForwardStartTime > 0))
            return srvDateCtrl.getUtcTimestampByDate(new Date(0))
        return srvDateCtrl.getUtcTimestampByDate(new Date(now.getTime() - millisecondForwardStartTime))
    }
    function endTimestampAt(now) {
        if (hasSelectionRange)
            return srvDateCtrl.getUtcTimestampByDate(chosenMoment(dateTimeRange.eDate, dateTimeRange.eTime))
        return srvDateCtrl.getUtcTimestampByDate(now)
    }
}
