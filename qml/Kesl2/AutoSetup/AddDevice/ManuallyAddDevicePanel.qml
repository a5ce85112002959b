import QtQuick 2.15
import "../../fonts"

// Holds the place of the manual-add panel: shown while it has the focus; a test or the finished
// panel reports an added device through clickAddDeviceButton.
FocusScope {
    id: panel
    objectName: "manuallyAddDevicePanel"
    signal clickAddDeviceButton(int brand, string host, int port, string url, string mac, bool useSSL,
                                string streamingProtocol)
    function close() { focus = false }
    width: 320
    height: 180
    visible: activeFocus
    Rectangle {
        anchors.fill: parent
        color: "#33393d"
        Text {
            anchors.centerIn: parent
            text: qsTr("Add device")
            color: "white"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
    }
}
