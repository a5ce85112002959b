import QtQuick 2.15
import KExtension.Preferences 1.0
import "../"
import "../../fonts"

// The pop-up panel of a search span: a start/end setting, loaded only while the panel is open,
// over a warning line. The pair is kept as currentDateTime ({sDate, sTime, eDate, eTime}); the
// panel closes when it loses the focus.
FocusScope {
    id: root

    readonly property bool isValid: core.isValid
    readonly property string warningMsg: core.warningMsg
    readonly property var currentDateTime: core.currentDateTime
    readonly property bool dirty: core.dirty
    property var qryRecInfo: [{ nodeIDs: [], path: "" }]
    property var hostWindow: (typeof keslWin !== "undefined") ? keslWin : null
    readonly property var _style: (Preferences.settings.style && Preferences.settings.style.common) || ({})
    property alias dateTimePeriodSetting: loader.item

    signal panelOpened()
    signal panelClosed()

    visible: false
    width: (loader.item ? loader.item.width : 420) + 40
    height: (loader.item ? loader.item.height : 75) + 54

    QtObject {
        id: core
        property bool isValid: true
        property string warningMsg: ""
        property var currentDateTime: defaultPair()
        property bool dirty: false
        property bool closing: false

        function defaultPair() {
            var d = new Date()
            var day = new Date(d.getFullYear(), d.getMonth(), d.getDate())
            return { sDate: day, sTime: "00:00:00", eDate: day, eTime: "23:59:00" }
        }
        function dateOf(v) {
            if (v instanceof Date)
                return new Date(v.getFullYear(), v.getMonth(), v.getDate())
            var m = /^\s*(\d{4})[\/-](\d{1,2})[\/-](\d{1,2})/.exec(String(v))
            return m ? new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3])) : new Date(NaN)
        }
        // The moment of a date and a "hh:mm:ss" time, in milliseconds (NaN when unreadable).
        function moment(date, time) {
            var d = dateOf(date)
            var t = String(time).split(":")
            if (t.length < 2)
                return NaN
            d.setHours(Number(t[0]), Number(t[1]), Number(t[2] || 0), 0)
            return d.getTime()
        }
        function evaluate(pair) {
            var ok = moment(pair.eDate, pair.eTime) > moment(pair.sDate, pair.sTime)
            isValid = ok
            warningMsg = ok ? "" : qsTr("End time should be later than starting time")
        }
        function changed() {
            dirty = true
            if (loader.item)
                evaluate(loader.item.getDateTime())
        }
        function twoDigits(n) { return (n < 10 ? "0" : "") + n }
    }

    function open() {
        loader.active = true
        var s = loader.item
        var p = core.currentDateTime
        s.qryRecInfo = Qt.binding(function () { return root.qryRecInfo })
        s.hostWindow = Qt.binding(function () { return root.hostWindow })
        s.initDateTime(p.sDate, p.sTime, p.eDate, p.eTime)
        core.evaluate(s.getDateTime())
        visible = true
        forceActiveFocus()
        panelOpened()
    }
    function close() {
        if (core.closing)
            return
        if (!loader.item) {
            visible = false
            return
        }
        core.closing = true
        var s = loader.item
        s.closeCalendars()
        var pair = s.getDateTime()
        core.evaluate(pair)
        loader.active = false
        // Stored before the signal, so that listeners read the pair just closed.
        core.currentDateTime = pair
        visible = false
        core.closing = false
        panelClosed()
    }
    function setTime(startMs, endMs) {
        var s = Qt.formatDateTime(new Date(startMs), "yyyy/MM/dd hh:mm:ss").split(" ")
        var e = Qt.formatDateTime(new Date(endMs), "yyyy/MM/dd hh:mm:ss").split(" ")
        core.currentDateTime = { sDate: s[0], sTime: s[1], eDate: e[0], eTime: e[1] }
        core.evaluate(core.currentDateTime)
        core.dirty = false
        if (loader.item) {
            var p = core.currentDateTime
            loader.item.initDateTime(p.sDate, p.sTime, p.eDate, p.eTime)
        }
    }
    function initToCurrentTime(offsetMs) {
        var now = Date.now()
        setTime(now - offsetMs, now)
    }

    onActiveFocusChanged: if (!activeFocus && visible) close()

    Rectangle {
        anchors.fill: parent
        color: (root._style.dateTimePeriod && root._style.dateTimePeriod.color) || "#1a1d1f"
    }
    Column {
        id: content
        x: 20
        y: 15
        spacing: 8
        Loader {
            id: loader
            active: false
            sourceComponent: DateTimePeriodSetting {
                objectName: "dateTimePeriodSetting"
                targetObjName: "bookmarkSearch"
                onStartDateTimeSet: core.changed()
                onEndDateTimeSet: core.changed()
                onTimeUpdating: core.dirty = true
            }
        }
        Text {
            objectName: "warningLine"
            width: root.width - 40
            height: 16
            text: root.warningMsg
            color: root._style.importantHintColor || "#f5a623"
            elide: Text.ElideMiddle
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }
}
