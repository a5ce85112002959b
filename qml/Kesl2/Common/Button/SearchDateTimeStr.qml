import QtQuick 2.15
import "../../fonts"

// A search's time range as "MM/dd hh:mm  ~  MM/dd hh:mm": dates and times in their own colours,
// seconds dropped; a missing part shows nothing.
Row {
    id: root

    property var currentDateTime: ({ sDate: new Date(), sTime: "00:00:00", eDate: new Date(), eTime: "00:00:00" })
    readonly property string showStr: startDate.text + startTime.text + separator.text + endDate.text + endTime.text

    function _date(d) {
        return d ? Qt.formatDate(d, _GProperty_.posSrchPanel.dateFmt) + " " : ""
    }
    // hours and minutes of "hh:mm:ss"
    function _time(t) {
        if (t === undefined || t === null || String(t) === "")
            return ""
        return String(t).split(":").slice(0, 2).join(":")
    }

    opacity: enabled ? 1 : 0.3

    Text {
        id: startDate
        objectName: "startDate"
        text: root._date(root.currentDateTime ? root.currentDateTime.sDate : undefined)
        color: _GProperty_.posSrchPanel.dateColor
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
    Text {
        id: startTime
        objectName: "startTime"
        readonly property string hm: root._time(root.currentDateTime ? root.currentDateTime.sTime : undefined)
        text: hm === "" ? "" : hm + " "
        color: _GProperty_.posSrchPanel.timeColor
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
    Text {
        id: separator
        text: " ~  "
        color: _GProperty_.posSrchPanel.dateColor
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
    Text {
        id: endDate
        objectName: "endDate"
        text: root._date(root.currentDateTime ? root.currentDateTime.eDate : undefined)
        color: _GProperty_.posSrchPanel.dateColor
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
    Text {
        id: endTime
        objectName: "endTime"
        text: root._time(root.currentDateTime ? root.currentDateTime.eTime : undefined)
        color: _GProperty_.posSrchPanel.timeColor
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
}
