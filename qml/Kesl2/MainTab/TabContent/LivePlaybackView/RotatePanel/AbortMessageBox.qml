import QtQuick 2.15
import "../../../../Common/MessageBox"

// The question the tab asks before leaving a tour being set up.
MessageBox {
    objectName: "tourAbortMessageBox"
    messageTxtInfo.text: qsTr("Abort this setup?")
    actionBtnInfo.text: qsTr("Abort")
    cancelBtnInfo.text: qsTr("Cancel")
}
