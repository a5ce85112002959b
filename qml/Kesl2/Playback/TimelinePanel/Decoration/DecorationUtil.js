.pragma library

// What the timeline's decoration layers share: the forms their data come in and the reading of rows.

// "list" (has a length: records with startTimestamp and endTimestamp), "model" (has a count or a
// rowCount: rows with role names) or "unknown" (null, undefined or anything else: shows nothing).
function formOf(v) {
    if (v === null || v === undefined || typeof v !== "object")
        return "unknown"
    if (typeof v.length === "number")
        return "list"
    if (typeof v.count === "number" || typeof v.rowCount === "function")
        return "model"
    return "unknown"
}

// The end of an interval row: its endTimestampRole, else its endUtcTSRole (the two names models
// give the same end).
function endOf(row) {
    if (!row)
        return undefined
    var e = row.endTimestampRole
    return (e === undefined || e === null) ? row.endUtcTSRole : e
}

// The items of a list, a list model (count and get) or a list-valued role; [] for anything else.
function itemsOf(v) {
    if (v === null || v === undefined || typeof v !== "object")
        return []
    if (typeof v.length === "number")
        return Array.prototype.slice.call(v)
    var out = []
    if (typeof v.count === "number" && typeof v.get === "function") {
        for (var i = 0; i < v.count; ++i)
            out.push(v.get(i))
    }
    return out
}

// The intervals of a list or a model as [{start, end}] (rows without both ends left out).
function intervalsOf(v) {
    var form = formOf(v)
    if (form === "unknown")
        return []
    var out = []
    itemsOf(v).forEach(function (r) {
        if (!r)
            return
        var s = form === "list" ? r.startTimestamp : r.startTimestampRole
        var e = form === "list" ? r.endTimestamp : endOf(r)
        if (typeof s === "number" && typeof e === "number" && isFinite(s) && isFinite(e) && e > s)
            out.push({ start: s, end: e })
    })
    return out
}

// Intervals [{start, end}] ready for many span look-ups: sorted by start, each with the greatest
// end up to it (maxEnd), so that a look-up walks only the intervals near the span.
function indexIntervals(intervals) {
    var sorted = intervals.slice().sort(function (a, b) { return a.start - b.start })
    var maxEnd = -Infinity
    sorted.forEach(function (i) {
        maxEnd = Math.max(maxEnd, i.end)
        i.maxEnd = maxEnd
    })
    return sorted
}

// The recorded parts of a span start..end drawn `width` px wide: one {x, width} per interval that
// overlaps it (one that ends at the start or begins at the end does not), clipped to the span, in
// time order. `indexed` comes from indexIntervals.
function recordedParts(indexed, start, end, width) {
    if (!(end > start) || !(width > 0))
        return []
    var scale = width / (end - start)
    // the first interval that begins at or after the end: every one before it begins before the end
    var lo = 0, hi = indexed.length
    while (lo < hi) {
        var mid = (lo + hi) >> 1
        if (indexed[mid].start < end)
            lo = mid + 1
        else
            hi = mid
    }
    var out = []
    for (var k = lo - 1; k >= 0 && indexed[k].maxEnd > start; --k) {
        var i = indexed[k]
        if (i.end <= start)
            continue
        var from = Math.max(i.start, start), to = Math.min(i.end, end)
        out.push({ x: (from - start) * scale, width: (to - from) * scale })
    }
    return out.reverse()
}

// The event types of a merged event item: the distinct types of its sources (each answering
// getData("eventTypeRole"), or a record with eventTypeRole), in order, else its own type.
function eventTypesOf(ownType, sources) {
    var types = []
    itemsOf(sources).forEach(function (s) {
        if (!s)
            return
        var t = typeof s.getData === "function" ? s.getData("eventTypeRole") : s.eventTypeRole
        if (t !== undefined && t !== null && types.indexOf(t) < 0)
            types.push(t)
    })
    if (types.length === 0 && ownType !== undefined && ownType !== null)
        types.push(ownType)
    return types
}
