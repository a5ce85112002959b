import QtQuick 2.15
import ".."

// The event a detail panel shows: the fields of one row of an event-search result model, read by
// role number. A row outside the model, or no model, leaves every field empty.
QtObject {
    id: vm

    property int row: -1
    property string stationName: ""
    property string deviceName: ""
    property string deviceID: ""
    property string time: ""
    property real timestamp: 0
    property var eventType: undefined
    property string description: ""
    readonly property string title: stationName === "" && deviceName === "" ? ""
                                    : qsTr("%1 - %2").arg(stationName).arg(deviceName)
    readonly property bool hasDevice: deviceID !== ""

    function clear() {
        row = -1
        stationName = ""
        deviceName = ""
        deviceID = ""
        time = ""
        timestamp = 0
        eventType = undefined
        description = ""
    }

    function rowCount(model) {
        if (!model)
            return 0
        if (typeof model.rowCount === "function")
            return model.rowCount()
        return typeof model.count === "number" ? model.count : 0
    }
    function roleValue(model, r, role) {
        var v = typeof model.FindItemValue === "function" ? model.FindItemValue(r, role)
                                                          : model.data(model.index(r, 0), role)
        return v === undefined || v === null ? "" : v
    }

    // Reads `r` of `model`; false (fields cleared) when there is no such row.
    function read(model, r) {
        clear()
        if (!(r >= 0 && r < rowCount(model)))
            return false
        row = r
        stationName = String(roleValue(model, r, ModelRoles.stationName))
        deviceName = String(roleValue(model, r, ModelRoles.deviceName))
        deviceID = String(roleValue(model, r, ModelRoles.deviceID))
        time = String(roleValue(model, r, ModelRoles.time))
        var t = Number(roleValue(model, r, ModelRoles.timestamp))
        timestamp = isFinite(t) ? t : 0
        eventType = roleValue(model, r, ModelRoles.eventType)
        description = String(roleValue(model, r, ModelRoles.description))
        return true
    }
}
