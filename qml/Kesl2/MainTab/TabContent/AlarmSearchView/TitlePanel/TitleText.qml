import QtQuick 2.15
import "../../../../fonts"

// The tab's title in the title bar.
Text {
    objectName: "alarmSearchTitleText"
    text: qsTr("Alarm list")
    color: "#ffffff"
    font.family: RobotoMedium.name
    font.pixelSize: 18
    verticalAlignment: Text.AlignVCenter
}
