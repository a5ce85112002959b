.pragma library

// Node ids, value checks and small text helpers shared by the whole program (one instance).
// A node id is the camera id for a camera of the signed-in station, or the relay path (station ids
// joined by "/"), "/" and the camera id for a camera of a sub-station.

var patternIp = /^(([0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])\.){3}([0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])$/
var patternDoaminName = /^(([a-zA-Z0-9]|[a-zA-Z0-9][a-zA-Z0-9\-]*[a-zA-Z0-9])\.)*([A-Za-z0-9]|[A-Za-z0-9][A-Za-z0-9\-]*[A-Za-z0-9])$/

function _text(v) {
    return (v === undefined || v === null) ? "" : String(v)
}

function getCameraId(nodeId) {
    var id = _text(nodeId)
    var last = id.substring(id.lastIndexOf("/") + 1)
    var m = last.match(/.*[A-Z]_[0-9a-z{}-]*/)
    return m ? m[0] : ""
}

function getRelayPath(nodeId) {
    var id = _text(nodeId)
    var i = id.lastIndexOf("/")
    return i < 0 ? "" : id.substring(0, i)
}

function isRootStationCamera(nodeId) {
    return _text(nodeId).indexOf("/") < 0
}

function regulateValue(value, max, min) {
    return Math.max(min, Math.min(value, max))
}

// Whole units, largest first; a zero remainder is written as "0s".
function _durationText(sec) {
    if (sec < 60)
        return sec + qsTr("s")
    var unit, size
    if (sec < 3600) { unit = qsTr("m"); size = 60 }
    else if (sec < 86400) { unit = qsTr("h"); size = 3600 }
    else { unit = qsTr("d"); size = 86400 }
    return Math.floor(sec / size) + unit + " " + _durationText(sec % size)
}

function secondToFormatString(sec) {
    var n = parseInt(sec, 10)
    if (isNaN(n) || n < 0)
        return "0" + qsTr("s")
    if (n === 0)
        return "1" + qsTr("s")
    return _durationText(n)
}

function verifyIP(strIP) {
    var s = _text(strIP)
    return patternIp.test(s) || patternDoaminName.test(s)
}

function verifyPort(strPort) {
    var n = parseInt(_text(strPort), 10)
    return !isNaN(n) && n >= 1 && n <= 65535
}

function _group() {
    return Math.floor((1 + Math.random()) * 0x10000).toString(16).substring(1)
}

function guid() {
    return _group() + _group() + "-" + _group() + "-" + _group() + "-" + _group() + "-" + _group() + _group() + _group()
}
