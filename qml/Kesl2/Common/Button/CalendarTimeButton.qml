import QtQuick 2.15
import "."

// A calendar button showing a time range: the calendar icon and the range text.
CalendarBasicButton {
    id: root
    property alias currentDateTime: range.currentDateTime

    width: row.width
    height: 30

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        Item {
            width: icon.width + 10
            height: icon.height
            anchors.verticalCenter: parent.verticalCenter
            Image {
                id: icon
                anchors.centerIn: parent
                source: "../../img/icon_global_calendar.svg"
                opacity: root.enabled ? 1 : 0.3
            }
        }
        SearchDateTimeStr {
            id: range
            anchors.verticalCenter: parent.verticalCenter
            enabled: root.enabled
        }
    }
}
