import QtQuick 2.15
import "../../../../Common/Table/ResultTableViewer"
import "../../../../js/LocalFileUrl.js" as LocalFileUrl
import "../../../../Common/SearchCriteria/CriteriaRows.js" as CriteriaRows
import ".."
import "."
import "SearchRules.js" as SearchRules

// What a device or analytics event search holds and does: the criteria (devices, time, event types,
// description criteria), the search and its state, the pages of results and the row last chosen,
// the list or picture view and the report export. A flavour gives its event types, device tree,
// settings keys, report name and table type.
//   GeneralEventSearchViewModel { id: vm }      vm.queryEvent(); vm.switchToPage(2); vm.exportFile()
QtObject {
    id: vm

    // ---- what the flavour gives ----
    property var eventTypes: []             // [{ id, name }]
    property string reportName: ""
    property int resultTableType: ResultTableType.eventSearch
    property string deviceModelGetter: ""   // of the topology plug-in
    property string chartViewGetter: ""     // of the client settings
    property string chartViewSetter: ""
    property string queryMethod: "queryEvent"     // of the event-search plug-in
    // the criterion kinds of the type box ([{ id, name }]), the one it shows at first, the type of a
    // new criterion, and what a criterion whose box was never touched sends
    property var criteriaTypes: CriteriaType.list
    property var criteriaTypeShown: CriteriaType.description
    property var newRuleType: CriteriaType.description
    property int criteriaTypeBoxWidth: 110
    property string tagHint: ""
    // the criteria as the plug-in takes them
    property var makeRules: function (criteria) { return SearchRules.toRules(criteria) }
    // an event type's id as the plug-in takes it, from the type box's text
    property var typeIdOf: function (id) { return id }
    // a last line of the report, or null
    property var exportExtra: null

    property var eventSearchPlugin: typeof EventSearchPlugin !== "undefined" ? EventSearchPlugin : null
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var topologyPlugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    // the object that owns the models asked for (the view)
    property var owner: null

    // ---- state ----
    property string state: "init"
    property var startDateTime: 0
    property var endDateTime: 0
    property var stationIdList: []
    property var eventTypeIdList: []
    property bool isTimeValid: true
    readonly property bool allCriteriaValid: isTimeValid && stationIdList.length > 0 && eventTypeIdList.length > 0
    property bool isChartViewDisplayed: false
    readonly property int maxSearchCount: 5000
    property int searchResults: 0
    property string exportProgress: ""
    readonly property int pageSize: 50
    readonly property int totalPage: Math.ceil(searchResults / pageSize)
    property int currentPage: 1
    property var eventModel: null
    property int selectedRow: -1
    property int selectedPage: -1
    property bool searchedOnce: false
    // the criteria rows: type and the tags as JSON text
    property ListModel ruleModel: ListModel {}
    readonly property int maxRuleCount: 3
    readonly property int maxTagCount: 3
    property var exportRoles: [ResultModelRole.stationName, ResultModelRole.deviceName, ResultModelRole.eventType,
                               ResultModelRole.time, ResultModelRole.description]

    signal exportSuccess()
    signal exportFail()
    // the time filter is read when a search starts: [start, end]
    property var readTimeRange: function () { return [startDateTime, endDateTime] }

    property bool _exporting: false

    function _call(obj, name, args) {
        if (!obj || name === "" || typeof obj[name] !== "function")
            return undefined
        return obj[name].apply(obj, args || [])
    }

    function deviceModel(ownerItem) { return _call(topologyPlugin, deviceModelGetter, [ownerItem]) }

    function sourceRowCount() {
        var src = eventModel ? eventModel.sourceModel : null
        if (!src)
            return 0
        return typeof src.rowCount === "function" ? src.rowCount() : (typeof src.count === "number" ? src.count : 0)
    }
    function refreshResults() { searchResults = sourceRowCount() }

    // ---- criteria ----
    function tagsAt(index) { return CriteriaRows.tagsAt(ruleModel, index) }
    // a criterion's type as it was given (kept as JSON text: a kind's name or a number)
    function typeAt(index) { return CriteriaRows.jsonAt(ruleModel, index, "type", undefined) }
    function _typeText(type) { return JSON.stringify(type === undefined ? null : type) }
    function addNewRule(type, tagList) {
        if (ruleModel.count >= maxRuleCount)
            return false
        ruleModel.append({ type: _typeText(type), tags: JSON.stringify((tagList || []).slice(0, maxTagCount)) })
        return true
    }
    // the first criterion stays
    function removeRule(index) { return CriteriaRows.removeRow(ruleModel, index) }
    function updateRule(index, type, tagList) {
        if (index < 0 || index >= ruleModel.count)
            return false
        ruleModel.set(index, { type: _typeText(type), tags: JSON.stringify((tagList || []).slice(0, maxTagCount)) })
        return true
    }
    function rules() {
        var criteria = []
        for (var i = 0; i < ruleModel.count; ++i)
            criteria.push({ type: typeAt(i), tags: tagsAt(i) })
        return makeRules(criteria)
    }

    // ---- search and pages ----
    function queryEvent() {
        if (!allCriteriaValid)
            return false
        var range = readTimeRange()
        startDateTime = range[0]
        endDateTime = range[1]
        state = "init"
        searchResults = 0
        selectedRow = -1
        selectedPage = -1
        switchToPage(1)
        state = "searching"
        searchedOnce = true
        _call(eventSearchPlugin, queryMethod, [stationIdList.slice(), startDateTime, endDateTime,
                                                eventTypeIdList.slice(), rules()])
        return true
    }
    function finishSearch() {
        if (state !== "searching")
            return
        refreshResults()
        switchToPage(1)
        state = "done"
    }
    function switchToPage(pageIndex) {
        var p = Math.max(1, Math.min(Number(pageIndex) || 1, Math.max(1, totalPage)))
        _call(eventModel, "switchToPage", [p])
        currentPage = p
    }
    function selectRow(row) {
        selectedRow = row
        selectedPage = currentPage
    }
    function getSelectedRow(page) { return page === selectedPage ? selectedRow : -1 }

    // ---- views and export ----
    function displayChartView(display) {
        isChartViewDisplayed = display === true
        _call(clientSettings, chartViewSetter, [isChartViewDisplayed])
    }
    function exportPath() { return clientSettings && clientSettings.exportPath ? String(clientSettings.exportPath) : "" }
    function exportFile() {
        exportProgress = "0"
        _exporting = true
        var args = [exportPath(), exportRoles.slice(), reportName]
        if (exportExtra)
            args.push(exportExtra.slice())
        _call(eventSearchPlugin, "exportToCsv", args)
    }
    function finishExport(success) {
        if (!_exporting)
            return
        _exporting = false
        if (success)
            exportSuccess()
        else
            exportFail()
    }
    function openFolder() {
        var url = LocalFileUrl.fromPath(exportPath())
        if (url !== "")
            Qt.openUrlExternally(url)
    }

    function start() {
        isChartViewDisplayed = _call(clientSettings, chartViewGetter, []) === true
        if (ruleModel.count === 0)
            addNewRule(newRuleType, [])
        eventModel = _call(eventSearchPlugin, "getPageModel", [owner]) || null
        _call(eventModel, "setPageSize", [pageSize])
        refreshResults()
    }
    function stop() { _call(eventSearchPlugin, "clearModel", []) }

    property var _plugin: Connections {
        target: vm.eventSearchPlugin
        ignoreUnknownSignals: true
        function onQueryEventFinished() { vm.finishSearch() }
        function onExportFinished(success) { vm.finishExport(success) }
    }
    property var _source: Connections {
        target: vm.eventModel ? vm.eventModel.sourceModel : null
        ignoreUnknownSignals: true
        function onRowsInserted() { if (vm.state === "done") vm.refreshResults() }
        function onRowsRemoved() { if (vm.state === "done") vm.refreshResults() }
        function onModelReset() { if (vm.state === "done") vm.refreshResults() }
    }
}
