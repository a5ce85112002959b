import QtQuick 2.15

// A cell: the value of the column's role, with a separator at its right.
Item {
    property var table: null
    BaseTableItem {
        objectName: "tableCellText"
        table: parent.table
        text: styleData.value === undefined || styleData.value === null ? "" : String(styleData.value)
        color: styleData.selected ? table.txtColorSelected : table.txtColorUnselect
    }
    Rectangle {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: parent.height / 2
        color: table ? table.spliterColor : "#c9c9c9"
        visible: table !== null && table.showRowSpliter && styleData.column < table.columnCount - 1
    }
}
