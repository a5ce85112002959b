import QtQuick 2.15
import "../MessageBox"

// The question an export list asks before it aborts a running export. "Abort" runs the action
// given to ask(); "Cancel" only closes the box and the export goes on.
MessageBox {
    messageTxtInfo.text: qsTr("Do you want to abort exporting clips?")
    actionBtnInfo.text: qsTr("Abort")
    cancelBtnInfo.text: qsTr("Cancel")

    function ask(action) {
        delayAction = action
        // The box is kept between questions: drop what an earlier one left for Cancel.
        delayActionForCancel = function () {}
        open()
    }
}
