import QtQuick 2.15
import "../../../js/LocalFileUrl.js" as LocalFileUrl
import "."

// What the log search tab does with the log plug-in: a search resets the results, names the
// export file and starts the query; the plug-in's answers set the table's state, the title's count
// and the pages (at most 5000 logs, 50 a page); the export writes a CSV file into the export folder.
QtObject {
    id: logic

    property var logManager: typeof LogManagerPlugin !== "undefined" ? LogManagerPlugin : null
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var titlePanel: null
    property var logTable: null

    function _call(name, args) {
        if (logManager && typeof logManager[name] === "function")
            return logManager[name].apply(logManager, args || [])
        return undefined
    }
    function exportPath() { return clientSettings && clientSettings.exportPath ? String(clientSettings.exportPath) : "" }

    function search(category, logGroupType, ruleList, severity, includeLowerLevel, status, startTime, endTime,
                    selectedStations, categoryText, typeText) {
        _call("resetDataModel", [])
        titlePanel.resetSearchResult()
        // a new result starts on its first page
        logTable.pageSwitcher.currentPage = 1
        titlePanel.exportFileName = LogSearchCommon.exportFileName(startTime, endTime, categoryText, typeText)
        var started = _call("queryLog", [category, logGroupType, ruleList, severity, includeLowerLevel, status,
                                         startTime, endTime, selectedStations]) === true
        if (started) {
            logTable.startSearching()
            titlePanel.startSearching()
        } else {
            logTable.setSearchResponse(false)
            titlePanel.finishSearching()
        }
        return started
    }
    function exportLogs() { _call("exportCSV", [exportPath(), titlePanel.exportFileName]) }
    function openFolder() {
        var url = LocalFileUrl.fromPath(exportPath())
        if (url !== "")
            Qt.openUrlExternally(url)
    }
    function amountChanged() {
        var amount = logManager ? Number(logManager.logAmount) || 0 : 0
        titlePanel.searchResults = amount
        logTable.totalPage = LogSearchCommon.pageCount(amount)
    }

    property Connections _answers: Connections {
        target: logic.logManager
        ignoreUnknownSignals: true
        function onQueryLogResponse(success, finish) {
            logic.logTable.setSearchResponse(success)
            if (finish)
                logic.titlePanel.finishSearching()
        }
        function onLogAmountChanged() { logic.amountChanged() }
        function onExportCSVResponse(success) {
            if (success)
                logic.titlePanel.exportButton.showExportDone()
            else
                logic.titlePanel.exportButton.showFailedToExport()
        }
    }
}
