import QtQuick 2.15
import "../../../KorvQuick/KvTableViewer"

// A result cell: the logic's text for the value (yellow on a highlighted row), or the value as a
// left-aligned picture when the logic says it is one.
Item {
    id: cell
    property var table: null
    objectName: "resultCell_" + styleData.row + "_" + styleData.column
    readonly property int revision: table ? table.revision : 0
    readonly property bool image: revision >= 0 && table !== null && table.isImage(styleData.value)

    BaseTableItem {
        objectName: "resultCellText"
        table: cell.table
        visible: !cell.image
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        text: cell.image || cell.table === null || cell.revision < 0 ? "" : cell.table.displayText(styleData.role, styleData.value)
        color: cell.table && cell.revision >= 0 && cell.table.isHighlighted(styleData.row)
               ? cell.table.highlightTextColor : (cell.table ? cell.table.txtColorUnselect : "#e0e0e0")
    }
    Image {
        objectName: "resultCellImage"
        x: 10 + (cell.table ? cell.table.textBoundaryOffset : 0)
        y: 4
        width: parent.width - x - 4
        height: parent.height - 8
        visible: cell.image
        source: cell.image ? styleData.value : ""
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignLeft
        asynchronous: true
    }
}
