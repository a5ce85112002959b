import QtQuick 2.15
import QtQuick.Controls 1.4
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvTableViewer"
import "qrc:/Kesl2/KorvQuick/KvTreeView"
import "qrc:/Kesl2/KorvQuick/js/FocusFrame.js" as FocusFrame
import "../common/Making.js" as Making

// The table viewer over a list model of record items: sorting by header clicks, the ignored
// columns, the scrolling helpers and row selection.
TestCase {
    id: tc
    name: "TableViewer"
    width: 500
    height: 400
    visible: true
    when: windowShown

    function cameras(n) {
        var items = []
        for (var i = 0; i < n; ++i)
            items.push({ idRole: "C_" + i, nameRole: "Camera " + i, ipRole: "10.0.0." + i, typeRole: i % 3 })
        return { kind: "camera", items: items }
    }

    Component {
        id: tableComponent
        KvTableViewer {
            width: 400
            height: 300
            TableViewColumn { role: "idRole"; title: "Id"; width: 120 }
            TableViewColumn { role: "nameRole"; title: "Name"; width: 160 }
            TableViewColumn { role: "ipRole"; title: "IP"; width: 150 }
            TableViewColumn { role: "typeRole"; title: "Type"; width: 100 }
        }
    }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: treeComponent; KvTreeView2 { width: 400; height: 300 } }

    // Qt makes a style component for each scroll view's focus frame, a child of its settings object
    // (alive for the whole run): the view deletes it as it goes, or each table or tree a tab made
    // stayed behind in it.
    function test_view_deletes_its_focus_frame_style_data() {
        return [{ tag: "table", view: tableComponent }, { tag: "tree", view: treeComponent }]
    }
    function test_view_deletes_its_focus_frame_style(data) {
        var view = createTemporaryObject(data.view, tc)
        var style = FocusFrame.styleComponentOf(view)
        verify(style !== null)
        verify(String(style.url).indexOf("FocusFrameStyle.qml") > 0)
        view.destroy()
        // a deleted object's properties read as undefined
        tryVerify(function () { return style.url === undefined }, 5000, "the frame's style component is deleted")
    }

    // A table that goes at any point of the making of its rows prints no error. (A row its list was
    // making between frames, in its cache, was dropped half made, and Qt printed the error it had held
    // back for it: the base table's row reads its row item before its completion sets it.)
    function test_table_gone_at_every_point_of_its_rows_making() {
        compare(Making.errorsWhenGoneAtEveryStep(tc, benchControl, function () {
            var t = createTemporaryObject(tableComponent, tc)
            t.model = modelFixture.build(cameras(60))
            return t
        }), [])
    }

    function makeTable(props) {
        var t = createTemporaryObject(tableComponent, tc, props || {})
        verify(t !== null)
        t.model = modelFixture.build(cameras(20))
        verify(t.model !== null)
        benchControl.waitForFrame(t)
        // A new model leaves the list under the header (the header covers row 0) until the scroll view
        // lays itself out on its next turn of the event loop, which a frame may come before: clicks
        // aimed at rows need the list at its top.
        tryVerify(function () { var r = t.getRowItem(0); return r !== null && r.mapToItem(t, 0, 0).y === t.titleHeight },
                  5000, "the first row under the header")
        return t
    }
    function args(s, i) { return Array.prototype.slice.call(s.signalArguments[i]) }
    function spy(t, name) { return createTemporaryObject(spyComponent, tc, { target: t, signalName: name }) }
    function clickTitle(t, col) {
        var item = t.getTitleItem(col)
        verify(item !== null, "title " + col)
        mouseClick(item)
    }

    function test_cells_show_the_roles() {
        var t = makeTable()
        compare(t.rowCount, 20)
        compare(t.sortIndicatorColumn, 0)
        var row = t.getRowItem(0)
        verify(row !== null)
        var texts = []
        var cells = findChild(t, "tableCellText")
        verify(cells !== null)
        compare(cells.text, "C_0")
    }

    function test_sorting_by_header() {
        var t = makeTable()
        var sorts = spy(t, "sortColumn")
        var titles = spy(t, "titleColSelected")
        clickTitle(t, 2)
        compare(sorts.count, 1)
        compare(args(sorts, 0), [2, "ipRole", true])
        compare(t.sortIndicatorColumn, -1)
        compare(t.sortingColumn, 2)
        verify(t.getTitleItem(2).sorted)
        clickTitle(t, 2)
        compare(args(sorts, 1), [2, "ipRole", false])
        compare(t.sortIndicatorColumn, -1)
        // column 0 keeps its own direction
        clickTitle(t, 0)
        compare(args(sorts, 2), [0, "idRole", true])
        clickTitle(t, 2)
        compare(args(sorts, 3), [2, "ipRole", true])
        compare(titles.count, 4)
        compare(args(titles, 3), [2, "ipRole", true])
    }

    function test_ignored_column_data() {
        return [
            { tag: "column 0 ignored", mask: 1, col: 0, sorts: 0 },
            { tag: "column 0 ignored, 1 sorts", mask: 1, col: 1, sorts: 1 },
            { tag: "columns 1 and 3 ignored", mask: 10, col: 1, sorts: 0 }
        ]
    }
    function test_ignored_column(data) {
        var t = makeTable({ ignoredSortingCols: data.mask })
        var sorts = spy(t, "sortColumn")
        var titles = spy(t, "titleColSelected")
        clickTitle(t, data.col)
        compare(sorts.count, data.sorts)
        compare(titles.count, 1)
        compare(titles.signalArguments[0][0], data.col)
        compare(t.sortIndicatorColumn, -1)
        compare(t.sortingColumn, data.sorts ? data.col : -1)
    }

    function test_scroll_to_column() {
        var t = makeTable({ width: 200 })
        var flick = t.flickableItem
        compare(flick.contentX, 0)
        verify(!t.scrollToColumn(t.columnCount))
        verify(!t.scrollToColumn(-1))
        compare(flick.contentX, 0)
        verify(t.scrollToColumn(2))
        compare(flick.contentX, 120 + 160)
        verify(t.scrollToColumn(0))
        compare(flick.contentX, 0)
    }

    function clickRow(t, row) { mouseClick(t, 50, t.titleHeight + row * t.rowHeight + t.rowHeight / 2) }
    function test_rows() {
        var t = makeTable()
        var selected = spy(t, "rowSelected")
        verify(t.getRowItem(3) !== null)
        clickRow(t, 3)
        compare(selected.count, 1)
        compare(args(selected, 0), [3, true])
        compare(t.focusedRow, 3)
        t.goNextItem()
        compare(t.currentRow, 4)
        verify(t.selection.contains(4))
        verify(!t.selection.contains(3))
        compare(args(selected, 1), [4, false])
        t.scrollTo(15)
        verify(t.flickableItem.contentY > 0)
        t.scrollToTop()
        tryCompare(t.flickableItem, "contentY", t.flickableItem.originY - t.flickableItem.topMargin)
        t.clearSelection()
        compare(t.selection.count, 0)
        compare(t.currentRow, -1)
        // the last row has no next one
        t.currentRow = 19
        t.goNextItem()
        compare(t.currentRow, 19)
    }

    function test_row_clicks_can_be_off() {
        var t = makeTable({ enableRowClickabed: false })
        var selected = spy(t, "rowSelected")
        clickRow(t, 1)
        compare(selected.count, 0)
    }
}
