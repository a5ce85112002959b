import QtQuick 2.15
import "../../Common/CheckBox"

// The title of the check-box column: checked while every visible row is selected. The header's
// click reaches the table as a title click, which toggles the check-all state.
Rectangle {
    id: cell
    property var table: null
    color: table ? table.viewer.titleBgColor : "#2a2e33"
    CheckBox {
        objectName: "headerCheckBox"
        anchors.centerIn: parent
        checked: cell.table !== null && cell.table.allVisibleSelected
        enabled: false
        opacity: 1
    }
}
