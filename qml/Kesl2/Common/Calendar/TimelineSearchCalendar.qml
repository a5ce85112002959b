import QtQuick 2.15
import "."

// The timeline's date button: like SearchCalendar, in the timeline's colours.
Rectangle {
    id: root

    property string targetObjName: ""
    property bool downwardCalPanel: false
    property var importQryRecInfo: [{ nodeIDs: [], path: "" }]
    property alias searchCalendarInfo: ui.calendar
    property alias recordFinder: finder

    width: 190
    height: 30
    color: "transparent"

    function checkRecDate(dateList) { return ui.checkRecDate(dateList) }

    TimelineSearchCalendarUI {
        id: ui
        anchors.fill: parent
        showDownwardPopupCalendar: root.downwardCalPanel
        onPopupCalendarChangedData: finder.qryCamRecDays(date, recordInfo, root.importQryRecInfo)
        onClosedPopupCalendar: finder.cleanRecDays()
    }
    CalendarRecordFinder {
        id: finder
        objectName: root.targetObjName
        onUpdateRecordInfo: ui.updateRecDate(record)
    }
}
