import QtQuick 2.15
import "../fonts"
import "../Common/Loading"

// The first screen while the search starts: a busy mark and the running count of devices found.
Item {
    id: page
    property int searchedDevices: 0
    property int contentTopMargin: 150

    Loading {
        id: busy
        objectName: "welcomeBusy"
        anchors.horizontalCenter: parent.horizontalCenter
        y: page.contentTopMargin
        radius: 33
        width: 66
        height: 66
        Component.onCompleted: start()
    }
    Text {
        objectName: "welcomeText"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: busy.bottom
        anchors.topMargin: 24
        text: page.searchedDevices > 0 ? qsTr("%1 devices found").arg(page.searchedDevices) : qsTr("Searching devices")
        color: "white"
        font.family: RobotoLight.name
        font.pixelSize: 20
    }
}
