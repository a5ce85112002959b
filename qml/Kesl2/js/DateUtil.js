// Marks a date text of today or yesterday, both in the system locale's short date format.

function _shortDate(d) {
    return d.toLocaleDateString(Qt.locale(), Locale.ShortFormat)
}

function appendTodayOrYesterdayToDateStr(strDate) {
    var today = new Date()
    if (strDate === _shortDate(today))
        return strDate + " (" + qsTr("Today") + ")"
    var yesterday = new Date(today.getFullYear(), today.getMonth(), today.getDate() - 1)
    if (strDate === _shortDate(yesterday))
        return strDate + " (" + qsTr("Yesterday") + ")"
    return strDate
}
