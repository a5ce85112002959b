import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../fonts"
import "."

// The search views' date button: calendar icon and chosen date, in the date-time colour while
// closed and the calendar's button colour while open.
Item {
    id: root

    property bool showDownwardPopupCalendar: false
    property alias calendar: button
    readonly property var _style: (Preferences.settings.style && Preferences.settings.style.common) || ({})
    property color closedColor: (_style.dateTimePeriod && _style.dateTimePeriod.color) || "#1a1d1f"
    property color openedColor: (_style.calendar && _style.calendar.buttonColor) || "#1a1d1f"

    signal popupCalendarChangedData(var date, var recordInfo)
    signal closedPopupCalendar()
    signal clicked()

    function updateRecDate(record) { button.calendarInfo.record = record }

    BaseSearchCalendar {
        id: button
        objectName: "searchCalendarButton"
        anchors.fill: parent
        host: root
        iconSource: "../../img/icon_global_calendar.svg"
        textFont.family: RobotoRegular.name
        textFont.pixelSize: 12
        buttonColor: calendarOpened ? root.openedColor : root.closedColor
        style: SearchCalendarStyle { span: 15; contentLeftMargin: 10 }
        onClicked: root.clicked()
    }
}
