import QtQuick 2.15
import QtQuick.Controls 1.4
import "../../../../Common/Table/ResultTableViewer"
import "../../../../Common/PageSwitcher"
import ".."
import "."

// The logs of a search: one column per role the plug-in's model names (rebuilt when it names
// others), the page switcher under them and the state over an empty result. Every column is as
// wide as its title or its longest shown text, plus a margin, each time the rows change.
//   table.init(); table.startSearching(); ... table.setSearchResponse(true)
Item {
    id: root

    readonly property alias logic: logic
    readonly property var table: tableLoader.item
    readonly property alias pageSwitcher: pages
    readonly property alias statePanel: statePanel
    readonly property string state: logic.state
    property int totalPage: 0
    readonly property int columnMargin: 50

    function init() {
        logic.takeModel()
        rebuild()
    }
    // unload, collect, load: the old columns and their delegates go with the old table
    function rebuild() {
        tableLoader.active = false
        gc()
        tableLoader.active = true
        pages.currentPage = 1
        totalPage = 0
        logic.state = "standby"
    }
    function startSearching() { logic.state = "searching" }
    function setSearchResponse(isSuccess) {
        var amount = logic.logManager ? Number(logic.logManager.logAmount) : 0
        logic.state = isSuccess && amount > 0 ? "done" : "notFound"
    }
    function fitColumns(resultTable) {
        var t = resultTable || tableLoader.item
        if (!t)
            return
        var rows = t.rowCount
        for (var c = 0; c < t.columnCount; ++c) {
            var column = t.getColumn(c)
            var widest = widths.ofTitle(column.title)
            for (var r = 0; r < rows; ++r) {
                var value = logic.dataModel ? logic.dataModel.getValue(r, column.role) : undefined
                widest = Math.max(widest, widths.ofText(t.displayText(column.role, value)))
            }
            column.width = Math.ceil(widest) + columnMargin
        }
    }

    LogTableLogic { id: logic }
    Component.onCompleted: logic.start()

    ColumnTextWidths {
        id: widths
        table: tableLoader.item
    }
    Component {
        id: columnComponent
        TableViewColumn {}
    }
    Loader {
        id: tableLoader
        objectName: "logTableLoader"
        onLoaded: root.fitColumns()
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: pages.top; bottomMargin: 6 }
        sourceComponent: ResultTableViewer {
            id: resultTable
            objectName: "logResultTable"
            type: ResultTableType.log
            logic: root.logic
            model: root.logic.dataModel
            focus: true
            onRowClicked: {
                root.logic.currentRow = row
                forceActiveFocus()
            }
            onSortColumn: root.logic.sortByRoleName(role, ascending)
            onRowCountChanged: root.fitColumns(resultTable)
            Keys.onPressed: {
                if (root.logic.handleKey(event.key, rowCount)) {
                    currentRow = root.logic.currentRow
                    event.accepted = true
                }
            }
            Component.onCompleted: {
                root.logic.roles().forEach(function (role) {
                    addColumn(columnComponent.createObject(this, { role: role, title: qsTranslate("VariableTrans", role) }))
                }, this)
                root.fitColumns(resultTable)
            }
        }
    }
    StatePanel {
        id: statePanel
        objectName: "logStatePanel"
        anchors.fill: tableLoader
        type: ResultTableType.log
        visible: state !== "done"
        state: logic.state
    }
    PageSwitcher {
        id: pages
        objectName: "logPageSwitcher"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        height: 40
        buttonWidth: 40
        buttonHeight: 40
        totalPage: Math.max(1, root.totalPage)
        onClickPrevBtn: logic.switchToPage(currentPage)
        onClickNextBtn: logic.switchToPage(currentPage)
    }
    Connections {
        target: logic.dataModel
        ignoreUnknownSignals: true
        function onUserRolesChanged() { root.rebuild() }
    }
}
