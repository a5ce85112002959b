.pragma library

// A server-local time that the clocks skip (the hour a daylight-saving change jumps over) does not
// exist. These functions find the valid times on either side of such a gap, within the entered day:
// searching back stops at 00:00, forward at 23:59, and either after maxSteps candidates, so a day
// whose gap starts at midnight, or a server that answers nothing, ends the search.

var maxSteps = 48

function pad(n) {
    return (n < 10 ? "0" : "") + n
}

function hhmm(t) {
    return pad(t.h) + ":" + pad(t.m)
}

// The next candidate from t: back, a minute above 29 becomes 29, else the hour before at 59;
// forward, a minute below 30 becomes 30, else the next hour at 0. null past the day's bounds.
function step(t, back) {
    var next = back ? (t.m > 29 ? { h: t.h, m: 29 } : { h: t.h - 1, m: 59 })
                    : (t.m < 30 ? { h: t.h, m: 30 } : { h: t.h + 1, m: 0 })
    return (next.h < 0 || next.h > 23) ? null : next
}

// The first candidate from {h, m} that exists on `day` ("yyyy/MM/dd"), or null. exists(text) is
// asked with "yyyy/MM/dd hh:mm:ss" texts.
function search(day, h, m, back, exists) {
    var t = { h: h, m: m }
    for (var i = 0; i < maxSteps; ++i) {
        t = step(t, back)
        if (t === null)
            return null
        if (exists(day + " " + hhmm(t) + ":00"))
            return t
    }
    return null
}

// The last valid time before the gap and the first after it, as "hh:mm"; when one side has none
// that day it takes the other's; null when neither exists.
function validAround(day, h, m, exists) {
    var before = search(day, h, m, true, exists)
    var after = search(day, h, m, false, exists)
    if (before === null && after === null)
        return null
    return { before: hhmm(before || after), after: hhmm(after || before) }
}
