// The timeline's time arithmetic. Pure: the zone (a function giving the UTC offset in seconds at an
// instant) and the formatting are handed in, so every function runs without items.
// secs: slice length in seconds by zoom level; w: slice width in px; head: time at the left edge.
.import "SrvDateCtrl.js" as SrvDateCtrl

// Start of the wall-clock slice holding utc, moved back by prevSlot slices. The slice grid is laid
// in local time, so labels fall on round local times whatever the zone's offset.
function getSlotDateTimestamp(eRange, utc, prevSlot, secs, utcOffsetSec) {
    var offsetOf = utcOffsetSec === undefined ? SrvDateCtrl.getUtcOffsetSec : utcOffsetSec
    var slice = secs[eRange]
    var s = Math.floor(utc / 1000)
    var local = s + (offsetOf(utc) || 0)
    var into = ((local % slice) + slice) % slice
    return (s - into - (prevSlot || 0) * slice) * 1000
}

function getTSWithOffsetWithoutMs(ts, sec) {
    return (Math.floor(ts / 1000) + sec) * 1000
}

function getTimestampByPos(x, secs, w, head, scale) {
    if (!secs || secs.length === 0 || !(w > 0))
        return head
    return head + x * secs[scale] * 1000 / w
}

function getPosByTimestamp(ts, secs, w, head, scale) {
    if (!secs || secs.length === 0)
        return 0
    return (ts - head) * w / (secs[scale] * 1000)
}

function timeDurationToPixel(v, pxPerMs) {
    return v * pxPerMs
}

function pixelDurationToTime(v, msPerPx) {
    return v * msPerPx
}

// The visible edges after the strip moved from lastContentX to newContentX.
function calcBoundryDateTimestamp(eRange, lastContentX, newContentX, tmlSlot, secs, w, head, tail) {
    var moved = (newContentX - lastContentX) * secs[eRange] * 1000 / w
    return { headTs: head + moved, tailTs: head + tmlSlot * secs[eRange] * 1000 + moved }
}

// The time at the hover cursor's centre as "hh:mm:ss" (formatStr: the formatting, by default the
// timeline's server-aware one).
function updateHoverTickerTime(hover, secs, w, head, scale, formatStr) {
    var format = formatStr === undefined ? SrvDateCtrl.getFormattedStr : formatStr
    return format(getTimestampByPos(hover.x + hover.width / 2, secs, w, head, scale), "hh:mm:ss")
}

// Places a decoration {item, start, end, shown} against the buffered slices head..tail (starts of
// the first and last slice): hidden when it lies wholly outside them, else from max(start, head) to
// min(end, tail), x counted from the visible head. The item is touched only when it is shown or its
// visibility changes, so decorations far from the strip cost a comparison.
function placeDecoration(d, head, tail, visualHead, msPerPx) {
    if (d.end < head || d.start > tail) {
        if (d.shown) {
            d.shown = false
            d.item.visible = false
        }
        return
    }
    if (!(msPerPx > 0))
        return
    var from = Math.max(d.start, head)
    d.item.x = (from - visualHead) / msPerPx
    d.item.width = (Math.min(d.end, tail) - from) / msPerPx
    if (!d.shown) {
        d.shown = true
        d.item.visible = true
    }
}
