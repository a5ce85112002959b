import QtQuick 2.15
import "../../fonts"

// Holds the place of the panel that authorises the chosen devices with one user name and
// password: shown while it has the focus; the finished panel reports through clickAuthorizeButton.
FocusScope {
    id: panel
    objectName: "selectedDeviceAuthorizePanel"
    property int selectedDevicesNumber: 0
    property bool showOfflineWarning: false
    property string username: ""
    property string password: ""
    signal clickAuthorizeButton(string user, string password)
    function close() { focus = false }
    width: 320
    height: 200
    visible: activeFocus
    Rectangle {
        anchors.fill: parent
        color: "#33393d"
        Column {
            anchors.centerIn: parent
            spacing: 6
            Text {
                objectName: "authorizeTitle"
                text: qsTr("Apply to %1 selected devices").arg(panel.selectedDevicesNumber)
                color: "white"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            Text {
                objectName: "authorizeOfflineNote"
                visible: panel.showOfflineWarning
                text: qsTr("Disconnected devices will be authorized when connected")
                color: "#f8c066"
                font.family: RobotoRegular.name
                font.pixelSize: 12
            }
        }
    }
}
