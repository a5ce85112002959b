import QtQuick 2.15
import QtQuick.Controls 1.4
import "../../../../Common/Table/ResultTableViewer"
import "../../EventSearchView"
import ".."
import "."

// A data source's records: a column per field (titled by its name, pictures for data URLs), the
// page switcher and the state panel. A click or Up/Down tells the row's cameras and time, so does a
// double click and Return. A title click sorts the whole search by that field.
//   DataIntegratorTable { onDoubleClicked: detail.setPlayVideoInfo(nodeIdsString, timestamp) }
Item {
    id: root
    objectName: "dataIntegratorTable"

    readonly property alias logic: tableLogic
    readonly property alias table: table
    readonly property alias statePanel: statePanel
    readonly property alias pageSwitcher: pages
    readonly property int imageColumnWidth: 300
    readonly property int textMargin: 60
    property bool hasImage: false

    signal clicked(var nodeIdsString, var timestamp)
    signal doubleClicked(var nodeIdsString, var timestamp)
    signal keyReturn(var nodeIdsString, var timestamp)
    signal searchAmountRetrieved(int amount, bool completed)
    signal exportAnswered(bool success)

    function init(uid) {
        tableLogic.init(uid)
        table.model = tableLogic.dataModel
        // after the table's own start, which takes every column it holds by then as declared
        Qt.callLater(rebuildColumns)
    }
    function clean() {
        tableLogic.params = null
        tableLogic.resetSearch()
    }
    function searchRecord(category, startTimestamp, endTimestamp, filters, stationList) {
        return tableLogic.searchRecord(category, startTimestamp, endTimestamp, filters, stationList)
    }
    function exportCSV() { return tableLogic.exportCSV() }
    function _tell(sig, row) {
        if (row < 0 || row >= tableLogic.rowCount())
            return
        sig(tableLogic.valueAt(row, "camera"), tableLogic.valueAt(row, "timestamp"))
    }
    function rebuildColumns() {
        while (table.columnCount > 0)
            table.removeColumn(0)
        var roles = tableLogic.roles()
        var off = []
        roles.forEach(function (role, i) {
            // made here, not in the table, which would take it as a column of its own first
            table.addColumn(column.createObject(root, { role: role, title: tableLogic.title(role),
                                                        objectName: "dataIntegrateTableColumn" + i }))
            off.push(i)
        })
        table.columnsDisableSortIndicator = off
        hasImage = false
        table.refresh()
    }
    function fitColumns() {
        var facts = tableLogic.columnFacts()
        var image = false
        for (var i = 0; i < facts.length && i < table.columnCount; ++i) {
            var col = table.getColumn(i)
            var content = facts[i].image ? imageColumnWidth : widths.ofText(facts[i].longest)
            col.width = Math.ceil(Math.max(widths.ofTitle(facts[i].title), content)) + textMargin
            image = image || facts[i].image
        }
        hasImage = image
        table.refresh()
    }

    Component { id: column; TableViewColumn {} }
    ColumnTextWidths {
        id: widths
        table: table
    }

    DataIntegratorTableLogic {
        id: tableLogic
        onSearchAmountRetrieved: root.searchAmountRetrieved(amount, completed)
        onColumnsChanged: root.rebuildColumns()
        onPageAnswered: {
            table.currentRow = -1
            if (tableLogic.state === "done")
                root.fitColumns()
        }
    }
    Connections {
        target: tableLogic.plugin
        ignoreUnknownSignals: true
        function onExportCSVResp(id, success) {
            if (String(id) === tableLogic.uid)
                root.exportAnswered(!!success)
        }
    }

    ResultTableViewer {
        id: table
        objectName: "dataIntegratorResultTable"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: pages.top; bottomMargin: 4 }
        visible: tableLogic.state === "done"
        logic: tableLogic
        type: ResultTableType.dataBrennix
        rowHeight: root.hasImage ? 60 : 40
        property bool _keyMove: false
        Keys.onPressed: {
            if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                _keyMove = true
                event.accepted = false
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                root._tell(root.keyReturn, currentRow)
            }
        }
        onCurrentRowChanged: {
            if (_keyMove) {
                _keyMove = false
                root._tell(root.clicked, currentRow)
            }
        }
        onRowClicked: root._tell(root.clicked, row)
        onRowDoubleClicked: root._tell(root.doubleClicked, row)
        onTitleColSelected: tableLogic.sortBy(role, ascending)
    }
    StatePanel {
        id: statePanel
        objectName: "dataStatePanel"
        anchors.fill: table
        type: ResultTableType.dataBrennix
        visible: state !== "done"
        state: tableLogic.state
    }
    EventPageSwitcher {
        id: pages
        objectName: "dataPageSwitcher"
        viewModel: tableLogic
        buttonWidth: 40
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
    }
}
