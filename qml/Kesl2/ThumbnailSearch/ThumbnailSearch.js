.import "../js/Logger.js" as Logger
.import "../js/SrvDateCtrl.js" as SrvDateCtrl

// The search state of one thumbnail panel (each importer gets its own copy) and the arithmetic
// of its ranges: a range is `sliceNum` snapshot times `srchIntervalSec` apart from its start; the
// range end is the last snapshot's time, not the end of its step. Times are UTC milliseconds.

var sliceNum = 100
var minInterval = 1
var srchIntervalSec = 60
var srchStartTS = Date.now()
var srchEndTS = srchStartTS
var slices = []

// Step choices in seconds and their slider texts.
var intervals = [1, 5, 10, 30, 60, 300, 600, 1800, 3600, 10800, 21600, 43200, 86400, 259200]
var intervalTexts = ["1s", "5s", "10s", "30s", "1min", "5min", "10min", "30min",
                     "1h", "3h", "6h", "12h", "1d", "3d"]
var defaultIntervalText = "1h"

function isTime(v) {
    return typeof v === "number" && isFinite(v)
}
function isStep(v) {
    return typeof v === "number" && isFinite(v) && v >= minInterval
}

// The times start + step * i * 1000 for i = 0 .. num - 1.
function makeSlices(start, intervalSec, num) {
    var list = []
    for (var i = 0; i < num; ++i)
        list.push(start + intervalSec * i * 1000)
    return list
}

// The step that spreads `num` snapshots over [start, end]: at least the smallest step.
// {interval, tooSmall}
function intervalOfRange(start, end, num) {
    var span = end - start
    if (span < num * minInterval * 1000)
        return { interval: minInterval, tooSmall: true }
    return { interval: Math.ceil(span / 1000 / num), tooSmall: false }
}

// Rebuilds the slices from `start` with `intervalSec`; the range follows them.
function rebuild(start, intervalSec) {
    srchIntervalSec = intervalSec
    slices = makeSlices(start, intervalSec, sliceNum)
    srchStartTS = slices.length > 0 ? slices[0] : start
    srchEndTS = slices.length > 0 ? slices[slices.length - 1] : start
    return true
}

function byStartAndInterval(ts, intervalSec) {
    if (!isTime(ts) || !isStep(intervalSec)) {
        Logger.error("Not a start time or interval: " + ts + ", " + intervalSec, "Thumbnail search")
        return false
    }
    return rebuild(ts, Math.round(intervalSec))
}

function byStartEnd(start, end) {
    if (!isTime(start) || !isTime(end)) {
        Logger.error("Not a start or end time: " + start + ", " + end, "Thumbnail search")
        return false
    }
    if (start >= end) {
        Logger.info("Start time is equal and large than end tiem", "Thumbnail search")
        return false
    }
    var r = intervalOfRange(start, end, sliceNum)
    if (r.tooSmall)
        Logger.info("The period between start and end is too small (< " + sliceNum * minInterval + " secs)",
                    "Thumbnail search")
    Logger.info("Adjust time, change interval to: " + r.interval, "Thumbnail search")
    return rebuild(start, r.interval)
}

function byStart(ts) { return byStartEnd(ts, srchEndTS) }
function byEnd(ts) { return byStartEnd(srchStartTS, ts) }
function byInterval(intervalSec) { return byStartAndInterval(srchStartTS, intervalSec) }

function nextPeriod() {
    return rebuild(slices.length > 0 ? slices[slices.length - 1] : srchStartTS, srchIntervalSec)
}
function previousPeriod() {
    var first = slices.length > 0 ? slices[0] : srchStartTS
    var last = slices.length > 0 ? slices[slices.length - 1] : srchEndTS
    return rebuild(first - (last - first), srchIntervalSec)
}

// ---- the step on the slider ----

// The slider's entry for a step: the step's own, else the first longer one, else the last.
function sliderIndexOf(intervalSec) {
    for (var i = 0; i < intervals.length; ++i) {
        if (intervals[i] >= intervalSec)
            return i
    }
    return intervals.length - 1
}

// A step as days, hours, minutes and seconds, each part only when not zero: 5400 -> "1h30min".
function stepText(intervalSec) {
    var s = Math.round(intervalSec)
    var parts = [[86400, "d"], [3600, "h"], [60, "min"], [1, "s"]]
    var text = ""
    for (var i = 0; i < parts.length; ++i) {
        var n = Math.floor(s / parts[i][0])
        s -= n * parts[i][0]
        if (n > 0)
            text += n + parts[i][1]
    }
    return text === "" ? "0s" : text
}

// ---- the hover preview ----

// How a step [time, next] is cut for its preview: {start, interval, count}.
function previewPlan(time, nextTime) {
    var span = nextTime - time
    if (span > 5000)
        return { start: time, interval: Math.floor(span / 1000 / 5), count: 5 }
    return { start: time, interval: 1, count: Math.max(0, Math.floor(span / 1000)) }
}

// The band (0-based) under x when `count` pictures share `width`: band i reaches width * (i + 1) / count.
function bandAt(x, width, count) {
    if (count <= 0 || !(width > 0))
        return -1
    for (var i = 1; i <= count; ++i) {
        if (x <= width * i / count)
            return i - 1
    }
    return count - 1
}

// ---- the grid ----

var cellsPerRowBySize = [6, 5, 4]

function cellsPerRow(sizeIndex) {
    var i = Math.round(sizeIndex)
    return cellsPerRowBySize[Math.max(0, Math.min(cellsPerRowBySize.length - 1, i))]
}

// Width over height of a cell for a camera resolution ("WxH" or {width, height}); a stereo
// camera's picture holds two views side by side, so only half its width counts.
function cellRatio(resolution, stereo) {
    var w = 0, h = 0
    if (typeof resolution === "string") {
        var m = /^\s*(\d+)\s*[xX*]\s*(\d+)\s*$/.exec(resolution)
        if (m) {
            w = Number(m[1])
            h = Number(m[2])
        }
    } else if (resolution && typeof resolution === "object") {
        w = Number(resolution.width)
        h = Number(resolution.height)
    }
    if (!(w > 0 && h > 0))
        return 16 / 9
    return (stereo ? w / 2 : w) / h
}

// The largest box of `ratio` inside w x h: {width, height}.
function fitRatio(w, h, ratio) {
    if (!(w > 0 && h > 0 && ratio > 0))
        return { width: 0, height: 0 }
    if (ratio > w / h)
        return { width: w, height: w / ratio }
    return { width: h * ratio, height: h }
}

// The side of the placeholder's picture in a w x h placeholder.
function placeholderIconSide(w, h) {
    var limit = w * 0.2 + 10
    if (w <= limit || h <= limit)
        return Math.max(0, Math.min(w, h) - 10)
    return Math.min(w * 0.2, 42)
}

// ---- texts ----

function dateFormat() {
    return typeof _GProperty_ !== "undefined" && _GProperty_ && _GProperty_.sysDateFmt ? _GProperty_.sysDateFmt
                                                                                      : "yyyy/MM/dd"
}
// A time in the server's zone as the system's date format and " hh:mm:ss".
function timeText(t) {
    if (!isTime(t))
        return ""
    var fmt = dateFormat() + " hh:mm:ss"
    var s = SrvDateCtrl.getFormattedStr(t, fmt)
    return s === undefined || s === null ? Qt.formatDateTime(new Date(t), fmt) : String(s)
}
