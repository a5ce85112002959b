import QtQuick 2.15

// How wide a result table's texts are in the fonts the table draws them in: a cell's text and a
// column's title (drawn larger). Without a table, the table's default fonts.
//   ColumnTextWidths { id: widths; table: table }
//   col.width = Math.ceil(Math.max(widths.ofText(longest), widths.ofTitle(col.title))) + margin
QtObject {
    id: root

    property Item table: null

    function ofText(text) {
        cells.text = text
        return cells.advanceWidth
    }
    function ofTitle(text) {
        titles.text = text
        return titles.advanceWidth
    }

    readonly property QtObject cells: TextMetrics {
        font.family: root.table ? root.table.textFamily : "Arial"
        font.pixelSize: root.table ? root.table.contentFontSize : 14
    }
    readonly property QtObject titles: TextMetrics {
        font.family: root.table ? root.table.textFamily : "Arial"
        font.pixelSize: root.table ? root.table.titleFontSize : 16
    }
}
