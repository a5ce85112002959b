import QtQuick 2.15
import "../../js/QryCtrl.js" as QryCtrl
import "../../js/SrvDateCtrl.js" as SrvDateCtrl

// The newest records of one camera: a record is a list of { key, value }; its "timestamp" shows in
// server time and its "camera" ids as names; a record that does not name the camera is dropped.
// The newest comes first and at most `maxCount` are kept.
//   logic.receive([{ key: "camera", value: "C_1" }, { key: "plate", value: "KA-100" }])
QtObject {
    id: logic

    property string nodeID: ""
    property int maxCount: 20
    property var records: []
    readonly property string timeFormat: "yyyy/MM/dd hh:mm:ss"

    function cameraNames(ids) {
        return ids.map(function (id) {
            var name = QryCtrl.qryCameraName(id)
            return name === undefined || name === null || String(name) === "" ? id : String(name)
        }).join(",")
    }
    // the record as it shows, or null when it is not for this camera or not a record
    function shown(data) {
        if (!data || typeof data.length !== "number")
            return null
        var out = []
        for (var i = 0; i < data.length; ++i) {
            var entry = data[i]
            if (!entry || entry.key === undefined)
                continue
            var key = String(entry.key)
            var value = entry.value === undefined || entry.value === null ? "" : entry.value
            if (key === "timestamp") {
                var text = SrvDateCtrl.getFormattedStr(Number(value), timeFormat)
                value = text === undefined ? String(value) : text
            } else if (key === "camera") {
                var ids = String(value).split(",").filter(function (id) { return id !== "" })
                if (ids.indexOf(nodeID) < 0)
                    return null
                value = cameraNames(ids)
            }
            out.push({ key: key, value: String(value) })
        }
        return out
    }
    function receive(data) {
        var record = shown(data)
        if (record === null || nodeID === "")
            return false
        var list = [record].concat(records)
        records = list.slice(0, maxCount)
        return true
    }
    function clear() { records = [] }
    onNodeIDChanged: clear()
}
