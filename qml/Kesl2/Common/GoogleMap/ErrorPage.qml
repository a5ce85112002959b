import QtQuick 2.15
import "../../fonts"
import "../Button"

// What shows in place of the online map when the provider refuses it. In the settings
// (`settingMode`) it offers to set the key up; elsewhere it says where that is done.
Rectangle {
    id: page

    property bool settingMode: false
    property string message: ""

    signal configButtonClicked()

    function showInvalidKeyMessage() {
        message = qsTr("Invalid Google Map API key.")
        visible = true
    }
    function showOverQuotaMessage() {
        message = qsTr("Maximum request quota for this API is reached.")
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
            text: page.settingMode ? page.message
                                   : page.message + " " + qsTr("Set up API key on Settings > E-Map > Google Map.")
            color: "#b4b4b4"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        TextButton {
            objectName: "errorPageConfigButton"
            visible: page.settingMode
            anchors.horizontalCenter: parent.horizontalCenter
            height: 30
            minWidth: 200
            text: qsTr("Set up the Google Map API key")
            textFont: Qt.font({ family: RobotoRegular.name, pixelSize: 14 })
            onClicked: page.configButtonClicked()
        }
    }
}
