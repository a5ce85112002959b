import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../fonts"
import "../InputBox"
import "."

// Names the current view to add it as a new view; a refused name is explained under the box or
// in a tip, and typing takes the explanation away.
DialogBox {
    id: dlg

    property alias viewName: input.text
    property alias nameInput: input
    property alias nameExistsWarning: exists

    signal btnAddClicked(string viewName)

    objectName: "viewSaveDlgBox"
    actionButtonText: qsTr("Add")
    enableActionButton: input.text !== ""

    function showWarning(errorCode) {
        if (String(errorCode) === "-2")
            exists.visible = true
        else
            showWarningTip(qsTr("Failed to add"))
        input.inputBoxTxtInfo.forceActiveFocus()
    }
    function _add() {
        if (input.text !== "")
            btnAddClicked(input.text)
    }

    onBtnActionClicked: _add()

    content: Column {
        spacing: 10
        Text {
            text: qsTr("Add current view as a new view")
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        InputBox {
            id: input
            objectName: "viewNameInput"
            width: 305
            height: 30
            hintText: qsTr("Name")
            inputBoxTxtInfo.maximumLength: 128
            onTextChanged: {
                exists.visible = false
                dlg.hideWarningTip()
            }
            onEnterPressed: dlg._add()
        }
        Text {
            id: exists
            objectName: "nameExistsWarning"
            visible: false
            text: qsTr("Name already exists")
            color: (Preferences.settings.style && Preferences.settings.style.common
                    && Preferences.settings.style.common.importantHintColorLight) || "#fed104"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }
}
