import QtQuick 2.15
import KExtension.CalendarEngine 1.0
import "../../js/Logger.js" as Logger
import "../KvTip"
import "."

// Picks a date or a range of days, months or years on three pages (days of a month, months of a
// year, years). The outside engine supplies the day model and every language-dependent text; the
// grid's first column is Sunday, the engine's column 0.
Item {
    id: root

    readonly property QtObject eCalPage: QtObject {
        readonly property int dayPage: 0
        readonly property int monthPage: 1
        readonly property int yearPage: 2
    }
    readonly property QtObject eSelectType: CalendarType

    property date today: new Date()
    property date current: today
    property date startDate: dayStart(today)
    property date endDate: dayEnd(today)
    property date chosenDate: startDate
    property date minDate: new Date(1970, 0, 1)
    property date maxDate: new Date(2035, 11, 31)
    property int selectedType: CalendarType.date
    property int currentPage: eCalPage.dayPage
    property bool dragSelect: false
    property bool bCompareMode: false
    property bool bSelectionMode: false
    property int selectedDays: Math.round((endDate - startDate) / 86400000)
    property int selectedMonths: 0
    readonly property int selectedYears: yearSelection.count
    property date customizeStartDate: today
    property int customizeStartIdx: -1
    property var record
    property bool showTip: false
    property bool showCtrlTip: false
    property bool showSelectedCover: true
    property string dateFormat: "yyyy-MM-dd"
    property int maximumYearCnt: 5
    property int blockTxtSize: 14
    property real chosenCoverSize: 28
    property real todayCoverSize: 24
    readonly property int defRow: 6
    readonly property int defCol: 7
    property int actualWidth: Math.floor(width / 7) * 7
    property var currentPanelDateList: []
    property var calendarModel: engine.getCalendarModel()
    property color chosenDayColor: "#229ee6"
    property color blockBGColor: "#1a1d1f"
    property color chosenDayBdrColor: "#3498db"
    property color todayTxtColor: "#000000"
    property color recordColor: "#3eb3c5"
    property color recordTxtColor: "#229ee6"
    property string dateTimeTxtFamily: ""
    property string recordTxtFamily: ""
    property string weekTxtFamily: ""
    property string ctrlTxtFamily: ""
    property string tipTxtFamily: ""
    property alias language: engine.language
    property alias calendarExten: engine
    property alias everyday: dayGrid
    property alias weekdays: weekRow
    property alias controlPanel: ctrlPanel
    property alias calendarTip: ctrlTip
    property alias monthPanel: monthGrid
    property alias yearPanel: yearList
    // The years of the year page, newest first; empty when the range is reversed.
    readonly property var yearNumbers: {
        var list = []
        for (var y = maxDate.getFullYear(); y >= minDate.getFullYear(); --y)
            list.push(y)
        return list
    }
    property int dayCellHeight: 40
    property int weekRowHeight: 40
    property int monthCellHeight: 50
    property int monthTxtSize: 18
    // The first cell's date and column of the shown month (cells outside the month count on from it).
    property date panelFirstDate: new Date(current.getFullYear(), current.getMonth(), 1)
    property int panelFirstColumn: 0

    // The first and last year of a year selection, and how many years it holds.
    QtObject {
        id: yearSelection
        property int first: root.startDate.getFullYear()
        property int last: root.endDate.getFullYear()
        readonly property int count: last - first + 1
    }

    signal showMonthPanel(bool show)
    signal enterBlock()
    signal exitBlock()
    signal monthPanelClicked()
    signal monthPanelDoubleClicked()
    signal yearPanelClicked()
    signal yearPanelDoubleClicked()
    signal selectADay(var date)
    signal selectAWeek(var date, var start, var end)
    signal selectAMonth(var date)
    signal selectAYear(var date)
    signal selectCustomize(var start, var end)
    signal selectMonths(var start, var end)
    signal selectYears(var start, var end)
    signal switchMonth()

    width: 189
    // the day page's six rows whether or not its cells are made yet
    height: ctrlPanel.height + weekRow.height + defRow * dayCellHeight + 20

    function dayStart(d) { return new Date(d.getFullYear(), d.getMonth(), d.getDate(), 0, 0, 0) }
    function dayEnd(d) { return new Date(d.getFullYear(), d.getMonth(), d.getDate(), 23, 59, 59) }
    function sameDay(a, b) {
        return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate()
    }
    function dayNumber(d) { return Math.round(dayStart(d).getTime() / 86400000 - dayStart(d).getTimezoneOffset() / 1440) }
    function checkValidity(d) {
        var day = dayStart(d)
        return !isNaN(day.getTime()) && day >= dayStart(minDate) && day <= dayStart(maxDate)
    }

    function rebuildPanel() {
        engine.changeCalendarModel(current.getFullYear(), current.getMonth() + 1)
        var first = engine.firstDate(current)
        var column = engine.dayOfWeek(first)
        var days = engine.daysInMonth(current)
        panelFirstDate = new Date(first.getFullYear(), first.getMonth(), 1)
        panelFirstColumn = column
        var list = []
        for (var k = 0; k < defRow * defCol; ++k) {
            if (k >= column && k <= column + days - 1)
                list.push(new Date(first.getFullYear(), first.getMonth(), 1 + k - column))
            else
                list.push("empty")
        }
        currentPanelDateList = list
    }
    onCurrentChanged: rebuildPanel()
    Component.onCompleted: {
        rebuildPanel()
        cells.follow()
    }

    // A page's cells are made the first time it shows, then kept: most calendars are drop-downs
    // that stay closed (two in every search period, one under every timeline), and the day page
    // alone is some two hundred items.
    QtObject {
        id: cells
        property bool days: false
        property bool months: false
        property bool years: false
        function follow() {
            if (!root.visible)
                return
            days = days || root.currentPage === root.eCalPage.dayPage
            months = months || root.currentPage === root.eCalPage.monthPage
            years = years || root.currentPage === root.eCalPage.yearPage
        }
    }
    onVisibleChanged: cells.follow()
    onRecordChanged: {
        if (!record || record.current === undefined)
            return
        var parts = String(record.current).split("-")
        engine.setRecordedDaysOfMonth(Number(parts[0]), Number(parts[1]), record.date || [])
    }

    function setCurrentPanel(d) {
        if (!engine.isValid(d))
            Logger.debug("This date not exist.", "KvCalendar")
        current = d
    }
    function setCurrent(text) { current = new Date(text) }
    // The shown month as "yyyy-M".
    function monthKey() { return current.getFullYear() + "-" + (current.getMonth() + 1) }

    function getTipText() {
        switch (selectedType) {
        case CalendarType.date: return qsTr("Select a date")
        case CalendarType.month: return qsTr("Select a month")
        case CalendarType.year: return qsTr("Select a year")
        case CalendarType.days: return qsTr("Select a range")
        }
        return ""
    }

    // The range a pending start may reach: a month, or the compared length in comparison mode.
    function rangeDays() { return bCompareMode ? selectedDays : 31 }
    function isDayEnabled(d) {
        if (!dragSelect)
            return true
        if (!checkValidity(d))
            return false
        if (customizeStartIdx < 0)
            return true
        return Math.abs(dayNumber(d) - dayNumber(customizeStartDate)) <= rangeDays() - 1
    }
    function isDayFilled(d) {
        if (dayDrag.dragging) {
            var a = dayNumber(dayDrag.fromDate), b = dayNumber(dayDrag.toDate), n = dayNumber(d)
            return n >= Math.min(a, b) && n <= Math.max(a, b)
        }
        if (customizeStartIdx >= 0)
            return sameDay(d, customizeStartDate)
        if (selectedType !== CalendarType.date && selectedType !== CalendarType.days)
            return false
        return dayStart(d) >= dayStart(startDate) && dayStart(d) <= dayStart(endDate)
    }

    function clickDay(index) {
        var d = currentPanelDateList[index]
        if (d === "empty" || d === undefined || !isDayEnabled(d))
            return
        if (!dragSelect) {
            startDate = dayStart(d)
            endDate = dayEnd(d)
            chosenDate = startDate
            selectADay(chosenDate)
            return
        }
        if (customizeStartIdx < 0) {
            customizeStartDate = dayStart(d)
            customizeStartIdx = index
            startDate = dayStart(d)
            endDate = dayEnd(d)
            chosenDate = startDate
            selectADay(chosenDate)
            return
        }
        var a = customizeStartDate
        var first = a <= d ? a : d
        var last = a <= d ? d : a
        startDate = dayStart(first)
        endDate = dayEnd(last)
        chosenDate = startDate
        customizeStartIdx = -1
        if (sameDay(first, last))
            selectADay(chosenDate)
        else
            selectCustomize(startDate, endDate)
    }

    // The date a grid cell stands for, also before and after the shown month.
    function dateOfCell(k) {
        return new Date(panelFirstDate.getFullYear(), panelFirstDate.getMonth(), 1 + k - panelFirstColumn)
    }
    // A drag from the pressed cell released on another: a disabled end is replaced by the farthest
    // day the pending start may reach in that direction, kept within the reachable range.
    function finishDrag(pressIdx, releaseIdx) {
        var a = currentPanelDateList[pressIdx]
        var b = dateOfCell(releaseIdx)
        if (!isDayEnabled(b)) {
            b = dayStart(engine.dateAddDay(a, (releaseIdx > pressIdx ? 1 : -1) * (rangeDays() - 1)))
            if (b > dayStart(maxDate))
                b = dayStart(maxDate)
            if (b < dayStart(minDate))
                b = dayStart(minDate)
        }
        var first = a <= b ? a : b
        var last = a <= b ? b : a
        startDate = dayStart(first)
        endDate = dayEnd(last)
        chosenDate = startDate
        customizeStartIdx = -1
        if (sameDay(first, last))
            selectADay(chosenDate)
        else
            selectCustomize(startDate, endDate)
    }

    function moveMonth(step) {
        var unit = currentPage === eCalPage.monthPage
        var next = unit ? engine.dateAddYear(current, step) : engine.dateAddMonth(current, step)
        var firstOfNext = new Date(next.getFullYear(), unit ? 0 : next.getMonth(), 1)
        var lastOfNext = unit ? new Date(next.getFullYear(), 11, 31)
                              : new Date(next.getFullYear(), next.getMonth(), engine.daysInMonth(next))
        if (lastOfNext < dayStart(minDate) || firstOfNext > dayStart(maxDate)) {
            if (showCtrlTip)
                showCtrlTipAtNextArrow()
            return false
        }
        ctrlTip.hide()
        current = next
        if (!unit)
            switchMonth()
        return true
    }

    // The tip of the range's end points right at the next arrow.
    function showCtrlTipAtNextArrow() {
        var arrow = findChild(ctrlPanel, "nextArrow")
        var p = arrow ? arrow.mapToItem(root, 0, arrow.height / 2) : Qt.point(width, ctrlPanel.height / 2)
        ctrlTip.arrowX = p.x
        ctrlTip.arrowY = p.y
        ctrlTip.show()
    }
    function findChild(item, name) {
        if (item.objectName === name)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var hit = findChild(item.children[i], name)
            if (hit)
                return hit
        }
        return null
    }

    function storeShift(start, end) {
        if (!checkValidity(start) || !checkValidity(end))
            return false
        startDate = start
        endDate = end
        chosenDate = startDate
        return true
    }
    function addChosenDay(n) {
        return storeShift(engine.dateAddDay(startDate, n), dayEnd(engine.dateAddDay(endDate, n)))
    }
    function addChosenMonth(n) {
        var start = dayStart(engine.dateAddMonth(new Date(startDate.getFullYear(), startDate.getMonth(), 1), n))
        var lastMonth = engine.dateAddMonth(start, Math.max(selectedMonths, 1) - 1)
        return storeShift(start, dayEnd(new Date(lastMonth.getFullYear(), lastMonth.getMonth(),
                                                 engine.daysInMonth(lastMonth))))
    }
    function addChosenYear(n) {
        var ok = storeShift(dayStart(engine.dateAddYear(startDate, n)), dayEnd(engine.dateAddYear(endDate, n)))
        if (ok) {
            yearSelection.first = startDate.getFullYear()
            yearSelection.last = endDate.getFullYear()
        }
        return ok
    }

    function setDateInfo(sDate, eDate, type) {
        startDate = new Date(sDate)
        endDate = new Date(eDate + " 23:59:59")
        Logger.info("startDate: " + startDate, "setDateInfo")
        Logger.info("endDate: " + endDate, "setDateInfo")
        Logger.info("type: " + type, "setDateInfo")
        selectedType = type
        chosenDate = startDate
        switch (type) {
        case CalendarType.date: currentPage = eCalPage.dayPage; selectADay(startDate); break
        case CalendarType.days: currentPage = eCalPage.dayPage; selectCustomize(startDate, endDate); break
        case CalendarType.month: currentPage = eCalPage.monthPage; selectAMonth(startDate); break
        case CalendarType.months: currentPage = eCalPage.monthPage; selectMonths(startDate, endDate); break
        default:
            yearSelection.first = startDate.getFullYear()
            yearSelection.last = endDate.getFullYear()
            currentPage = eCalPage.yearPage
            if (type === CalendarType.year)
                selectAYear(startDate)
            else
                selectYears(startDate, endDate)
        }
    }

    function isCjk() {
        return language === 25 || language === 1025 || language === 52
    }
    function formatDate() {
        var s = startDate, e = endDate, cjk = isCjk()
        switch (selectedType) {
        case CalendarType.date: return getMultilingualDate(s)
        case CalendarType.month: return getMultiligualYearMonth(s)
        case CalendarType.year: return String(s.getFullYear())
        case CalendarType.years: return s.getFullYear() + " - " + e.getFullYear()
        case CalendarType.months:
            return cjk ? getMultiligualYearMonth(s) + " - " + getMultilingualOnlyMonth(e)
                       : getMultilingualOnlyMonth(s) + " - " + getMultiligualYearMonth(e)
        case CalendarType.days:
            if (s.getFullYear() !== e.getFullYear())
                return getMultilingualDate(s) + " - " + getMultilingualDate(e)
            if (s.getMonth() !== e.getMonth())
                return cjk ? getMultilingualDate(s) + " - " + getMultilingualMonthDay(e)
                           : getMultilingualMonthDay(s) + " - " + getMultilingualDate(e)
            return cjk ? getMultilingualDate(s) + " - " + getMultiligualOnlyDay(e)
                       : getMultilingualMonthDay(s) + " - " + getMultiligualYearDay(e)
        }
        return ""
    }
    function getMultilingualDate(d) { return engine.getMultiligualDate(d) }
    function getMultilingualMonthDay(d) { return engine.getMultiligualMonthDay(d) }
    function getMultilingualOnlyMonth(d) { return engine.getMultiligualOnlyMonth(d.getMonth() + 1) }
    function getMultiligualYearMonth(d) { return engine.getMultiligualYearMonth(d.getFullYear(), d.getMonth() + 1) }
    function getMultiligualYearDay(d) { return engine.getMultiligualDayYear(d) }
    function getMultiligualOnlyDay(d) { return engine.getMultiligualOnlyDay(d.getDate()) }

    CalendarEngine { id: engine }

    Rectangle { anchors.fill: parent; color: root.blockBGColor }

    // Takes every button and the wheel so nothing under the calendar reacts; the pointer's place
    // over the day grid picks the day whose tip shows.
    MouseArea {
        id: blocker
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
        onEntered: {
            root.enterBlock()
            root.hoverDay(mouseX, mouseY)
        }
        onExited: {
            hoverTip.hide()
            root.exitBlock()
        }
        onPositionChanged: root.hoverDay(mouse.x, mouse.y)
    }

    // Shows the hover tip under an item of the calendar (with showTip).
    function showHoverTip(item, text) {
        if (!showTip || text === "") {
            hoverTip.hide()
            return
        }
        var p = item.mapToItem(root, item.width / 2, item.height)
        hoverTip.text = text
        hoverTip.arrowX = p.x
        hoverTip.arrowY = p.y
        hoverTip.show()
    }
    function hoverDay(x, y) {
        if (!showTip)
            return
        var p = mapToItem(dayGrid, x, y)
        if (!dayGrid.visible || p.x < 0 || p.y < 0 || p.x >= dayGrid.width || p.y >= dayGrid.height) {
            hoverTip.hide()
            return
        }
        var k = dayDrag.cellAt(p.x, p.y)
        var d = currentPanelDateList[k]
        if (d === "empty" || d === undefined || !isDayEnabled(d)) {
            hoverTip.hide()
            return
        }
        showHoverTip(findDayCell(k), getTipText())
    }
    function findDayCell(k) {
        for (var i = 0; i < dayGrid.children.length; ++i) {
            if (dayGrid.children[i].objectName === "day" + k)
                return dayGrid.children[i]
        }
        return dayGrid
    }

    Item {
        id: ctrlPanel
        width: root.width
        height: 40
        visible: root.currentPage !== root.eCalPage.yearPage
        Text {
            id: title
            objectName: "title"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            color: "white"
            font.pixelSize: root.blockTxtSize
            font.family: root.ctrlTxtFamily
            text: root.currentPage === root.eCalPage.monthPage ? String(root.current.getFullYear())
                                                               : (engine.language, root.getMultiligualYearMonth(root.current))
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onEntered: {
                    root.enterBlock()
                    root.showHoverTip(title, qsTr("Select a month"))
                }
                onExited: {
                    hoverTip.hide()
                    ctrlTip.hide()
                    root.exitBlock()
                }
                onClicked: root.currentPage = root.currentPage === root.eCalPage.dayPage ? root.eCalPage.monthPage
                                                                                          : root.eCalPage.yearPage
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Repeater {
                model: [{ name: "prevArrow", step: -1, img: "./img/btn_calendar_prev_small.svg" },
                        { name: "nextArrow", step: 1, img: "./img/btn_calendar_next_small.svg" }]
                delegate: Image {
                    id: arrow
                    objectName: modelData.name
                    width: 24
                    height: 24
                    source: modelData.img
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onEntered: {
                            root.enterBlock()
                            var monthPage = root.currentPage === root.eCalPage.monthPage
                            root.showHoverTip(arrow, modelData.step < 0
                                              ? (monthPage ? qsTr("Previous year") : qsTr("Previous month"))
                                              : (monthPage ? qsTr("Next year") : qsTr("Next month")))
                        }
                        onExited: {
                            hoverTip.hide()
                            ctrlTip.hide()
                            root.exitBlock()
                        }
                        onClicked: {
                            hoverTip.hide()
                            root.moveMonth(modelData.step)
                        }
                    }
                }
            }
        }
    }

    Row {
        id: weekRow
        y: ctrlPanel.height
        visible: root.currentPage === root.eCalPage.dayPage
        Repeater {
            model: 7
            delegate: Text {
                width: root.actualWidth / 7
                height: root.weekRowHeight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: "white"
                font.family: root.weekTxtFamily
                font.pixelSize: root.blockTxtSize - 2
                // a long weekday name shrinks to its column
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 7
                text: (engine.language, engine.getMultiligualWeek(index === 0 ? 7 : index))
            }
        }
    }

    Grid {
        id: dayGrid
        y: ctrlPanel.height + weekRow.height
        columns: 7
        visible: root.currentPage === root.eCalPage.dayPage
        Repeater {
            model: cells.days ? root.calendarModel : 0
            delegate: Rectangle {
                readonly property var cellDate: root.currentPanelDateList[index]
                readonly property bool empty: cellDate === "empty" || cellDate === undefined
                readonly property bool enabledDay: !empty && root.isDayEnabled(cellDate)
                readonly property bool filled: !empty && (root.customizeStartIdx, root.startDate, root.endDate,
                                                         dayDrag.dragging, dayDrag.toDate, root.isDayFilled(cellDate))
                objectName: "day" + index
                width: root.actualWidth / 7
                height: root.dayCellHeight
                color: filled && enabledDay ? root.recordColor : root.blockBGColor
                Text {
                    anchors.centerIn: parent
                    text: model.dayRole
                    font.pixelSize: root.blockTxtSize
                    font.family: model.haveRecordRole ? root.recordTxtFamily : root.dateTimeTxtFamily
                    color: parent.empty ? "#616161" : (model.haveRecordRole ? root.recordTxtColor : "white")
                }
                Rectangle {
                    objectName: "chosenRing"
                    anchors.centerIn: parent
                    width: root.chosenCoverSize
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.color: model.haveRecordRole ? root.recordTxtColor : "white"
                    visible: root.showSelectedCover && !parent.empty && root.sameDay(parent.cellDate, root.chosenDate)
                }
                Rectangle {
                    objectName: "todayStrip"
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.todayCoverSize
                    height: 3
                    color: "#ffb967"
                    visible: !!model.isTodayRole && !parent.empty
                }
            }
        }
    }

    // Clicks and drags over the day grid. A press notes an enabled cell; moving off it starts a
    // drag (unless another start is pending), which makes the pressed day the pending start.
    MouseArea {
        id: dayDrag
        objectName: "dayDrag"
        property int pressIdx: -1
        property int toIdx: -1
        property bool dragging: false
        property date fromDate: root.today
        property date toDate: root.today
        // Beside the grid, not in it: a grid child sized from the grid makes a layout loop.
        anchors.fill: dayGrid
        enabled: dayGrid.visible
        preventStealing: true
        function cellAt(x, y) {
            return Math.max(0, Math.min(6, Math.floor(x / (root.actualWidth / 7))))
                    + 7 * Math.max(0, Math.min(5, Math.floor(y / root.dayCellHeight)))
        }
        onPressed: {
            var k = cellAt(mouse.x, mouse.y)
            var d = root.currentPanelDateList[k]
            dragging = false
            pressIdx = (d === "empty" || d === undefined || !root.isDayEnabled(d)) ? -1 : k
        }
        onPositionChanged: {
            if (pressIdx < 0)
                return
            toIdx = cellAt(mouse.x, mouse.y)
            toDate = root.dateOfCell(toIdx)
            if (!root.dragSelect || dragging || toIdx === pressIdx)
                return
            if (root.customizeStartIdx >= 0 && root.customizeStartIdx !== pressIdx)
                return
            fromDate = root.currentPanelDateList[pressIdx]
            root.customizeStartDate = root.dayStart(fromDate)
            root.customizeStartIdx = pressIdx
            dragging = true
        }
        onReleased: {
            var k = pressIdx
            var wasDragging = dragging
            pressIdx = -1
            dragging = false
            if (k < 0)
                return
            var r = cellAt(mouse.x, mouse.y)
            if (wasDragging && r !== k)
                root.finishDrag(k, r)
            else
                root.clickDay(k)
        }
        onCanceled: {
            pressIdx = -1
            dragging = false
        }
    }
    // Months first..last (0-11) of the shown year become the selection.
    function selectMonthRange(a, b) {
        var first = Math.min(a, b), last = Math.max(a, b)
        var year = current.getFullYear()
        selectedMonths = last - first + 1
        current = new Date(year, first, 1)
        startDate = new Date(year, first, 1)
        endDate = dayEnd(new Date(year, last + 1, 0))
        chosenDate = startDate
        selectMonths(startDate, endDate)
    }
    function clickMonth(month) {
        current = new Date(current.getFullYear(), month, 1)
        monthPanelClicked()
        if (!dragSelect)
            currentPage = eCalPage.dayPage
        switchMonth()
    }
    function clickYear(year) {
        if (dragSelect) {
            current = engine.dateAddYear(current, year - current.getFullYear())
            yearPanelClicked()
            return
        }
        current = new Date(year, 0, 1)
        currentPage = eCalPage.monthPage
    }
    function isYearFilled(year) {
        if (yearDrag.dragging)
            return year >= Math.min(yearDrag.from, yearDrag.to) && year <= Math.max(yearDrag.from, yearDrag.to)
        return (selectedType === CalendarType.year || selectedType === CalendarType.years)
                && year >= yearSelection.first && year <= yearSelection.last
    }
    // Years first..last become the selection: 1 January of the first to 31 December of the last.
    function selectYearRange(a, b) {
        yearSelection.first = Math.min(a, b)
        yearSelection.last = Math.max(a, b)
        startDate = new Date(yearSelection.first, 0, 1)
        endDate = new Date(yearSelection.last, 11, 31, 23, 59, 59)
        chosenDate = startDate
        selectYears(startDate, endDate)
    }
    function isMonthFilled(month) {
        if (monthDrag.dragging)
            return month >= Math.min(monthDrag.from, monthDrag.to) && month <= Math.max(monthDrag.from, monthDrag.to)
        if (selectedType !== CalendarType.month && selectedType !== CalendarType.months)
            return false
        if (startDate.getFullYear() !== current.getFullYear())
            return false
        return month >= startDate.getMonth() && month <= endDate.getMonth()
    }

    Grid {
        id: monthGrid
        y: ctrlPanel.height
        columns: 4
        visible: root.currentPage === root.eCalPage.monthPage
        Repeater {
            model: cells.months ? 12 : 0
            delegate: Rectangle {
                objectName: "month" + index
                width: root.actualWidth / 4
                height: root.monthCellHeight
                color: (root.startDate, root.endDate, root.current, monthDrag.to, root.isMonthFilled(index))
                       ? root.recordColor : root.blockBGColor
                Text {
                    anchors.centerIn: parent
                    text: index + 1
                    color: "white"
                    font.pixelSize: root.monthTxtSize
                    font.family: root.dateTimeTxtFamily
                }
                Rectangle {
                    objectName: "chosenRing"
                    anchors.centerIn: parent
                    width: root.chosenCoverSize
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.color: "white"
                    visible: root.showSelectedCover && root.chosenDate.getFullYear() === root.current.getFullYear()
                             && root.chosenDate.getMonth() === index
                }
            }
        }
    }

    MouseArea {
        id: monthDrag
        property int from: -1
        property int to: -1
        property bool dragging: false
        // Beside the grid, not in it: a grid child sized from the grid makes a layout loop.
        anchors.fill: monthGrid
        enabled: monthGrid.visible
        function monthAt(x, y) {
            return Math.max(0, Math.min(3, Math.floor(x / (root.actualWidth / 4))))
                    + 4 * Math.max(0, Math.min(2, Math.floor(y / root.monthCellHeight)))
        }
        onPressed: { from = to = monthAt(mouse.x, mouse.y); dragging = false }
        onPositionChanged: {
            to = monthAt(mouse.x, mouse.y)
            if (root.dragSelect && to !== from)
                dragging = true
        }
        onReleased: {
            if (dragging) {
                dragging = false
                root.selectMonthRange(from, to)
            } else {
                root.clickMonth(from)
            }
        }
        onDoubleClicked: {
            root.current = new Date(root.current.getFullYear(), from, 1)
            root.monthPanelDoubleClicked()
        }
    }

    ListView {
        id: yearList
        y: 30
        width: root.width
        height: root.height - 30
        clip: true
        visible: root.currentPage === root.eCalPage.yearPage
        model: cells.years ? root.yearNumbers : []
        delegate: Rectangle {
            objectName: "year" + modelData
            width: yearList.width
            height: root.bCompareMode ? 50 : 40
            color: (yearDrag.dragging, yearDrag.to, root.isYearFilled(modelData)) ? root.recordColor : root.blockBGColor
            Text { anchors.centerIn: parent; text: modelData; color: "white"; font.pixelSize: root.blockTxtSize }
            MouseArea { anchors.fill: parent; onClicked: root.clickYear(modelData) }
        }
    }

    // With dragSelect or in comparison mode a drag over the years selects them; a click there
    // counts one year and clicks it.
    MouseArea {
        id: yearDrag
        objectName: "yearDrag"
        property int from: -1
        property int to: -1
        property bool dragging: false
        anchors.fill: yearList
        enabled: yearList.visible && (root.dragSelect || root.bCompareMode)
        preventStealing: true
        function yearAt(y) {
            var i = yearList.indexAt(10, y + yearList.contentY)
            if (i < 0)
                i = y + yearList.contentY < 0 ? 0 : root.yearNumbers.length - 1
            return root.yearNumbers.length ? root.yearNumbers[i] : -1
        }
        onPressed: {
            from = to = yearAt(mouse.y)
            dragging = false
        }
        onPositionChanged: {
            to = yearAt(mouse.y)
            if (from >= 0 && to !== from)
                dragging = true
        }
        onReleased: {
            if (from < 0)
                return
            if (dragging) {
                dragging = false
                root.selectYearRange(from, to)
                return
            }
            yearSelection.first = yearSelection.last = from
            root.clickYear(from)
        }
        onCanceled: dragging = false
    }
    Text {
        objectName: "yearHint"
        visible: root.currentPage === root.eCalPage.yearPage && !root.bCompareMode
        height: 30
        x: 10
        verticalAlignment: Text.AlignVCenter
        color: "white"
        text: root.dragSelect ? qsTr("Select one or more years")
                              : (root.yearNumbers.length ? root.yearNumbers[root.yearNumbers.length - 1] + " - " + root.yearNumbers[0] : "")
    }

    KvTip {
        id: ctrlTip
        objectName: "ctrlTip"
        z: 10
        visible: false
        arrowDirection: direct.left
        font.family: root.tipTxtFamily
        text: qsTr("Out of range")
    }
    KvTip {
        id: hoverTip
        objectName: "hoverTip"
        z: 10
        visible: false
        arrowDirection: direct.down
        font.family: root.tipTxtFamily
    }

    onCurrentPageChanged: {
        cells.follow()
        if (currentPage === eCalPage.dayPage)
            customizeStartIdx = -1
        showMonthPanel(currentPage === eCalPage.monthPage)
    }
}
