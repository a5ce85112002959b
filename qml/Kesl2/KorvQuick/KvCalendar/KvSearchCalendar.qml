import QtQuick 2.15
import "../KvButton/KvIconTextButton"
import "."

// A button that shows the chosen date and drops a calendar down. A click opens the calendar at
// the chosen date's month, a second click or losing the focus closes it; once the pointer has
// left both the button and the calendar for autoDisappearInterval, the button gives up the focus
// and so closes it.
KvIconTextButton {
    id: root

    property bool bEnableAutoDisappear: true
    property int autoDisappearInterval: 1500
    property bool showTip: false
    property string searchTips: (calendar.selectedType, calendar.getTipText())
    property alias calendarInfo: calendar
    readonly property bool calendarOpened: calendar.visible

    buttonColor: "#1a1d1f"
    activeFocusOnPress: true
    tooltip.text: showTip ? searchTips : ""
    text: (calendar.language, calendar.selectedType, calendar.startDate, calendar.endDate, core.dateText(calendar.chosenDate))

    function openCalendar() {
        calendar.setCurrentPanel(calendar.chosenDate)
        calendar.currentPage = calendar.eCalPage.dayPage
        calendar.visible = true
    }
    function closeCalendar() {
        disappear.stop()
        calendar.visible = false
        focus = false
    }

    onClicked: {
        if (calendar.visible)
            closeCalendar()
        else
            openCalendar()
    }
    onActiveFocusChanged: if (!activeFocus && calendar.visible) closeCalendar()
    onHoveredChanged: core.pointerMoved()

    QtObject {
        id: core
        property bool overCalendar: false
        function dateText(d) {
            if (calendar.dragSelect)
                return calendar.formatDate()
            return d.toLocaleDateString(Qt.locale(), Locale.ShortFormat)
        }
        // The pointer left (or came back to) the button or the calendar.
        function pointerMoved() {
            if (root.hovered || overCalendar || !calendar.visible) {
                disappear.stop()
                return
            }
            if (root.bEnableAutoDisappear)
                disappear.restart()
        }
    }

    Timer {
        id: disappear
        objectName: "calendarAutoDisappearTimer"
        interval: root.autoDisappearInterval
        onTriggered: root.closeCalendar()
    }

    KvCalendar {
        id: calendar
        objectName: "calendar"
        visible: false
        y: root.height + 1
        z: 100
        blockTxtSize: 13
        dayCellHeight: 30
        weekRowHeight: 30
        monthTxtSize: 15
        onEnterBlock: {
            core.overCalendar = true
            core.pointerMoved()
        }
        onExitBlock: {
            core.overCalendar = false
            core.pointerMoved()
        }
        onVisibleChanged: if (!visible) core.overCalendar = false
    }
}
