import QtQuick 2.15
import QtQuick.Controls 1.4
import KExtension.Preferences 1.0
import "../../../KorvQuick/KvTableViewer"

// The table of a search view's results. The view's logic decides what a cell shows: it may offer
// getDisplayText(role, value) (a cell's text; without it cells stay empty), isImage(value) (the
// value is a picture's source) and showHighlight(row) (the row's texts in yellow). A selected row is
// framed: the rows the view model's isSelected(row) names, or the current row without one.
KvTableViewer {
    id: root

    property var logic: null
    property var viewModel: null
    property int type: 0
    // column indexes without a header splitter / without the sort arrow and its title colour
    property var columnsDisableTitleSpliter: []
    property var columnsDisableSortIndicator: []
    property color highlightTextColor: "#f0c210"
    property color sortedTitleColor: "#44a8f4"
    property color selectedFrameColor: (Preferences.settings.style && Preferences.settings.style.common
                                        && Preferences.settings.style.common.globalColor) || "#1c8cd4"
    // changes whenever what the logic or the view model answers may have changed; the delegates
    // read it so that their bindings ask again
    property int revision: 0

    signal rowClicked(int row)
    signal rowDoubleClicked(int row)

    // the logic's or the view model's answers changed (a finished update, a new selection)
    function refresh() { ++revision }

    function hasFunction(obj, name) { return !!obj && typeof obj[name] === "function" }
    function displayText(role, value) {
        if (value === undefined || value === null || !hasFunction(logic, "getDisplayText"))
            return ""
        var text = logic.getDisplayText(role, value)
        return text === undefined || text === null ? "" : String(text)
    }
    function isImage(value) {
        return value !== undefined && value !== null && hasFunction(logic, "isImage") && !!logic.isImage(value)
    }
    function isHighlighted(row) { return row >= 0 && hasFunction(logic, "showHighlight") && !!logic.showHighlight(row) }
    function isRowSelected(row) {
        if (row < 0)
            return false
        return hasFunction(viewModel, "isSelected") ? !!viewModel.isSelected(row) : row === currentRow
    }
    function columnListed(list, col) { return !!list && Array.prototype.indexOf.call(list, col) >= 0 }
    // the width a row's hover cover and frame take: the visible width (rows are drawn where the
    // view shows, whatever its horizontal scroll), without the scroll bar while it shows
    readonly property real rowAreaWidth: viewport ? viewport.width : width

    defaultSortingColIdx: -1
    textBoundaryOffset: 5
    showRowSpliter: false
    showTitleOverline: true
    showTitleUnderline: true
    rowColor: "transparent"
    // the search tabs' own background: the title stays over the rows that scroll under it, and a
    // transparent one let them show through
    titleBgColor: "#141517"
    titleFontColor: "#c5cace"
    txtColorUnselect: "#e0e0e0"
    lineColor: "#43484c"
    spliterColor: "#43484c"
    rowHoverColor: "#1affffff"
    scrollbarBgColor: "#2b3033"
    scrollbarHandleColor: "#5a5f64"
    rowFocusColor: "transparent"
    ascendingImageSource: Qt.resolvedUrl("./img/btn_global_upward.svg")
    descendingImageSource: Qt.resolvedUrl("./img/btn_global_downward.svg")

    headerDelegate: ResultTableHeaderDelegate { table: root }
    rowDelegate: ResultTableRowDelegate { table: root }
    itemDelegate: ResultTableItemDelegate { table: root }

    onClicked: {
        currentRow = row
        rowClicked(row)
    }
    onDoubleClicked: rowDoubleClicked(row)
    // Without a current row the list has no row to hold the focus and the table itself would keep it,
    // where no key reaches the list's paging: the list takes it.
    onActiveFocusChanged: if (activeFocus && flickableItem) flickableItem.forceActiveFocus()
    onViewModelChanged: refresh()
    onLogicChanged: refresh()
    // Rows scrolled out are kept and handed the rows scrolled in, instead of being destroyed and made
    // again: paging through a large result made a screen of rows and cells at every step. The
    // delegates show only what their bindings read, so a row taken over shows its new row whole;
    // a column whose delegate keeps a state of its own restores it when its row changes.
    // The list makes no row between frames (no cache): a row it was making there when the result
    // changed or was emptied was dropped half made, and Qt then printed the errors it had held back
    // for it (the base table's row reads its row item before its completion sets it). Rows ahead are
    // made within frames instead, below.
    Component.onCompleted: {
        if (!flickableItem)
            return
        flickableItem.reuseItems = true
        flickableItem.cacheBuffer = 0
    }

    // A fresh result (a new model, or rows in an empty one) makes the rows of its second screen while
    // the operator reads the first: the list's display margin below the view grows a few rows a frame
    // after the first screen is drawn (the list makes the rows there whole in the frame's layout) up
    // to a screen, and goes back to none once those rows are made (or at the first scroll, or after a
    // few seconds): the rows it lets go then wait for reuse, so the first Page Down takes rows made
    // already instead of making a whole screen at once. Kept wide, the list would make a screen
    // ahead at every page and keep twice the rows while a live list grows.
    readonly property int _aheadRowsAFrame: 3
    // the margin the rows ahead fill
    property real _aheadMargin: 0
    // where the first screen starts (from the list's origin: a header laid out later moves both)
    property real _aheadFrom: 0
    property int _aheadLastRow: -1
    // the list had no row (a row arriving then starts a fresh result)
    property bool _wasEmpty: true
    function _makeNextScreenAhead() {
        if (!flickableItem || flickableItem.count <= 0)
            return
        var screen = Math.ceil(Math.max(flickableItem.height, root.height))
        _aheadFrom = flickableItem.contentY - flickableItem.originY
        _aheadMargin = screen
        _aheadLastRow = Math.min(flickableItem.count, Math.ceil(2 * screen / Math.max(1, rowHeight))) - 1
        aheadMade.ticks = 0
        aheadMade.restart()
    }
    function _stopMakingAhead() {
        aheadMade.stop()
        if (flickableItem)
            flickableItem.displayMarginEnd = 0
    }
    Timer {
        id: aheadMade
        property int ticks: 0
        interval: 16
        repeat: true
        onTriggered: {
            var list = root.flickableItem
            if (!list || root.getRowItem(root._aheadLastRow) !== null || ++ticks >= 200)
                root._stopMakingAhead()
            else
                list.displayMarginEnd = Math.min(root._aheadMargin, list.displayMarginEnd + root._aheadRowsAFrame * root.rowHeight)
        }
    }

    // a new result starts without a current row (the list makes its first row current when it
    // takes a model)
    Connections {
        target: root.flickableItem
        function onModelChanged() {
            root.currentRow = -1
            root._stopMakingAhead()
            root._makeNextScreenAhead()
            root._wasEmpty = root.flickableItem.count === 0
        }
        function onCountChanged() {
            if (root.flickableItem.count === 0)
                root._stopMakingAhead()
            else if (root._wasEmpty)
                root._makeNextScreenAhead()
            root._wasEmpty = root.flickableItem.count === 0
        }
        function onContentYChanged() {
            if (Math.abs(root.flickableItem.contentY - root.flickableItem.originY - root._aheadFrom) >= 1)
                root._stopMakingAhead()
        }
    }
}
