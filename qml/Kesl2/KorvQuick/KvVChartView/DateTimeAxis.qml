import QtQuick 2.15

// A time axis of the canvas line chart: `min` and `max` are dates (points give their x as dates or
// milliseconds since the epoch); labels are the tick times in `format`, in the "en" locale.
//
//   DateTimeAxis { min: start; max: end; tickCount: 5; format: "hh:mm" }
ValueAxis {
    // "yyyy" is the year: Qt copies letters it does not know ("YYYY") into the text as they are.
    format: "yyyy-MM-dd hh:mm:ss"
    min: new Date(0)
    max: new Date(0)

    function labelOf(v) { return new Date(v).toLocaleString(Qt.locale("en"), format) }
}
