import QtQuick 2.15
import "../../fonts"
import "../Button"

// What shows in place of the online map when the provider refuses it or its script cannot be
// loaded. For a refused key, in the settings (`settingMode`) it offers to set the key up; elsewhere
// it says where that is done.
Rectangle {
    id: page

    property bool settingMode: false
    property string message: ""
    // the message is about the key, which the settings can mend (the settings' place or button
    // follows it); a provider out of reach is not
    property bool keyProblem: true

    signal configButtonClicked()

    function showInvalidKeyMessage() {
        message = qsTr("Invalid Google Map API key.")
        keyProblem = true
        visible = true
    }
    function showOverQuotaMessage() {
        message = qsTr("Maximum request quota for this API is reached.")
        keyProblem = true
        visible = true
    }
    // The provider's script did not load from `address`: what failed, from where, and what the map
    // needs (its server's name only: the address's path and query say nothing to a user).
    function showScriptFailedMessage(address) {
        var host = String(address).replace(/^[a-z]+:\/\//i, "").replace(/[\/?#].*$/, "")
        message = qsTr("The map script could not be loaded from %1. The online map needs its provider, Google Maps, to be reachable from this computer.")
                  .arg(host === "" ? String(address) : host)
        keyProblem = false
        visible = true
    }

    objectName: "googleMapErrorPage"
    color: "#262a2d"
    visible: false

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 520)
        spacing: 14

        Image {
            objectName: "errorPageWarningIcon"
            visible: page.settingMode
            anchors.horizontalCenter: parent.horizontalCenter
            source: "../../img/icon_global_warning_yellow_big.svg"
        }
        Text {
            objectName: "errorPageTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Google Map is not available")
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 18
        }
        Text {
            objectName: "errorPageMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.settingMode || !page.keyProblem
                  ? page.message : page.message + " " + qsTr("Set up API key on Settings > E-Map > Google Map.")
            color: "#b4b4b4"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        TextButton {
            objectName: "errorPageConfigButton"
            visible: page.settingMode && page.keyProblem
            anchors.horizontalCenter: parent.horizontalCenter
            height: 30
            minWidth: 200
            text: qsTr("Set up the Google Map API key")
            textFont: Qt.font({ family: RobotoRegular.name, pixelSize: 14 })
            onClicked: page.configButtonClicked()
        }
    }
}
