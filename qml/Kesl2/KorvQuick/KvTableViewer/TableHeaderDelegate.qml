import QtQuick 2.15

// A header cell: the title, the sort arrow of the sorted column, separators and lines.
Rectangle {
    id: cell
    property var table: null
    readonly property bool sorted: table !== null && table.sortingColumn === styleData.column
    // what a table built on this one may change per column
    property bool arrowShown: sorted
    property color titleColor: table ? table.titleFontColor : "#616161"
    property bool spliterShown: table !== null && table.showTitleSpliter && table.enableSpliter
                                && styleData.column < table.columnCount - 1
    objectName: "tableTitle" + styleData.column
    height: table ? table.titleHeight : 40
    color: table ? table.titleBgColor : "#f0f0f0"

    Component.onCompleted: if (table && styleData.column >= 0) table._titleItems[styleData.column] = cell
    Text {
        id: title
        objectName: "tableTitleText"
        x: 10 + (table ? table.textBoundaryOffset : 0)
        width: parent.width - x - arrow.width - 14
        anchors.verticalCenter: parent.verticalCenter
        text: styleData.value === undefined ? "" : String(styleData.value)
        color: cell.titleColor
        elide: Text.ElideRight
        textFormat: Text.PlainText
        // drawn as the cells are (see BaseTableItem)
        renderType: Text.NativeRendering
        font.family: table ? table.textFamily : "Arial"
        font.pixelSize: table ? table.titleFontSize : 16
    }
    Image {
        id: arrow
        objectName: "tableSortArrow"
        x: Math.min(title.x + title.contentWidth + 4, parent.width - width - 4)
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        visible: cell.arrowShown
        source: table ? (table.isAscending(styleData.column) ? table.ascendingImageSource : table.descendingImageSource) : ""
    }
    Rectangle {
        objectName: "tableTitleSpliter"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: table ? table.titleSpliterHeight : 18
        color: table ? table.titleSpliterColor : "#c9c9c9"
        visible: cell.spliterShown
    }
    Rectangle {
        width: parent.width; height: 1
        color: table ? table.lineColor : "#c9c9c9"
        visible: table !== null && table.showTitleRowLine && table.showTitleOverline
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width; height: 1
        color: table ? table.lineColor : "#c9c9c9"
        visible: table !== null && table.showTitleRowLine && table.showTitleUnderline
    }
}
