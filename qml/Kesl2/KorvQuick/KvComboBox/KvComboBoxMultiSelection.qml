import QtQuick 2.15
import "."

// A combo box choosing any number of rows, headed by a row that selects or clears them all. The
// text reads `selectAllStr` while every row is selected.
KvComboBox {
    id: root

    property string selectAllStr: "All"
    readonly property bool allSelected: _everyRowIn(dropList.jsSelectedIDList, modelCount)

    headerRowCount: 1
    dropList.singleSelectMode: false
    dropList.beToggle: true
    dropList.maxSelectAmount: Math.max(1, modelCount)
    dropList.listInfo.header: Component {
        SelectAllHeader { hostID: root.dropList; box: root }
    }

    function selectAllItem() { dropList.setSelectIDList(dropList.getAllIDList()) }
    function unselectAllItem() { dropList.cleanSelectIDList(false) }
    function selectItmesByIdx(rows) { dropList.selectItemByRows(rows) }
    function reset() { selectAllItem() }
    function toggleAll() {
        if (_everyRowIn(dropList.jsSelectedIDList, modelCount))
            unselectAllItem()
        else
            selectAllItem()
    }

    function _everyRowIn(ids, count) {
        return count > 0 && ids.length >= count && selectedRows().length === count
    }
    function composeText() {
        if (dropList.jsSelectedIDList.length === 0)
            return ""
        if (_everyRowIn(dropList.jsSelectedIDList, modelCount))
            return selectAllStr
        return selectedNames()
    }
    function clickRow(shownRow) {
        if (shownRow === 0) {
            highlightRow = 0
            toggleAll()
            return
        }
        clickModelRow(shownRow)
    }

    // Rows that left the model leave the selection; the text starts over.
    function modelRowsChanged() {
        var kept = dropList.jsSelectedIDList.filter(function (id) { return dropList.rowOfId(id) >= 0 })
        if (kept.length !== dropList.jsSelectedIDList.length)
            dropList.jsSelectedIDList = kept
        txtInfo.text = ""
    }
}
