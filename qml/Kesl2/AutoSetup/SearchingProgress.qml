import QtQuick 2.15
import "../fonts"
import "../Common/Loading"

// The running count of a device search beside a busy mark.
Row {
    id: root
    property int searchedDevices: 0
    spacing: 8

    Loading {
        id: busy
        objectName: "searchingBusy"
        radius: 10
        width: 20
        height: 20
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        objectName: "searchingText"
        anchors.verticalCenter: parent.verticalCenter
        text: root.searchedDevices > 0 ? qsTr("%1 devices found").arg(root.searchedDevices) : qsTr("Searching devices")
        color: "white"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    Component.onCompleted: busy.start()
}
