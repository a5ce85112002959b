import QtQuick 2.15
import "../../../KorvQuick/KvTableViewer"

// A result table's title: the sorted column's arrow and blue title, unless the column is listed
// without a sort indicator; a splitter unless the column is listed without one.
TableHeaderDelegate {
    readonly property bool indicatorOff: table !== null && table.columnListed(table.columnsDisableSortIndicator, styleData.column)
    arrowShown: sorted && !indicatorOff
    titleColor: table ? (sorted && !indicatorOff ? table.sortedTitleColor : table.titleFontColor) : "#c5cace"
    spliterShown: table !== null && table.showTitleSpliter && styleData.column < table.columnCount - 1
                  && !table.columnListed(table.columnsDisableTitleSpliter, styleData.column)
}
