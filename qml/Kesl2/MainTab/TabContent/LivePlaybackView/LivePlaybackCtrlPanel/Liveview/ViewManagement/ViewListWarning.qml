import QtQuick 2.15
import "../../../../../../Common/Tooltip"

// Why a rename failed, pointing at the right end of the row: "-2" (the name is taken) or any
// other code. Made when needed and destroyed when hidden.
WarningTip {
    id: root
    objectName: "viewListWarning"

    property var errorCode: 0

    text: String(errorCode) === "-2" ? qsTr("Name already exists") : qsTr("Failed to apply changes")
    enableAutoDisappear: false
    z: 100
    onVisibleChanged: if (!visible) root.destroy()
}
