import QtQuick 2.15
import "../../../../fonts"

// The mark of the live list: a red dot and "LIVE".
Row {
    id: root
    objectName: "alarmSearchLiveIcon"
    spacing: 6

    Rectangle {
        objectName: "liveDot"
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: "#e22d2d"
    }
    Text {
        objectName: "liveText"
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("LIVE")
        color: "#e22d2d"
        font.family: RobotoMedium.name
        font.pixelSize: 14
    }
}
