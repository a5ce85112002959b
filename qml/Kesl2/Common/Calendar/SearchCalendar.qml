import QtQuick 2.15
import "."

// A search date button whose calendar marks the days on which the cameras of importQryRecInfo
// recorded; the days are asked for each month shown and forgotten when the calendar closes.
Rectangle {
    id: root

    property string targetObjName: ""
    property bool downwardCalPanel: false
    property var importQryRecInfo: [{ nodeIDs: [], path: "" }]
    property alias searchCalendarInfo: ui.calendar
    property alias recordFinder: finder

    signal clicked()

    width: 190
    height: 30
    color: "transparent"

    SearchCalendarUI {
        id: ui
        anchors.fill: parent
        showDownwardPopupCalendar: root.downwardCalPanel
        onPopupCalendarChangedData: finder.qryCamRecDays(date, recordInfo, root.importQryRecInfo)
        onClosedPopupCalendar: finder.cleanRecDays()
        onClicked: root.clicked()
    }
    CalendarRecordFinder {
        id: finder
        objectName: root.targetObjName
        onUpdateRecordInfo: ui.updateRecDate(record)
    }
}
