.pragma library

// The value texts of the Qt Charts kit: grouping, the average and the extremes, and which texts a
// chart shows.

// The number with its whole digits grouped by three with "," (1200 -> "1,200", -1234.5 -> "-1,234.5").
function groupThousands(value) {
    var text = String(value)
    var match = /^(-?)(\d+)(.*)$/.exec(text)
    if (!match)
        return text
    // Grouped by hand: the engine's \B with a look-ahead doubles the separators.
    var digits = match[2], grouped = ""
    while (digits.length > 3) {
        grouped = "," + digits.slice(-3) + grouped
        digits = digits.slice(0, -3)
    }
    return match[1] + digits + grouped + match[3]
}

function _valid(values, invalid) {
    return values.filter(function (v) { return typeof v === "number" && isFinite(v) && v > invalid })
}

// The mean of the values above the invalid value, to the nearest integer; NaN when there is none.
function roundedMean(values, invalid) {
    var valid = _valid(values, invalid)
    if (valid.length === 0)
        return NaN
    return Math.round(valid.reduce(function (a, b) { return a + b }, 0) / valid.length)
}

// {max, min} of the values above the invalid value (both NaN when there is none).
function extremes(values, invalid) {
    var valid = _valid(values, invalid)
    if (valid.length === 0)
        return { max: NaN, min: NaN }
    return { max: Math.max.apply(null, valid), min: Math.min.apply(null, valid) }
}

// Marks each entry {value, shown} (`shown`: its series or set shows every text) with isMax, isMin
// and visible: in max/min mode the largest and smallest valid values show, in all-values mode every
// one, otherwise only the entries of shown series.
function markVisible(entries, invalid, maxMinMode, allValuesMode) {
    var ends = extremes(entries.map(function (e) { return e.value }), invalid)
    entries.forEach(function (e) {
        e.isMax = e.value === ends.max
        e.isMin = e.value === ends.min
        e.text = groupThousands(e.value)
        e.visible = e.shown || allValuesMode || (maxMinMode && (e.isMax || e.isMin))
    })
    return entries
}
