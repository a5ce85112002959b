// Time as the server sees it: every conversion goes through the server-information plug-in.
// Times are UTC milliseconds. Without the plug-in every answer is empty (undefined).

function _plugin() {
    return (typeof ServerInfoPlugin === "undefined" || ServerInfoPlugin === null) ? null : ServerInfoPlugin
}

function _first(list) {
    return (list && list.length > 0) ? list[0] : undefined
}

function getFormattedStr(utc, fmt) {
    var p = _plugin()
    return p ? p.getDateTimeString(utc, fmt) : undefined
}

function getUtcOffsetSec(utc) {
    var p = _plugin()
    return p ? p.getUTCOffset(utc) : undefined
}

// A server-local time inside a daylight-saving gap does not exist: the answer is undefined.
function getUtcTimestamp(y, m, d, h, mm, s, msec) {
    var p = _plugin()
    return p ? _first(p.getTimestamp(y, m, d, h, mm, s, msec === undefined ? 0 : msec)) : undefined
}

function getUtcTimestampByDate(date) {
    var p = _plugin()
    return p ? _first(p.getTimestamp(date)) : undefined
}

// The UTC time of a server-local date-time text in the given format; undefined when that local time
// does not exist or the text does not fit the format.
function getUtcTimestampByText(text, fmt) {
    var p = _plugin()
    return p ? _first(p.getTimestamp(text, fmt)) : undefined
}
