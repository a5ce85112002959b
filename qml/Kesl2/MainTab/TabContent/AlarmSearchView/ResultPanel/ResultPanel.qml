import QtQuick 2.15
import QtQuick.Controls 1.4
import "../../../../Common/Table/ResultTableViewer"
import "../../../../Common/PageSwitcher"
import ".."
import "Component"
import "."

// The alarms of the tab: a table (list mode) or a grid of snapshots (thumbnail mode), the state
// panel over an empty list and, in the search state, the page switcher. In the live state the
// table's first column holds the bell of each sounding alarm and "New" alarms are in yellow. A
// click selects (Ctrl and Shift too), a double click or Enter opens the detail panel; the arrows
// move the selection; Ctrl+A selects all.
//   ResultPanel { viewModel: tabVm }
Item {
    id: root
    objectName: "alarmResultPanel"

    property var viewModel: null
    readonly property var alarmModel: viewModel ? viewModel.alarmModel : null
    readonly property bool isLive: !viewModel || viewModel.isLive
    property alias currentRow: logic.currentRow
    property var selectedRows: []
    // the grid's last clicked cell (for Shift)
    property int previousIndex: -1
    readonly property alias logic: logic
    readonly property alias table: table
    readonly property alias gridView: grid
    readonly property alias statePanel: statePanel
    readonly property alias pageSwitcher: pages
    readonly property int textMargin: 30
    // what a title leaves of its header cell: 10 + the table's text offset at its left, the sort
    // arrow's 10 and 14 at its right
    readonly property int titleMargin: 34 + table.textBoundaryOffset
    readonly property int bellColumnWidth: 45
    // the titled columns: role name and number, title
    readonly property var titledColumns: [
        { name: "nameRole", number: ResultModelRole.name, title: qsTr("Name") },
        { name: "stationRole", number: ResultModelRole.station, title: qsTr("Station") },
        { name: "sourceRole", number: ResultModelRole.source, title: qsTr("Trigger source") },
        { name: "eventTypeRole", number: ResultModelRole.eventType, title: qsTr("Event type") },
        { name: "timeRole", number: ResultModelRole.time, title: qsTr("Time") },
        { name: "statusRole", number: ResultModelRole.status, title: qsTr("Status") }]

    function resetSelection(rows) {
        var list = rows ? Array.prototype.slice.call(rows) : []
        // rows coming and going re-apply the same selection: the cells need not ask again
        if (list.length === selectedRows.length && list.every(function (r, i) { return r === selectedRows[i] }))
            return
        selectedRows = list
        table.selection.clear()
        selectedRows.forEach(function (r) { if (r >= 0 && r < table.rowCount) table.selection.select(r) })
        table.refresh()
    }
    // one row alone, as a click or a key move selects it; the detail panel follows
    function selectRow(row) {
        currentRow = row
        previousIndex = row
        table.currentRow = row
        grid.currentIndex = row
        viewModel.changeSelection([row])
        resetSelection([row])
        viewModel.tableViewSelectionChanged(row)
    }
    function tableClicked(row) {
        var rows = []
        table.selection.forEach(function (r) { rows.push(r) })
        if (rows.length === 0)
            rows = [row]
        currentRow = row
        viewModel.changeSelection(rows)
        selectedRows = rows
        table.refresh()
        viewModel.tableViewSelectionChanged(row)
        forceActiveFocus()
    }
    function selectAll() {
        var rows = []
        for (var r = 0; r < viewModel.rowCount(); ++r)
            rows.push(r)
        viewModel.changeSelection(rows)
        resetSelection(rows)
    }
    function refresh() {
        table.refresh()
        ++grid.revision
    }

    // ---- column widths --------------------------------------------------------------------------
    // Each titled column as wide as the wider of its title and its longest text, each in its own font
    // with its own margins, and the list's spare width shared among them. The longest texts are kept
    // with their rows: a row arriving is measured alone as it comes (an alarm storm would otherwise
    // measure the whole list again for each alarm), and the widths follow once per turn of the event
    // loop, however many rows arrive in it. A longest text going or changing measures the list again.
    QtObject {
        id: widths
        // { role: { text, row } } over the rows listed, while `known`
        property var longest: ({})
        property bool known: false
        property bool whole: true
        function schedule(wholeList) {
            whole = whole || wholeList
            Qt.callLater(widths.apply)
        }
        function forget() { known = false }
        // rows first..last came: the rows held past them moved down
        function arrived(first, last) {
            if (!known)
                return
            var count = last - first + 1
            for (var name in longest) {
                if (longest[name].row >= first)
                    longest[name].row += count
            }
            longest = logic.longestTexts(root.alarmModel, root.titledColumns, first, last, longest)
        }
        // rows first..last went: the list is measured again if a longest text went with them
        function left(first, last) {
            if (!known)
                return
            var count = last - first + 1
            for (var name in longest) {
                var r = longest[name].row
                if (r >= first && r <= last) {
                    known = false
                    return
                }
                if (r > last)
                    longest[name].row -= count
            }
        }
        // rows first..last changed: measured alone, or the list again if a longest text was theirs
        function changed(first, last) {
            if (!known)
                return
            for (var name in longest) {
                var r = longest[name].row
                if (first < 0 || (r >= first && r <= last)) {
                    known = false
                    return
                }
            }
            longest = logic.longestTexts(root.alarmModel, root.titledColumns, first, last, longest)
        }
        function apply() {
            var m = root.alarmModel
            var n = m && typeof m.rowCount === "function" ? m.rowCount() : 0
            if (whole || !known) {
                longest = logic.longestTexts(m, root.titledColumns, 0, n - 1, {})
                known = true
            }
            whole = false
            var fitted = [], natural = 0, fixed = 0
            for (var c = 0; c < table.columnCount; ++c) {
                var col = table.getColumn(c)
                var titled = root.titledColumns.filter(function (t) { return t.name === col.role })[0]
                if (!titled) {
                    fixed += col.width
                    continue
                }
                var w = Math.max(Math.ceil(textWidths.ofText(longest[titled.name].text)) + root.textMargin,
                                 Math.ceil(textWidths.ofTitle(titled.title)) + root.titleMargin)
                fitted.push({ column: col, width: w })
                natural += w
            }
            // a list wider than its texts shares the rest among the columns, each after its own width,
            // rather than leaving it empty past the last one; whole pixels, so no scroll bar comes
            var spare = Math.max(0, Math.floor(table.rowAreaWidth) - fixed - natural)
            var given = 0
            fitted.forEach(function (f, i) {
                var more = i === fitted.length - 1 ? spare - given : Math.floor(spare * f.width / natural)
                given += more
                f.column.width = f.width + more
            })
        }
    }
    Connections {
        target: table
        function onRowAreaWidthChanged() { widths.schedule(false) }
    }
    ColumnTextWidths {
        id: textWidths
        table: table
    }

    ResultPanelLogic {
        id: logic
        viewModel: root.viewModel
        onMoved: root.selectRow(row)
        onOpened: root.viewModel.openDetailPanel(row)
    }

    Keys.onPressed: {
        if ((event.modifiers & Qt.ControlModifier) && event.key === Qt.Key_A) {
            event.accepted = true
            root.selectAll()
            return
        }
        if (event.modifiers & Qt.ControlModifier)
            return
        var step = root.viewModel && root.viewModel.isThumbnailMode ? grid.columns : 1
        if (logic.handleKeyPressed(event.key, step))
            event.accepted = true
    }

    ResultTableViewer {
        id: table
        objectName: "alarmResultTable"
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: root.isLive ? parent.bottom : pages.top }
        visible: !root.viewModel || root.viewModel.isListMode
        model: visible ? root.alarmModel : null
        logic: logic
        viewModel: root.viewModel
        type: ResultTableType.alarmSearch
        selectionMode: SelectionMode.ExtendedSelection
        columnsDisableTitleSpliter: root.isLive ? [0] : []
        // -1: the header past the last column, which the table would mark as sorted while none is
        columnsDisableSortIndicator: [-1, 0, 1, 2, 3, 4, 5, 6]
        sortIndicatorVisible: false
        TableViewColumn { role: "nameRole"; title: qsTr("Name"); width: 150 }
        TableViewColumn { role: "stationRole"; title: qsTr("Station"); width: 150 }
        TableViewColumn { role: "sourceRole"; title: qsTr("Trigger source"); width: 150 }
        TableViewColumn { role: "eventTypeRole"; title: qsTr("Event type"); width: 150 }
        TableViewColumn { role: "timeRole"; title: qsTr("Time"); width: 180 }
        TableViewColumn { role: "statusRole"; title: qsTr("Status"); width: 120 }
        onRowClicked: root.tableClicked(row)
        onRowDoubleClicked: root.viewModel.openDetailPanel(row)
        // rows move to their new places
        Component.onCompleted: {
            if (flickableItem) {
                flickableItem.displaced = moveTransition
                flickableItem.move = moveTransition
            }
        }
    }
    Transition {
        id: moveTransition
        NumberAnimation { properties: "x,y"; duration: 400; easing.type: Easing.OutQuad }
    }
    Component {
        id: bellColumn
        TableViewColumn {
            role: "soundingRole"
            title: ""
            width: root.bellColumnWidth
            resizable: false
            movable: false
            delegate: AlarmSoundDelegate { viewModel: root.viewModel; table: root.table }
        }
    }
    // the bell column stands first in the live state only; placed once the table has taken its own
    // columns (it would take a column added earlier a second time)
    property bool _columnsReady: false
    function placeBellColumn() {
        if (!_columnsReady)
            return
        var has = table.columnCount > 0 && table.getColumn(0).role === "soundingRole"
        if (isLive && !has)
            table.insertColumn(0, bellColumn)
        else if (!isLive && has)
            table.removeColumn(0)
        else
            return
        // the bell's column takes its width from the titled ones
        widths.schedule(false)
    }
    onIsLiveChanged: placeBellColumn()
    Component.onCompleted: Qt.callLater(function () {
        root._columnsReady = true
        root.placeBellColumn()
    })

    ThumbnailViewer {
        id: grid
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: root.isLive ? parent.bottom : pages.top }
        visible: !!root.viewModel && root.viewModel.isThumbnailMode
        model: visible ? root.alarmModel : null
        viewModel: root.viewModel
        selectedRows: root.selectedRows
        onCellClicked: {
            root.currentRow = row
            grid.currentIndex = row
            root.viewModel.clickOnThumbnailView(mouse, row, root.previousIndex)
            root.previousIndex = row
            root.forceActiveFocus()
        }
        onCellDoubleClicked: root.viewModel.openDetailPanel(row)
    }
    StatePanel {
        id: statePanel
        objectName: "alarmStatePanel"
        anchors.fill: grid
        type: ResultTableType.alarmSearch
        visible: state !== "done"
        state: logic.state
    }
    PageSwitcher {
        id: pages
        objectName: "alarmPageSwitcher"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        height: 40
        buttonHeight: 40
        visible: !root.isLive && totalPage > 1
        totalPage: root.viewModel ? Math.max(1, Math.ceil(root.viewModel.alarmModelCount / root.viewModel.pageSize)) : 1
        onClickPrevBtn: root.switchPage(currentPage)
        onClickNextBtn: root.switchPage(currentPage)
    }
    function switchPage(page) {
        var m = viewModel ? viewModel.resultPageModel : null
        if (m && typeof m.switchToPage === "function")
            m.switchToPage(page)
    }

    Connections {
        target: root.viewModel
        ignoreUnknownSignals: true
        function onResetSelection(rows) { root.resetSelection(rows) }
        function onTableViewSelectionChanged(row) {
            root.currentRow = row
            table.currentRow = row
        }
        function onStartSearching() {
            logic.startSearching()
            pages.currentPage = 1
        }
        function onFinishSearching() { logic.finishSearching() }
        function onStateChanged() {
            // (the switcher's own reset would drop its total's binding)
            pages.currentPage = 1
            root.currentRow = -1
            widths.schedule(true)
        }
    }
    Connections {
        target: root.viewModel ? root.viewModel.alarmSearch : null
        ignoreUnknownSignals: true
        function onQueryAlarmFinished() { widths.schedule(true) }
        function onUpdateAlarmFinished() { root.refresh() }
    }
    Connections {
        target: root.alarmModel
        ignoreUnknownSignals: true
        function onRowsInserted(parent, first, last) {
            widths.arrived(first, last)
            // below 50 rows arriving alarms leave the widths as they are
            if (root.viewModel && root.viewModel.rowCount() >= 50)
                widths.schedule(false)
        }
        function onRowsRemoved(parent, first, last) { widths.left(first, last) }
        function onRowsMoved() { widths.forget() }
        function onLayoutChanged() { widths.forget() }
        function onModelReset() {
            widths.forget()
            if (root.viewModel && root.viewModel.rowCount() >= 50)
                widths.schedule(true)
        }
        function onDataChanged(topLeft, bottomRight) {
            widths.changed(topLeft.row, bottomRight.row)
            root.refresh()
        }
    }
    onAlarmModelChanged: widths.forget()
}
