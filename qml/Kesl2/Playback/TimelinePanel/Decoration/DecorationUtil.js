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
