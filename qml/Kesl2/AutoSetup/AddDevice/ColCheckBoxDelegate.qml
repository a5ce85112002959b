import QtQuick 2.15
import "../../Common/CheckBox"

// A row's check box: checked exactly when the row's device is selected.
Item {
    id: cell
    property var table: null
    readonly property var deviceId: styleData.value
    CheckBox {
        objectName: "rowCheckBox"
        anchors.centerIn: parent
        checked: cell.table !== null && cell.table.selectedIdList.indexOf(cell.deviceId) >= 0
        onClicked: cell.table.toggleDevice(cell.deviceId, checked, true)
    }
}
