.pragma library

// Week-grid arithmetic and the schedule content document.
//
// The grid has 7 day columns (Sunday first) and 24 hour rows, a 1-pixel line after every cell, so
// day d starts at x = d * (cellWidth + 1) and hour t at y = t * (cellHeight + 1). Times are hours in
// half-hour steps (8.5 = 08:30); a region spans the days [left, right) and the hours [top, bottom).
//
//   timeAt(26, 20) -> 1.5      startTimeAt(26, 20) -> 1      dayAt(151, 100) -> 1
//   parseContent('{"Rectangles":[{"Left":1,"Right":4,"Top":8,"Bottom":12,...}]}')
//       -> { regions: [{left: 1, right: 4, top: 8, bottom: 12, recordingType: 0, triggerEvents: {...}}],
//            invalid: false }

var dayCount = 7
var hourCount = 24
var continuousMode = "Continuous"
var eventMode = "Event"
// RecordingType's values (a script library cannot read the singleton)
var continuousType = 0
var eventType = 1

function clamp(v, low, high) { return Math.max(low, Math.min(high, v)) }

// The time at a vertical position: the whole hours above it, and for the part of a cell under it
// half an hour when it reaches into the first half, an hour when past the half.
function timeAt(pos, cellHeight) {
    var step = cellHeight + 1
    var hours = Math.floor(pos / step)
    var minutes = (pos - hours * step) / (cellHeight / 2) * 30
    if (minutes > 30)
        hours += 1
    else if (minutes > 0)
        hours += 0.5
    return clamp(hours, 0, hourCount)
}

// The start of the half hour a position lies in.
function startTimeAt(pos, cellHeight) {
    var t = timeAt(pos, cellHeight)
    return t >= 0.5 ? t - 0.5 : t
}

// The day line nearest a position: the column it lies in, or the next once past the half of it.
function dayAt(pos, cellWidth) {
    var step = cellWidth + 1
    var day = Math.floor(pos / step)
    if (pos - day * step > cellWidth / 2)
        day += 1
    return clamp(day, 0, dayCount)
}

// The day line at or after a position: an edge dragged into a column takes the whole column.
function dayWhileResizing(pos, cellWidth) {
    var step = cellWidth + 1
    var day = Math.floor(pos / step)
    if (pos - day * step > 0)
        day += 1
    return clamp(day, 0, dayCount)
}

// The nearest half hour to a vertical position (a region being moved keeps its height).
function nearestHalfHour(pos, cellHeight) {
    return Math.round(pos / (cellHeight + 1) * 2) / 2
}

function pad2(n) { return (n < 10 ? "0" : "") + n }

// 8.5 -> "08:30"
function clockText(hours) {
    var whole = Math.floor(hours)
    return pad2(whole) + ":" + (hours - whole >= 0.5 ? "30" : "00")
}

// "08:30~12:00"
function spanText(top, bottom) { return clockText(top) + "~" + clockText(bottom) }

function isMinimal(left, right, top, bottom) { return right - left >= 1 && bottom - top >= 0.5 }

var eventKeys = ["motion", "pir", "tampering", "pptz", "lineDetection", "fieldDetection", "loitering",
                 "faceDetection", "missingObject", "abandonObject", "crowdDetection", "di"]
var diOptionKeys = ["traditional", "activatedToNormal", "normalToActivated"]
var stateKeys = ["recordingStateTrigger", "recordingStateNormal"]

// The trigger map of a new region.
function defaultTriggerEvents() {
    return { motion: true, pir: true, tampering: true, pptz: true, lineDetection: true, fieldDetection: true,
             loitering: true, crowdDetection: true, di: true, traditional: true, activatedToNormal: false,
             normalToActivated: false, recordingStateTrigger: true, recordingStateNormal: true }
}

// A stored trigger map as a region keeps it: known keys with true or false values only, and exactly
// one digital-input option; a map with none or several options gets traditional recording with both
// states on. A value that is not an object gives the default map.
function normalisedTriggerEvents(map) {
    if (map === null || typeof map !== "object" || Array.isArray(map))
        return defaultTriggerEvents()
    var out = {}
    eventKeys.concat(diOptionKeys, stateKeys).forEach(function (k) {
        if (map.hasOwnProperty(k))
            out[k] = map[k] === true
    })
    var chosen = diOptionKeys.filter(function (k) { return out[k] === true }).length
    if (chosen !== 1) {
        out.traditional = true
        out.activatedToNormal = false
        out.normalToActivated = false
        out.recordingStateTrigger = true
        out.recordingStateNormal = true
    }
    return out
}

function isWhole(v) { return typeof v === "number" && isFinite(v) && Math.floor(v) === v }
function isHalfStep(v) { return typeof v === "number" && isFinite(v) && Math.floor(v * 2) === v * 2 }

// A stored record becomes a region only when it lies on the grid: whole days 0 <= Left < Right <= 7
// and half hours 0 <= Top < Bottom <= 24. Anything else (the -1 that marks a cleared record, text,
// fractions, a reversed or empty span) would make a region that cannot be seen or edited.
function regionOfRecord(record) {
    if (record === null || typeof record !== "object" || Array.isArray(record))
        return null
    var l = record.Left, r = record.Right, t = record.Top, b = record.Bottom
    if (!isWhole(l) || !isWhole(r) || !(l >= 0 && l < r && r <= dayCount))
        return null
    if (!isHalfStep(t) || !isHalfStep(b) || !(t >= 0 && t < b && b <= hourCount))
        return null
    return { left: l, right: r, top: t, bottom: b,
             recordingType: record.RecordingMode === eventMode ? eventType : continuousType,
             triggerEvents: normalisedTriggerEvents(record.triggerEvents) }
}

// The regions of a content text in stored order, and whether anything in it was not a region.
function parseContent(text) {
    var doc
    try {
        doc = JSON.parse(String(text))
    } catch (e) {
        return { regions: [], invalid: true, error: "the schedule is not JSON: " + e.message }
    }
    if (doc === null || typeof doc !== "object" || !Array.isArray(doc.Rectangles))
        return { regions: [], invalid: true, error: "the schedule has no \"Rectangles\" list" }
    var regions = []
    var skipped = 0
    doc.Rectangles.forEach(function (record) {
        var region = regionOfRecord(record)
        if (region)
            regions.push(region)
        else
            ++skipped
    })
    return { regions: regions, invalid: skipped > 0,
             error: skipped > 0 ? skipped + " schedule record(s) off the week grid skipped" : "" }
}

// The stored record of a region, keys in the stored order.
function recordOfRegion(region) {
    var events = {}
    var map = region.triggerEvents || {}
    Object.keys(map).forEach(function (k) { events[k] = map[k] })
    return { Left: region.left, Right: region.right, Top: region.top, Bottom: region.bottom,
             RecordingMode: region.recordingType === eventType ? eventMode : continuousMode,
             triggerEvents: events }
}
