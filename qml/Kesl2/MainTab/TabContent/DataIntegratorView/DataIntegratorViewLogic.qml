import QtQuick 2.15
import "../../../js/LocalFileUrl.js" as LocalFileUrl
import "."

// What the data integration tab does between its panels: a new data source starts over, a search
// goes from the criteria to the table with the chosen source and stations, the counted amount goes
// to the category panel, rows open the detail panel, and the export goes to the plug-in.
QtObject {
    id: logic

    property var view: null
    property var categoryPanel: null
    property var criteriaPanel: null
    property var table: null
    property var detailPanel: null

    signal timelineFocusChanged()

    function changeCategory(category) {
        if (table)
            table.clean()
        if (categoryPanel)
            categoryPanel.resetSearchResult()
        if (criteriaPanel)
            criteriaPanel.changeCategory(category)
        if (detailPanel)
            detailPanel.cleanPlayVideoInfo()
        timelineFocusChanged()
    }
    function search(startTimestamp, endTimestamp, filters) {
        if (!categoryPanel || !table || !criteriaPanel)
            return false
        var category = categoryPanel.getSelectedCategory()
        if (category === "")
            return false
        categoryPanel.startSearching()
        table.searchRecord(category, startTimestamp, endTimestamp, filters, criteriaPanel.currentSelectedIDs.slice())
        return true
    }
    function amountRetrieved(amount, completed) {
        if (categoryPanel)
            categoryPanel.updateAmount(amount, completed)
    }
    function firstCamera(nodeIdsString) {
        return String(nodeIdsString === undefined || nodeIdsString === null ? "" : nodeIdsString).split(",")[0]
    }
    function openDetail(nodeIdsString, timestamp) {
        if (!detailPanel)
            return
        detailPanel.setPlayVideoInfo(nodeIdsString, timestamp)
        detailPanel.show()
        timelineFocusChanged()
    }
    function rowClicked(nodeIdsString, timestamp) {
        if (detailPanel && detailPanel.isOpened)
            openDetail(nodeIdsString, timestamp)
    }
    function rowDoubleClicked(nodeIdsString, timestamp) {
        if (detailPanel && !detailPanel.isOpened)
            openDetail(nodeIdsString, timestamp)
    }
    function rowReturned(nodeIdsString, timestamp) {
        openDetail(nodeIdsString, timestamp)
        if (detailPanel)
            detailPanel.playVideo(firstCamera(nodeIdsString), timestamp)
    }
    function exportRecords() {
        if (table && !table.exportCSV() && categoryPanel)
            categoryPanel.exportButton.showFailedToExport()
    }
    function exportAnswered(success) {
        if (!categoryPanel)
            return
        if (success)
            categoryPanel.exportButton.showExportDone()
        else
            categoryPanel.exportButton.showFailedToExport()
    }
    function openExportFolder() {
        var url = LocalFileUrl.fromPath(table ? table.logic.exportPath() : "")
        if (url !== "")
            Qt.openUrlExternally(url)
    }
}
