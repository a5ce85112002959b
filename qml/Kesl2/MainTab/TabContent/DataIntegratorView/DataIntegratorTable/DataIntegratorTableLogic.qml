import QtQuick 2.15
import "../../../../js/QryCtrl.js" as QryCtrl
import "../../../../js/SrvDateCtrl.js" as SrvDateCtrl
import "../../../../js/Logger.js" as Logger
import ".."

// A search of a data source's records and its pages: the search is set up once (initSearch), then
// each page is asked for (searchPage) and the amount counted apart (querySearchAmount, answered in
// parts that add up). What the table shows of a value: server time for "timestamp", the camera
// names for "camera", pictures for data URLs, any other value as it is.
//   logic.searchRecord("Plates", start, end, filters, ["", "S_1"]); logic.switchToPage(2)
QtObject {
    id: logic

    property var plugin: DataIntegratorCommon.plugin
    property string uid: ""
    property var dataModel: null
    property string state: "standby"
    property int currentPage: 1
    property int totalPage: 0
    property int totalAmount: 0
    property string sortRole: "timestamp"
    property bool ascending: false
    // what the last search asked: { category, startTimestamp, endTimestamp, filters, stationList }
    property var params: null
    readonly property string timeFormat: "yyyy/MM/dd hh:mm:ss"
    readonly property var imagePattern: /data:image\/[A-Za-z]+;base64,/

    signal searchAmountRetrieved(int amount, bool completed)
    signal columnsChanged()
    signal pageAnswered()

    function _call(name, args) {
        if (!plugin || typeof plugin[name] !== "function")
            return undefined
        return plugin[name].apply(plugin, args)
    }

    function init(id) {
        uid = String(id)
        dataModel = _call("getDataModel", [uid]) || null
    }
    function roles() {
        return dataModel && typeof dataModel.userRoles === "function"
                ? Array.prototype.slice.call(dataModel.userRoles()).map(String) : []
    }
    function rowCount() {
        if (!dataModel)
            return 0
        return typeof dataModel.rowCount === "function" ? dataModel.rowCount() : (dataModel.count || 0)
    }
    function valueAt(row, role) {
        return dataModel && typeof dataModel.getValue === "function" ? dataModel.getValue(row, role) : undefined
    }
    function title(role) {
        var r = String(role)
        return r.length === 0 ? "" : r.charAt(0).toUpperCase() + r.slice(1)
    }

    // ---- what a cell shows ----
    function claimsImage(value) { return value !== undefined && value !== null && imagePattern.test(String(value)) }
    // the first bytes of base64 text (at most 6, from its first 8 characters)
    function _leadingBytes(data) {
        var alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
        var bits = 0
        var count = 0
        var bytes = []
        for (var i = 0; i < Math.min(8, data.length); ++i) {
            var v = alphabet.indexOf(data.charAt(i))
            if (v < 0)
                break
            bits = (bits << 6) | v
            count += 6
            if (count >= 8) {
                count -= 8
                bytes.push((bits >> count) & 0xff)
            }
        }
        return bytes
    }
    // A picture the engine can draw: whole base64 data that starts as a PNG, JPEG, GIF or BMP does.
    // Anything else shows nothing rather than a picture that fails to decode.
    function isImage(value) {
        if (!claimsImage(value))
            return false
        var text = String(value)
        var data = text.slice(text.search(imagePattern)).replace(imagePattern, "")
        if (data.length === 0 || data.length % 4 !== 0 || !/^[A-Za-z0-9+\/]+={0,2}$/.test(data))
            return false
        var b = _leadingBytes(data)
        var starts = function (sig) { return sig.every(function (x, i) { return b[i] === x }) }
        return starts([0x89, 0x50, 0x4e, 0x47]) || starts([0xff, 0xd8, 0xff]) || starts([0x47, 0x49, 0x46, 0x38])
                || starts([0x42, 0x4d])
    }
    function cameraNames(value) {
        return String(value).split(",").filter(function (id) { return id !== "" }).map(function (id) {
            var name = QryCtrl.qryCameraName(id)
            return name === undefined || name === null || String(name) === "" ? id : String(name)
        }).join(",")
    }
    function getDisplayText(role, value) {
        if (value === undefined || value === null)
            return ""
        if (role === "timestamp")
            return SrvDateCtrl.getFormattedStr(Number(value), timeFormat)
        if (role === "camera")
            return cameraNames(value)
        if (claimsImage(value))
            return ""
        return String(value)
    }
    // per column: whether any value of the page is a picture, and the longest text shown
    function columnFacts() {
        var facts = []
        var n = rowCount()
        roles().forEach(function (role) {
            var fact = { role: role, title: title(role), image: false, longest: "" }
            for (var row = 0; row < n; ++row) {
                var v = valueAt(row, role)
                if (claimsImage(v)) {
                    fact.image = true
                    continue
                }
                var text = getDisplayText(role, v)
                if (text.length > fact.longest.length)
                    fact.longest = text
            }
            facts.push(fact)
        })
        return facts
    }

    // ---- search ----
    function resetSearch() {
        _call("resetDataModel", [uid])
        currentPage = 1
        totalPage = 0
        totalAmount = 0
        state = "standby"
        columnsChanged()
    }
    function searchRecord(category, startTimestamp, endTimestamp, filters, stationList) {
        resetSearch()
        params = { category: String(category), startTimestamp: startTimestamp, endTimestamp: endTimestamp,
                   filters: filters || [], stationList: stationList || [] }
        return _runSearch()
    }
    function _runSearch() {
        if (!params)
            return false
        _call("initSearch", [uid, params.category, params.startTimestamp, params.endTimestamp,
                             DataIntegratorCommon.pageSize, params.filters, sortRole, ascending,
                             DataIntegratorCommon.maxSearchCount, params.stationList])
        if (!requestPage()) {
            Logger.error("Call dataIntegrator searchRecord failed", "DataIntegrator")
            return false
        }
        totalAmount = 0
        if (_call("querySearchAmount", [uid, params.category, params.startTimestamp, params.endTimestamp,
                                        params.filters, 1, DataIntegratorCommon.maxSearchCount,
                                        params.stationList]) !== true)
            Logger.error("Call dataIntegrator querySearchAmount failed", "DataIntegrator")
        return true
    }
    function requestPage() {
        state = "searching"
        if (_call("searchPage", [uid, currentPage - 1]) !== true) {
            state = "notFound"
            return false
        }
        return true
    }
    function switchToPage(page) {
        var last = Math.max(1, totalPage)
        currentPage = Math.max(1, Math.min(Number(page) || 1, last))
        return requestPage()
    }
    function sortBy(role, asc) {
        sortRole = String(role)
        ascending = !!asc
        if (!params)
            return false
        resetSearch()
        return _runSearch()
    }
    function pageAnsweredFor(id, success) {
        if (String(id) !== uid || state !== "searching")
            return
        state = success && rowCount() > 0 ? "done" : "notFound"
        pageAnswered()
    }
    function amountAnsweredFor(id, success, amount, completed) {
        if (String(id) !== uid)
            return
        if (success) {
            totalAmount += Math.max(0, Number(amount) || 0)
            totalPage = Math.ceil(Math.min(totalAmount, DataIntegratorCommon.maxSearchCount) / DataIntegratorCommon.pageSize)
        }
        searchAmountRetrieved(totalAmount, !!completed)
    }

    // ---- export ----
    function exportName() {
        if (!params)
            return ""
        var fmt = "yyyyMMdd_hhmmss"
        return "%1-%2_%3".arg(SrvDateCtrl.getFormattedStr(Number(params.startTimestamp), fmt))
                         .arg(SrvDateCtrl.getFormattedStr(Number(params.endTimestamp), fmt))
                         .arg(params.category.replace(/\//g, ""))
    }
    function exportPath() {
        return typeof ClientSettingsPlugin !== "undefined" && ClientSettingsPlugin && ClientSettingsPlugin.exportPath
                ? String(ClientSettingsPlugin.exportPath) : ""
    }
    function exportCSV() {
        return _call("exportCSV", [uid, totalPage, exportPath(), exportName()]) === true
    }

    property var _answers: Connections {
        target: logic.plugin
        ignoreUnknownSignals: true
        function onSearchResp(id, success) { logic.pageAnsweredFor(id, success) }
        function onQuerySearchAmountResp(id, success, amount, completed) {
            logic.amountAnsweredFor(id, success, amount, completed)
        }
    }
}
