import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../KorvQuick/KvCalendar"
import "../../fonts"
import "../../js/ArabicString.js" as ArabicString

// The product's date button with its drop-down calendar: the calendar closes when a day is
// picked, reaches back maximumYearCnt years, speaks the client's language and slides in (down, or
// up above the button when the host asks). The host (the parent by default) provides
// showDownwardPopupCalendar and the signals popupCalendarChangedData(date, recordInfo) and
// closedPopupCalendar().
KvSearchCalendar {
    id: root

    property Item host: parent
    readonly property bool downward: !!host && host.showDownwardPopupCalendar === true
    // the slide of the calendar; tests lower it
    property int animationDuration: _GProperty_.common.msgAnimationDuration
    readonly property real calendaInfoHeight: calendarInfo.height
    readonly property real calendaInfoTopMargin: height + 1
    readonly property string popupState: anim.state

    hoveredColor: "#0fffffff"

    calendarInfo.bSelectionMode: true
    calendarInfo.language: (typeof ClientSettingsPlugin !== "undefined" && ClientSettingsPlugin !== null)
                           ? ClientSettingsPlugin.language : 31
    calendarInfo.tipTxtFamily: RobotoRegular.name
    calendarInfo.ctrlTxtFamily: RobotoLight.name
    calendarInfo.dateTimeTxtFamily: RobotoLight.name
    calendarInfo.weekTxtFamily: RobotoBlack.name
    calendarInfo.recordTxtFamily: RobotoBlack.name
    calendarInfo.blockBGColor: (Preferences.settings.style && Preferences.settings.style.common
                                && Preferences.settings.style.common.calendar
                                && Preferences.settings.style.common.calendar.backgroundColor) || "#1a1d1f"
    calendarInfo.width: 350
    calendarInfo.dayCellHeight: 30
    calendarInfo.monthCellHeight: 70
    calendarInfo.y: height + anim.topMargin
    calendarInfo.opacity: anim.calendarOpacity

    // 1 January of (this year - maximumYearCnt + 1) to 31 December of this year, read back from the
    // calendar's own date format so digits of other scripts never reach the dates.
    function reachableRange() {
        var cal = calendarInfo
        var year = cal.today.getFullYear()
        var first = new Date(year - cal.maximumYearCnt + 1, 0, 1)
        var last = new Date(year, 11, 31)
        return { min: parseFormatted(Qt.formatDate(first, cal.dateFormat)) || first,
                 max: parseFormatted(Qt.formatDate(last, cal.dateFormat)) || last }
    }
    function parseFormatted(text) {
        var fmt = calendarInfo.dateFormat
        var t = ArabicString.parse(text)
        var y = fmt.indexOf("yyyy"), m = fmt.indexOf("MM"), d = fmt.indexOf("dd")
        if (y < 0 || m < 0 || d < 0)
            return null
        var r = new Date(Number(t.substr(y, 4)), Number(t.substr(m, 2)) - 1, Number(t.substr(d, 2)))
        return isNaN(r.getTime()) ? null : r
    }

    function tellHost() {
        if (host && typeof host.popupCalendarChangedData === "function")
            host.popupCalendarChangedData(calendarInfo.current, calendarInfo.record)
    }

    onCalendarOpenedChanged: {
        if (calendarOpened) {
            var range = reachableRange()
            calendarInfo.minDate = range.min
            calendarInfo.maxDate = range.max
            anim.state = _GProperty_.common.msgStates.ready
            anim.toldMonth = calendarInfo.monthKey()
            tellHost()
        } else {
            anim.state = _GProperty_.common.msgStates.init
            if (host && typeof host.closedPopupCalendar === "function")
                host.closedPopupCalendar()
        }
    }

    Connections {
        target: root.calendarInfo
        function onSelectADay() { root.closeCalendar() }
        function onCurrentChanged() {
            var key = root.calendarInfo.monthKey()
            if (!root.calendarOpened || key === anim.toldMonth)
                return
            anim.toldMonth = key
            root.tellHost()
        }
    }

    Item {
        id: anim
        property real topMargin: 1 - _GProperty_.common.shiftOffset
        property real calendarOpacity: 0
        property string toldMonth: ""
        readonly property var curve: _GProperty_.common.bezierCurve
        state: _GProperty_.common.msgStates.init
        states: [
            State {
                name: _GProperty_.common.msgStates.init
                PropertyChanges {
                    target: anim
                    calendarOpacity: 0
                    topMargin: root.downward ? 1 - _GProperty_.common.shiftOffset
                                             : -(root.calendaInfoHeight + root.calendaInfoTopMargin + _GProperty_.common.shiftOffset)
                }
            },
            State {
                name: _GProperty_.common.msgStates.ready
                PropertyChanges {
                    target: anim
                    calendarOpacity: 1
                    topMargin: root.downward ? 1 : -(root.calendaInfoHeight + root.calendaInfoTopMargin)
                }
            }
        ]
        transitions: Transition {
            NumberAnimation {
                properties: "topMargin,calendarOpacity"
                duration: root.animationDuration
                easing.type: Easing.Bezier
                easing.bezierCurve: anim.curve
            }
        }
    }
}
