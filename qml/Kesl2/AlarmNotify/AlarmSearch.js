.import KExtension.Preferences 1.0 as Prefs

// The sentence of an alarm pop-up: what happened, told from the trigger's type, event and value.
// Set `qryCtrl` to the device-query script before use (area names of the people-count reports).
//
// The sentence is rich text. Device names, rule names, area names and TCP messages come from the
// server and may hold markup characters; every inserted value is escaped so that it shows as it
// is written and cannot add pictures or links to the card.

var qryCtrl = null

function escapeText(v) {
    return (v === undefined || v === null ? "" : String(v))
        .replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
        .replace(/"/g, "&quot;").replace(/'/g, "&#39;")
        // a "%" kept as is would be taken for a placeholder by the next arg()
        .replace(/%/g, "&#37;")
}

function hintColor() {
    var s = Prefs.Preferences.settings
    var c = s && s.style && s.style.common ? s.style.common.importantHintColor : undefined
    return c ? String(c) : "#f5a623"
}

// An escaped value in the important-hint colour.
function hint(v) {
    return "<font color=\"" + hintColor() + "\">" + escapeText(v) + "</font>"
}

// The JSON object of a trigger value; null when the value is not a JSON object.
function _json(value) {
    if (value === undefined || value === null || value === "")
        return null
    try {
        var o = JSON.parse(String(value))
        return (o !== null && typeof o === "object") ? o : null
    } catch (e) {
        return null
    }
}

// " - " and the rule name of the JSON value; empty without one.
function _rulePart(json) {
    if (!json || json.RuleName === undefined || json.RuleName === null || String(json.RuleName) === "")
        return ""
    return " - " + escapeText(json.RuleName)
}

function _km(knots) {
    return (Number(knots) * 1.852).toFixed(2)
}

var _securityEvents = ["BruteForceAttack", "CyberAttack", "QuarantineEvent"]

function _security(name, which) {
    switch (which) {
    case "BruteForceAttack": return qsTr("%1 brute force attack").arg(name)
    case "CyberAttack": return qsTr("%1 cyber attack").arg(name)
    case "QuarantineEvent": return qsTr("%1 quarantine event").arg(name)
    }
    return ""
}

function _dio(name, event, value) {
    if (value === "Rising")
        return qsTr("%1 %2 has been triggered").arg(name).arg(hint(event))
    if (value === "Falling")
        return qsTr("%1 %2 is normal (now)").arg(name).arg(hint(event))
    return ""
}

function _camEvent(name, event, value) {
    var json
    switch (event) {
    case "DI":
    case "DO":
        return _dio(name, event, value)
    case "Motion":
        var win = parseInt(value, 10)
        return isNaN(win) ? "" : qsTr("%1 has detected motion on window %2").arg(name).arg(win + 1)
    case "FieldDetection":
        json = _json(value)
        if (!json)
            return ""
        return qsTr("%1 has detected intrusion").arg(name) + _rulePart(json) + ":"
                + (String(json.Inside) === "true" ? qsTr("People entering the field") : qsTr("People leaving the field"))
    case "Loitering":
        return qsTr("%1 has detected loitering").arg(name) + _rulePart(_json(value))
    case "LineDetection":
        return qsTr("%1 has detected line crossing").arg(name) + _rulePart(_json(value))
    case "FaceDetection":
        return qsTr("%1 has detected face").arg(name) + _rulePart(_json(value))
    case "MissingObject":
        return qsTr("%1 has detected missing object").arg(name) + _rulePart(_json(value))
    case "AbandonObject":
        return qsTr("%1 has detected unattended object").arg(name) + _rulePart(_json(value))
    case "CrowdDetection":
        json = _json(value)
        if (!json)
            return ""
        var text = qsTr("%1 has detected crowd").arg(name) + _rulePart(json)
        var count = Number(json.InsideCount)
        if (count > 0)
            text += ":" + qsTr("%1 people in %2").arg(escapeText(json.InsideCount)).arg(escapeText(json.DetectAreaReference))
        return text
    case "PIR":
        return qsTr("%1 PIR (Passive infrared) has been triggered").arg(name)
    case "Temperature":
        if (value === "Trigger")
            return qsTr("%1's temperature is out of normal range (14℉ ~ 140℉)").arg(name)
        if (value === "Normal")
            return qsTr("%1's temperature is normal (now)").arg(name)
        return ""
    case "VideoLossRestore":
        if (value === "Loss")
            return qsTr("%1 has detected video loss").arg(name)
        if (value === "Restore")
            return qsTr("%1 has detected video restore").arg(name)
        return ""
    case "Tampering":
        return qsTr("%1 has detected a tampering threat").arg(name)
    case "PPTZTrigger":
        if (value === "Trigger")
            return qsTr("%1 PPTZ has been triggered").arg(name)
        if (value === "Normal")
            return qsTr("%1 PPTZ is normal (now)").arg(name)
        return ""
    }
    return _security(name, event)
}

// Rich text for the trigger; "" for a combination that has no sentence (or a value that should
// be JSON and is not).
function getTriggerTypeDescription(triggerDeviceName, triggerType, triggerEvent, triggerValue) {
    var name = hint(triggerDeviceName)
    var type = triggerType === undefined || triggerType === null ? "" : String(triggerType)
    var event = triggerEvent === undefined || triggerEvent === null ? "" : String(triggerEvent)
    var value = triggerValue === undefined || triggerValue === null ? "" : String(triggerValue)
    var json

    switch (type) {
    case "CamConn":
    case "StationConn":
        if (event === "Lost")
            return qsTr("%1 is disconnected").arg(name)
        if (event === "Connected")
            return qsTr("%1 is connected (now)").arg(name)
        return ""
    case "RecStatus":
        if (event === "Start")
            return qsTr("%1 started recording").arg(name)
        if (event === "Stop")
            return qsTr("%1 stopped recording").arg(name)
        return ""
    case "DIOStatus":
    case "ExtIODevice":
        return _dio(name, event, value)
    case "CamEvent":
        return _camEvent(name, event, value)
    case "FanStatus":
        if (event === "Fine")
            return qsTr("%1 fan resumes operation now").arg(name)
        if (event === "Error")
            return qsTr("%1 fan error").arg(name)
        return ""
    case "GpsConn":
        if (event === "Connected")
            return qsTr("%1 GPS is connected (now)").arg(name)
        if (event === "Lost")
            return qsTr("%1 GPS disconnected").arg(name)
        return ""
    case "GpsSpeed":
        json = _json(value)
        if (!json || isNaN(Number(json.speed)) || isNaN(Number(json.threshold)))
            return ""
        return qsTr("%1 is speeding at %2 km/h (limit: %3 km/h)").arg(name).arg(_km(json.speed)).arg(_km(json.threshold))
    case "Gsensor":
        if (value === "Shake")
            return qsTr("%1 abnormal G-sensor motion detected").arg(name)
        if (value === "Tap")
            return qsTr("%1 abnormal G-sensor tap detected").arg(name)
        return ""
    case "ExtTCPMessage":
        return qsTr("Receive TCP message:%1").arg("<br>" + hint(value))
    case "StorageConn":
        if (event === "Available")
            return qsTr("Storage is now ready for use (now)")
        if (event === "Unavailable")
            return qsTr("Storage failure")
        return ""
    case "StorageCap":
    case "StorageCapacity":
        if (event === "Exhausted")
            return qsTr("%1 storage full").arg(name)
        if (event === "Healthy")
            return qsTr("%1 storage space is available (now)").arg(name)
        return ""
    case "SysVirMem":
        if (event === "Fine")
            return qsTr("System's virtual memory is available (now)")
        if (event === "Low")
            return qsTr("System's virtual memory is too low (less than 256mb)")
        return ""
    case "SysNetwork":
        if (event === "Up")
            return qsTr("System network is connected")
        if (event === "Down")
            return qsTr("System network is disconnected")
        return ""
    case "SysVcaAreaReport":
        json = _json(value)
        if (!json)
            return ""
        var area = qryCtrl && typeof qryCtrl.queryAreaName === "function" ? qryCtrl.queryAreaName(json.AreaId) : ""
        return qsTr("[%1] - Number of remaining people is %2").arg(escapeText(area)).arg(escapeText(json.RemainingPeople))
    }
    if (_securityEvents.indexOf(type) >= 0)
        return _security(name, type)
    return ""
}
