pragma Singleton
import QtQuick 2.15

// The limits of a log search and the name of its export file:
//   exportFileName(start, end, "All", "Login/out")   // "20240305_080910-20240306_080910_All_Loginout"
QtObject {
    readonly property int maxSearchCount: 5000
    readonly property int pageSize: 50

    // the pages of `amount` logs, of those the search may show
    function pageCount(amount) {
        var n = Math.min(Math.max(0, Number(amount) || 0), maxSearchCount)
        return Math.ceil(n / pageSize)
    }
    function exportFileName(start, end, categoryText, typeText) {
        var clean = function (text) { return String(text).replace(/\//g, "") }
        return "%1-%2_%3_%4".arg(Qt.formatDateTime(start, "yyyyMMdd_hhmmss"))
                            .arg(Qt.formatDateTime(end, "yyyyMMdd_hhmmss"))
                            .arg(clean(categoryText)).arg(clean(typeText))
    }
}
