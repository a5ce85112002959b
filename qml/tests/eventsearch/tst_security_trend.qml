import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView/TrendMicroEventSearchView/ResultPanel/LineChart"

// The buckets of the security trend: its time unit, canvas bounds, bucket times and counts, all in
// local time. The suite runs this document again in a zone eight hours from UTC, where a local hour
// or day is not a UTC one.
TestCase {
    id: tc
    name: "SecurityTrend"

    LineChartViewModel { id: trend }

    // local times as [year, month (0-11), day, hour, minute, second]
    function at(c) { return new Date(c[0], c[1], c[2], c[3] || 0, c[4] || 0, c[5] || 0) }
    function events(list) { return list.map(function (e) { return { time: at(e[0]), type: e[1] } }) }

    function test_time_unit_data() {
        return [
            { tag: "the minute differs", start: [2026, 11, 13, 10, 5], end: [2026, 11, 13, 10, 40], unit: "minute", format: "mm", length: 60000 },
            { tag: "one day", start: [2026, 11, 13, 0, 0], end: [2026, 11, 13, 23, 59], unit: "hour", format: "hh", length: 3600000 },
            { tag: "March to April", start: [2026, 2, 1], end: [2026, 3, 15], unit: "month", format: "yyyy/MM", length: 31 * 86400000 },
            { tag: "years", start: [2022, 5, 1], end: [2024, 1, 1], unit: "year", format: "yyyy", length: 365 * 86400000 },
            { tag: "equal to the minute", start: [2026, 11, 13, 10, 5, 1], end: [2026, 11, 13, 10, 5, 50], unit: "second", format: "ss", length: 1000 },
            { tag: "days of one month", start: [2026, 11, 2, 8], end: [2026, 11, 13, 8], unit: "day", format: "MM/dd", length: 86400000 },
            { tag: "across the new year", start: [2025, 11, 31, 23], end: [2026, 0, 1, 1], unit: "year", format: "yyyy", length: 365 * 86400000 }
        ]
    }
    function test_time_unit(data) {
        var u = trend.timeUnit(at(data.start).getTime(), at(data.end))
        compare([u.name, u.format, u.length], [data.unit, data.format, data.length])
    }

    // A one-day search with events at 01:10 and 01:50: 24 hourly points per type, the 01:00 one at 2.
    function test_hours_of_a_day() {
        var list = events([[[2026, 11, 13, 1, 10], "Brute force attack"], [[2026, 11, 13, 1, 50], "Brute force attack"]])
        var d = trend.build(list, ["Brute force attack", "Cyber attack"], at([2026, 11, 13, 0, 0]), at([2026, 11, 13, 23, 59]))
        compare(d.start.getTime(), at([2026, 11, 13]).getTime())
        compare(d.end.getTime(), at([2026, 11, 13, 23]).getTime())
        compare(d.ticks, 24)
        compare(d.maxCount, 2)
        ;["Brute force attack", "Cyber attack"].forEach(function (type) {
            var points = d.points[type]
            compare(points.length, 24, type)
            for (var h = 0; h < 24; ++h) {
                compare(points[h][0], at([2026, 11, 13, h]).getTime(), type + " " + h)
                compare(new Date(points[h][0]).getHours(), h, "at the local hour")
                compare(points[h][1], type === "Brute force attack" && h === 1 ? 2 : 0, type + " " + h)
            }
        })
        compare(d.totals, { "Brute force attack": 2, "Cyber attack": 0 })
    }

    function test_months() {
        var list = events([[[2026, 2, 3, 12], "Cyber attack"], [[2026, 2, 31, 23, 59], "Cyber attack"],
                           [[2026, 3, 1, 0, 0], "Cyber attack"], [[2026, 3, 14], "Quarantine event"]])
        var d = trend.build(list, ["Cyber attack", "Quarantine event"], at([2026, 2, 1]), at([2026, 3, 15]))
        compare(d.unit.format, "yyyy/MM")
        compare(d.ticks, 2)
        compare(d.points["Cyber attack"], [[at([2026, 2, 1]).getTime(), 2], [at([2026, 3, 1]).getTime(), 1]])
        compare(d.points["Quarantine event"], [[at([2026, 2, 1]).getTime(), 0], [at([2026, 3, 1]).getTime(), 1]])
    }

    function test_years() {
        var list = events([[[2022, 11, 31, 23, 59], "Brute force attack"], [[2023, 0, 1, 0, 0], "Brute force attack"],
                           [[2023, 6, 1], "Brute force attack"], [[2024, 0, 20], "Brute force attack"]])
        var d = trend.build(list, ["Brute force attack"], at([2022, 5, 1]), at([2024, 1, 1]))
        compare(d.start.getTime(), at([2022, 0, 1]).getTime())
        compare(d.end.getTime(), at([2024, 0, 1]).getTime())
        compare(d.ticks, 3)
        compare(d.points["Brute force attack"], [[at([2022, 0, 1]).getTime(), 1], [at([2023, 0, 1]).getTime(), 2],
                                                 [at([2024, 0, 1]).getTime(), 1]])
    }

    // Days and minutes: local midnights and local minutes.
    function test_days_and_minutes_data() {
        return [
            { tag: "days", start: [2026, 11, 2, 8], end: [2026, 11, 4, 20], events: [[2026, 11, 3, 0, 0], [2026, 11, 3, 23, 59], [2026, 11, 4, 7]],
              times: [[2026, 11, 2], [2026, 11, 3], [2026, 11, 4]], counts: [0, 2, 1] },
            { tag: "minutes", start: [2026, 11, 13, 10, 5, 30], end: [2026, 11, 13, 10, 7, 10], events: [[2026, 11, 13, 10, 6, 59], [2026, 11, 13, 10, 5, 59]],
              times: [[2026, 11, 13, 10, 5], [2026, 11, 13, 10, 6], [2026, 11, 13, 10, 7]], counts: [1, 1, 0] }
        ]
    }
    function test_days_and_minutes(data) {
        var list = data.events.map(function (e) { return { time: at(e), type: "Cyber attack" } })
        var d = trend.build(list, ["Cyber attack"], at(data.start), at(data.end))
        compare(d.points["Cyber attack"], data.times.map(function (t, i) { return [at(t).getTime(), data.counts[i]] }))
        compare(d.ticks, data.times.length)
    }

    // Counting groups by type text and bucket; types not asked for are not drawn.
    function test_counting() {
        var unit = trend.timeUnit(at([2026, 11, 13, 0]), at([2026, 11, 13, 23]))
        var list = events([[[2026, 11, 13, 1, 10], "A"], [[2026, 11, 13, 1, 50], "A"], [[2026, 11, 13, 1, 5], "B"],
                           [[2026, 11, 13, 2, 0], "A"]])
        var counts = trend.count(list, unit)
        var one = trend.bucketOf(at([2026, 11, 13, 1]), unit), two = trend.bucketOf(at([2026, 11, 13, 2]), unit)
        compare(two - one, 1)
        var expected = { A: {}, B: {} }
        expected.A[one] = 2
        expected.A[two] = 1
        expected.B[one] = 1
        compare(counts, expected)
        var d = trend.build(list, ["B"], at([2026, 11, 13, 0]), at([2026, 11, 13, 23]))
        compare(Object.keys(d.points), ["B"])
        compare(d.maxCount, 1)
    }
}
