import QtQuick 2.15
import QtQuick.Controls 1.4
import "../js/FocusFrame.js" as FocusFrame
import "."

// A table in the product's look: a header that sorts by column (each column keeps its own
// direction; the owner sorts the model on sortColumn), header separators, row lines, scrolling
// helpers. Rows come from any list model; columns are TableViewColumns naming its roles.
TableView {
    id: root

    // the style component Qt made for this view's focus frame; it would outlive the view
    property var _focusFrameStyle: null
    // The list makes no row between frames (no cache): a table that went while its list was making
    // a row there dropped it half made, and Qt then printed the error it had held back for it (the
    // base table's row reads its row item before its completion sets it). Rows scrolled in are made
    // within the frame.
    Component.onCompleted: {
        _focusFrameStyle = FocusFrame.styleComponentOf(root)
        if (flickableItem)
            flickableItem.cacheBuffer = 0
    }
    Component.onDestruction: FocusFrame.release(_focusFrameStyle)

    property int titleHeight: 40
    property int rowHeight: 40
    property int titleFontSize: 16
    property int contentFontSize: 14
    property int titleSpliterHeight: 18
    property int columnMinSize: 70
    property int textBoundaryOffset: 0
    property string textFamily: "Arial"
    property bool enabledTitleBar: true
    property bool enableSpliter: true
    property bool enableRowClickabed: true
    property bool showTitleRowLine: true
    property bool showTitleOverline: true
    property bool showTitleUnderline: true
    property bool showTitleSpliter: true
    property bool showRowUnderline: true
    property bool showRowSpliter: true
    property color lineColor: "#c9c9c9"
    property color spliterColor: "#c9c9c9"
    property color titleSpliterColor: spliterColor
    property color rowColor: "#e6e6e6"
    property color rowHoverColor: "#4dffffff"
    property color rowFocusColor: "#4dffffff"
    property color txtColorUnselect: "#616161"
    property color txtColorSelected: txtColorUnselect
    property color titleBgColor: "#f0f0f0"
    property color titleFontColor: "#616161"
    property color scrollbarBgColor: "#e6e6e6"
    property color scrollbarHandleColor: "#cfcfcf"
    property real scrollbarRadius: 4
    property string ascendingImageSource: "./img/btn_global_upward_black.svg"
    property string descendingImageSource: "./img/btn_global_downward_black.svg"
    property int defaultSortingColIdx: 0
    // bit n set: column n never sorts
    property int ignoredSortingCols: 0
    property int sortingColumn: -1
    // bit n: the direction of column n (set: ascending)
    property int sortingStatus: 0
    property alias focusedRow: root.currentRow
    property var customHeaderDelegate: []

    signal rowSelected(int index, bool manual)
    signal titleColSelected(int columnIdx, string role, bool ascending)
    signal sortColumn(int columnIdx, string role, bool ascending)
    signal wheel(var wheel)
    signal verticalBarScrolling()

    property var _titleItems: ({})
    property var _rowItems: ({})
    property bool _resetting: false

    function clearSelection() {
        selection.clear()
        currentRow = -1
    }
    function goNextItem() {
        if (rowCount <= 0 || currentRow >= rowCount - 1)
            return
        var row = currentRow + 1
        selection.clear()
        selection.select(row)
        currentRow = row
        positionViewAtRow(row, ListView.Contain)
        rowSelected(row, false)
    }
    function getTitleItem(col) { return _titleItems[col] || null }
    // (a row item kept for reuse may show another row by now)
    function getRowItem(row) {
        var item = _rowItems[row]
        return item && item.rowIndex === row ? item : null
    }
    function scrollToTop() { positionViewAtRow(0, ListView.Beginning) }
    function scrollTo(row) { positionViewAtRow(row, ListView.Beginning) }
    function scrollToColumn(col) {
        if (col < 0 || col >= columnCount)
            return false
        var x = 0
        for (var i = 0; i < col; ++i)
            x += getColumn(i).width
        flickableItem.contentX = Math.min(x, Math.max(0, flickableItem.contentWidth - flickableItem.width))
        return true
    }
    function isAscending(col) { return (sortingStatus & (1 << col)) !== 0 }

    // A header click: sorts when the column may sort, reports the click, and resets the indicator
    // so that the same header can be clicked again.
    function _titleClicked(col) {
        var column = getColumn(col)
        var role = column ? column.role : ""
        if ((ignoredSortingCols & (1 << col)) === 0) {
            sortingColumn = col
            sortingStatus ^= (1 << col)
            sortColumn(col, role, isAscending(col))
        }
        titleColSelected(col, role, isAscending(col))
        _resetting = true
        sortIndicatorColumn = -1
        _resetting = false
    }

    sortIndicatorVisible: true
    sortIndicatorColumn: defaultSortingColIdx
    headerVisible: enabledTitleBar
    backgroundVisible: false
    alternatingRowColors: false
    frameVisible: false
    style: KvTableViewStyle { }
    headerDelegate: TableHeaderDelegate { table: root }
    rowDelegate: TableRowDelegate { table: root }
    itemDelegate: TableItemDelegate { table: root }

    onSortIndicatorColumnChanged: if (!_resetting && sortIndicatorColumn >= 0) _titleClicked(sortIndicatorColumn)
    // A click on the column the indicator already marks flips the order and then sets the same
    // column again: clearing the column here lets that assignment report the click, once.
    onSortIndicatorOrderChanged: {
        if (_resetting || sortIndicatorColumn < 0)
            return
        _resetting = true
        sortIndicatorColumn = -1
        _resetting = false
    }
    onClicked: if (enableRowClickabed) rowSelected(row, true)
    // Page Up and Down scroll a screen, once. The base table scrolls in a handler of its inner mouse
    // area that leaves the key unaccepted: while that area holds the focus (a table whose rows came
    // after it was focused) the key went on to the list, which hands it to the same handler again,
    // and one key scrolled two screens. The table answers the key first and accepts it.
    Keys.onPressed: {
        if (event.key === Qt.Key_PageDown || event.key === Qt.Key_PageUp) {
            __listView.scrollIfNeeded(event.key)
            event.accepted = true
        }
    }

    Connections {
        target: root.flickableItem
        function onContentYChanged() { root.verticalBarScrolling() }
    }
}
