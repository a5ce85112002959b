import QtQuick 2.15

// The trend of a search's events: the time unit its time frame calls for, the canvas bounds floored
// to that unit, the bucket of each event and the points of each event type. Everything counts in
// local time: an hour bucket is a local hour, a day bucket a local day.
//   var unit = model.timeUnit(start, end)     // { name: "hour", format: "hh", length: 3600000 }
//   var trend = model.build(events, ["Brute force attack"], start, end)
//   trend.points["Brute force attack"]        // [[x ms, count], ...], one per bucket
QtObject {
    id: model

    readonly property int second: 1000
    readonly property int minute: 60 * second
    readonly property int hour: 60 * minute
    readonly property real day: 24 * hour
    readonly property real month: 31 * day
    readonly property real year: 365 * day

    function _date(t) { return t instanceof Date ? new Date(t.getTime()) : new Date(Number(t)) }
    // how far local time is ahead of UTC at that moment, in ms
    function _offset(ms) { return -new Date(ms).getTimezoneOffset() * minute }

    // The first of year, month, day, hour and minute that differs between the bounds decides the unit;
    // with all equal it is the second.
    function timeUnit(start, end) {
        var a = _date(start), b = _date(end)
        if (a.getFullYear() !== b.getFullYear())
            return { name: "year", format: "yyyy", length: year }
        if (a.getMonth() !== b.getMonth())
            return { name: "month", format: "yyyy/MM", length: month }
        if (a.getDate() !== b.getDate())
            return { name: "day", format: "MM/dd", length: day }
        if (a.getHours() !== b.getHours())
            return { name: "hour", format: "hh", length: hour }
        if (a.getMinutes() !== b.getMinutes())
            return { name: "minute", format: "mm", length: minute }
        return { name: "second", format: "ss", length: second }
    }
    // A bound floored to the unit in local time (month and year units: to the first of the month or
    // of January).
    function floorTo(t, unit) {
        var d = _date(t)
        switch (unit.name) {
        case "second": d.setMilliseconds(0); break
        case "minute": d.setSeconds(0, 0); break
        case "hour": d.setMinutes(0, 0, 0); break
        default:
            d.setHours(0, 0, 0, 0)
            if (unit.name === "month")
                d.setDate(1)
            else if (unit.name === "year")
                d.setMonth(0, 1)
        }
        return d
    }
    // The bucket of a time: its year, its month (0 for January), or the number of whole units since
    // the epoch in local time.
    function bucketOf(t, unit) {
        var d = _date(t)
        if (unit.name === "year")
            return d.getFullYear()
        if (unit.name === "month")
            return d.getMonth()
        var ms = d.getTime()
        return Math.floor((ms + _offset(ms)) / unit.length)
    }
    // The time a bucket stands at (ms since the epoch): 1 January of its year, the first of its month in
    // `year`, or its local start.
    function bucketTime(index, unit, yearOf) {
        if (unit.name === "year")
            return new Date(index, 0, 1).getTime()
        if (unit.name === "month")
            return new Date(yearOf, index, 1).getTime()
        var local = index * unit.length
        // the zone's offset at the moment itself (twice: a change of offset near it moves it)
        var ms = local - _offset(local)
        return local - _offset(ms)
    }
    // The x axis' ticks: one per year or month from start to end, else one per unit and one more.
    function tickCount(start, end, unit) {
        var a = _date(start), b = _date(end)
        if (unit.name === "year")
            return b.getFullYear() - a.getFullYear() + 1
        if (unit.name === "month")
            return (b.getFullYear() - a.getFullYear()) * 12 + b.getMonth() - a.getMonth() + 1
        return Math.ceil((b.getTime() - a.getTime()) / unit.length) + 1
    }
    // The counts of `events` ([{ time, type }]) by type text and bucket: { type: { index: count } }.
    function count(events, unit) {
        var counts = {}
        for (var i = 0; i < events.length; ++i) {
            var e = events[i]
            var type = String(e.type)
            var index = bucketOf(e.time, unit)
            if (counts[type] === undefined)
                counts[type] = {}
            counts[type][index] = (counts[type][index] || 0) + 1
        }
        return counts
    }
    // Everything the chart draws for `events` of the types named in `types` (labels) between start
    // and end: { unit, start, end (Dates), ticks, points: { type: [[x, count]] }, totals: { type: n },
    // maxCount }.
    function build(events, types, start, end) {
        var unit = timeUnit(start, end)
        var from = floorTo(start, unit), to = floorTo(end, unit)
        var counts = count(events || [], unit)
        var first = bucketOf(from, unit), last = bucketOf(to, unit)
        var points = {}, totals = {}, maxCount = 0
        types.forEach(function (type) {
            var byIndex = counts[type] || {}
            var list = []
            for (var i = first; i <= last; ++i) {
                var n = byIndex[i] || 0
                maxCount = Math.max(maxCount, n)
                list.push([bucketTime(i, unit, from.getFullYear()), n])
            }
            points[type] = list
            // every event of the type in the time frame, also one outside the drawn buckets
            var total = 0
            for (var k in byIndex)
                total += byIndex[k]
            totals[type] = total
        })
        return { unit: unit, start: from, end: to, ticks: tickCount(from, to, unit), points: points, totals: totals,
                 maxCount: maxCount }
    }
}
