import QtQuick 2.15
import "../.."

// What the result area shows of an event row: the event type's label for its id, other values as
// they are; the query id of a device's picture at a moment (counted up per device and time, the same
// for the same pair); and the column widths that fit the longest texts.
QtObject {
    id: logic

    property var eventTypes: []     // [{ id, name }]
    property var _ids: ({})
    property int _lastId: 0

    function getDisplayText(role, value) {
        if (value === undefined || value === null)
            return ""
        if (role === "eventType" || role === ModelRoles.eventType) {
            for (var i = 0; i < eventTypes.length; ++i)
                if (eventTypes[i].id === String(value))
                    return eventTypes[i].name
        }
        return String(value)
    }
    function isImage(value) { return false }

    function queryIdOf(deviceID, timestamp) {
        var key = String(deviceID) + "@" + String(timestamp)
        if (_ids[key] === undefined)
            _ids[key] = ++_lastId
        return _ids[key]
    }

    // The longest text (by characters) of each role's column over the rows of `model`: { role: text }.
    function longestTexts(model, columns) {
        var out = {}
        var n = model && typeof model.rowCount === "function" ? model.rowCount() : 0
        columns.forEach(function (c) { out[c.role] = "" })
        for (var r = 0; r < n; ++r) {
            var index = model.index(r, 0)
            columns.forEach(function (c) {
                var t = getDisplayText(c.role, model.data(index, ModelRoles[c.role]))
                if (t.length > out[c.role].length)
                    out[c.role] = t
            })
        }
        return out
    }
}
