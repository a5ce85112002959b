import QtQuick 2.15
import "../../fonts"
import "../InputBox"
import "../DialogBox"
import "../EMap"

// Asks for the user's key of the map provider and stores it through the e-map plug-in; the link
// opens the provider's page on getting a key in the system browser. It stands centred on `anchorItem`
// (else on the main window) and keeps the rest of the program waiting.
DialogBox {
    id: dlg

    property Item anchorItem: null
    property alias keyInput: input
    readonly property string keyHelpUrl: "https://developers.google.com/maps/documentation/javascript/get-api-key"

    objectName: "apiKeySettingDialog"
    modality: Qt.ApplicationModal
    title: qsTr("Google Map Settings")
    actionButtonText: qsTr("Apply")
    enableActionButton: input.text !== ""
    height: 230

    function open() {
        input.text = ""
        if (anchorItem) {
            var p = anchorItem.mapToGlobal(0, 0)
            setDialogBoxXPosition(Math.round(p.x + (anchorItem.width - width) / 2))
            setDialogBoxYPosition(Math.round(p.y + (anchorItem.height - height) / 2))
        }
        raise()
        x = centerX
        requestActivate()
        msgState = _GProperty_.common.msgStates.ready
        visible = true
        input.inputBoxTxtInfo.forceActiveFocus()
    }
    function _apply() {
        if (input.text === "")
            return
        EMapPluginInterface.saveGoogleAPIKey(input.text)
        visible = false
    }

    onBtnActionClicked: _apply()
    onBtnCancelClicked: visible = false

    content: Column {
        spacing: 10
        Text {
            objectName: "apiKeyLabel"
            text: qsTr("Google Map API Key")
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        InputBox {
            id: input
            objectName: "apiKeyInput"
            width: 305
            height: 30
            inputBoxTxtInfo.maximumLength: 256
            // Enter on an empty box applies nothing; the user types on.
            leaveFocusWhenAccepted: false
            onEnterPressed: dlg._apply()
        }
        Text {
            objectName: "apiKeyHelpLink"
            text: "<a href=\"" + dlg.keyHelpUrl + "\">" + qsTr("Get a Google Map API key") + "</a>"
            textFormat: Text.StyledText
            linkColor: "#4fa3e0"
            font.family: RobotoRegular.name
            font.pixelSize: 13
            onLinkActivated: Qt.openUrlExternally(link)
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
}
