import QtQuick 2.15
import "../../../../js/QryCtrl.js" as QryCtrl
import "../../../../js/DiDoQryCtrl.js" as DiDoQryCtrl
import "../../../../js/SrvDateCtrl.js" as SrvDateCtrl
import ".."

// What the log table shows: the time in the server's time, user and description values with names
// in place of node references, and the table's state:
//   getDisplayText("User", "bob@S_2")                      // "bob@Gate station"
//   getDisplayText("Description", "Play S_{S_2}/C_1")      // "Play Gate station/Front door"
// A reference is "S_{id}" elements joined by "/", ending in one (a station), in "C_" and a camera
// number or in "D_" and an I/O device number; each element adds to the station id ("S_{S_2}/S_{S_5}"
// is station S_2/S_5 under S_2). Description texts are read once from left to right, so a name
// that looks like a reference stays as it is.
QtObject {
    id: logic

    property var logManager: typeof LogManagerPlugin !== "undefined" ? LogManagerPlugin : null
    property var dataModel: null
    // "standby", "searching", "done" or "notFound"
    property string state: "standby"
    property int currentRow: -1

    readonly property var referencePattern: /(?:S_\{[^}]*\}\/)*(?:C_\d+|D_\d+|S_\{[^}]*\})/g

    function _call(name, args) {
        if (logManager && typeof logManager[name] === "function")
            return logManager[name].apply(logManager, args || [])
        return undefined
    }
    function start() { _call("setPageSize", [LogSearchCommon.pageSize]) }
    function takeModel() {
        dataModel = _call("getDataModel", []) || null
        return dataModel
    }
    function roles() {
        return dataModel && typeof dataModel.userRoles === "function" ? Array.prototype.slice.call(dataModel.userRoles()) : []
    }
    function switchToPage(page) {
        state = "searching"
        _call("switchToPage", [page])
        state = "done"
    }
    function sortByRoleName(role, ascending) { _call("sortByRoleName", [role, ascending]) }

    function stationName(nodeId) {
        var name = QryCtrl.qryDeviceName(nodeId)
        return name === undefined || name === null ? "" : String(name)
    }
    function userText(value) {
        var text = String(value)
        var at = text.lastIndexOf("@")
        if (at < 0)
            return text
        var name = stationName(text.slice(at + 1))
        return text.slice(0, at + 1) + (name !== "" ? name : "CMS")
    }
    function referenceName(reference) {
        var names = []
        var stationId = ""
        var element = /S_\{([^}]*)\}/g
        var m
        while ((m = element.exec(reference)) !== null) {
            stationId = stationId === "" ? m[1] : stationId + "/" + m[1]
            var name = stationName(stationId)
            if (name !== "")
                names.push(name)
        }
        var tail = /(C|D)_(\d+)$/.exec(reference)
        if (tail) {
            var nodeId = (stationId === "" ? "" : stationId + "/") + tail[1] + "_" + tail[2]
            var last = tail[1] === "C" ? QryCtrl.qryCameraName(nodeId) : DiDoQryCtrl.qryDiDoName(nodeId)
            if (last !== undefined && last !== null && String(last) !== "")
                names.push(String(last))
        }
        return names.join("/")
    }
    function descriptionText(value) {
        return String(value).replace(referencePattern, function (reference) { return referenceName(reference) })
    }
    function getDisplayText(role, value) {
        if (value === undefined || value === null)
            return ""
        if (role === "Time") {
            var t = SrvDateCtrl.getFormattedStr(Number(value), "yyyy/MM/dd hh:mm:ss")
            return t === undefined || t === null ? "" : String(t)
        }
        if (role === "User")
            return userText(value)
        if (role === "Description")
            return descriptionText(value)
        return String(value)
    }
    function isImage(value) { return false }
    function showHighlight(row) { return false }

    // Up and Down move the current row within the rows there are.
    function handleKey(key, rows) {
        if (rows <= 0 || (key !== Qt.Key_Up && key !== Qt.Key_Down))
            return false
        var to = key === Qt.Key_Down ? (currentRow < 0 ? 0 : currentRow + 1) : currentRow - 1
        if (to >= 0 && to < rows)
            currentRow = to
        return true
    }
}
