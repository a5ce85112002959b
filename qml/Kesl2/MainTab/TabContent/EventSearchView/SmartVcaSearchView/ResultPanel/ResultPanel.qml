import QtQuick 2.15
import QtQuick.Controls 1.4
import "../../../../../Common/Table/ResultTableViewer"
import "../.."
import "Component"
import "."

// The results of an event search: the page as a table (list view) or a grid of snapshots (picture
// view), the state panel over an empty area and the page switcher under it. The row last clicked is
// kept with its page and marked again when its page comes back.
//   ResultPanel { viewModel: vm; logic: resultLogic; onRowChosen: detail.updatePanel(row) }
Item {
    id: root

    property var viewModel: null
    property var logic: null
    property string smartSearchKey: ""
    property alias retrieverComponent: snapshots.retrieverComponent
    property alias askDelay: grid.askDelay
    readonly property alias table: table
    readonly property alias grid: grid
    readonly property alias statePanel: statePanel
    readonly property alias pageSwitcher: pages
    readonly property alias snapshotRetriever: snapshots
    readonly property var model: viewModel ? viewModel.eventModel : null
    readonly property bool chartView: viewModel !== null && viewModel.isChartViewDisplayed
    readonly property int textMargin: 30

    signal rowChosen(int row)
    signal rowOpened(int row)
    signal rowPlayed(int row)

    function choose(row) {
        if (viewModel)
            viewModel.selectRow(row)
        rowChosen(row)
    }
    function open(row) {
        if (viewModel)
            viewModel.selectRow(row)
        rowOpened(row)
    }
    // the table's current row and the grid's current cell from the row saved for this page
    function markSaved() {
        var row = viewModel ? viewModel.getSelectedRow(viewModel.currentPage) : -1
        table.selection.clear()
        table.currentRow = row
        if (row >= 0)
            table.selection.select(row)
        grid.currentIndex = row
    }
    function fitColumns() {
        if (!logic || !model)
            return
        var columns = []
        for (var c = 0; c < table.columnCount; ++c)
            columns.push({ role: table.getColumn(c).role, title: table.getColumn(c).title })
        var longest = logic.longestTexts(model, columns)
        for (var k = 0; k < table.columnCount; ++k) {
            var col = table.getColumn(k)
            col.width = Math.ceil(Math.max(widths.ofText(longest[col.role]), widths.ofTitle(col.title))) + textMargin
        }
    }

    ColumnTextWidths {
        id: widths
        table: table
    }

    ResultTableViewer {
        id: table
        objectName: "eventResultTable"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: pages.top; bottomMargin: 4 }
        visible: !root.chartView && root.viewModel !== null && root.viewModel.searchResults > 0
        model: root.model
        logic: root.logic
        type: root.viewModel ? root.viewModel.resultTableType : ResultTableType.eventSearch
        selectionMode: SelectionMode.ExtendedSelection
        TableViewColumn { role: "stationName"; title: "Station"; width: 150 }
        TableViewColumn { role: "deviceName"; title: "Device"; width: 150 }
        TableViewColumn { role: "eventType"; title: "Event type"; width: 150 }
        TableViewColumn { role: "time"; title: "Time"; width: 180 }
        TableViewColumn { role: "description"; title: "Description"; width: 260 }
        onRowClicked: root.choose(row)
        onRowDoubleClicked: root.open(row)
    }
    ThumbnailView {
        id: grid
        objectName: "eventThumbnailView"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: pages.top; bottomMargin: 4 }
        visible: root.chartView && root.viewModel !== null && root.viewModel.searchResults > 0
        model: root.chartView ? root.model : null
        logic: root.logic
        retriever: snapshots
        onRowClicked: root.choose(row)
        onRowDoubleClicked: root.open(row)
        onPlayClicked: {
            if (root.viewModel)
                root.viewModel.selectRow(row)
            root.rowPlayed(row)
        }
    }
    EventStatePanel {
        id: statePanel
        viewModel: root.viewModel
        anchors.fill: grid
        type: root.viewModel ? root.viewModel.resultTableType : ResultTableType.eventSearch
    }
    EventPageSwitcher {
        id: pages
        viewModel: root.viewModel
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
    }
    MultiViewCellSnapshotRetriever {
        id: snapshots
        objectName: "eventSnapshotRetriever"
        smartSearchKey: root.smartSearchKey
        onSnapshotRetrieved: grid.snapshotAnswered(queryId, imageSource)
    }
    Connections {
        target: root.viewModel
        function onCurrentPageChanged() { Qt.callLater(root.markSaved) }
        function onTotalPageChanged() { Qt.callLater(root.markSaved) }
        function onSearchResultsChanged() { Qt.callLater(root.fitColumns) }
        function onStateChanged() {
            if (root.viewModel.state === "init")
                snapshots.clearQueue()
            else if (root.viewModel.state === "done")
                Qt.callLater(root.fitColumns)
        }
    }
    onChartViewChanged: Qt.callLater(markSaved)
}
