import QtQuick 2.15
import "../../../../Common"
import "../../../../Common/DialogBox"
import "../../../../js/SrvDateCtrl.js" as SrvDateCtrl

// "Export time frame": the two ends of the range as the server's local date and time, typed or picked
// on calendars that mark the recorded days. "Export" hands the range on unless it runs backwards or
// is longer than six hours; then a warning shows and the dialog stays open with what was typed.
//   ExportSettings { onExportRange: exporter.start(startTimestamp, endTimestamp) }   dlg.openWith(t0, t1)
DialogBox {
    id: dlg

    readonly property real maxDuration: 6 * 3600 * 1000
    property var qryCameraRecInfo: [{ nodeIDs: [], path: "" }]
    property alias period: period

    signal exportRange(real startTimestamp, real endTimestamp)

    objectName: "exportSettingDialog"
    title: qsTr("Export time frame")
    width: 470
    height: 215
    actionButtonText: qsTr("Export")
    cancelButtonText: qsTr("Cancel")

    function openWith(startTimestamp, endTimestamp) {
        var s = core.localParts(startTimestamp), e = core.localParts(endTimestamp)
        period.initDateTime(s[0], s[1], e[0], e[1])
        open()
    }

    QtObject {
        id: core
        // ["yyyy/MM/dd", "hh:mm:ss"] of a UTC time on the server's clock
        function localParts(t) {
            var text = SrvDateCtrl.getFormattedStr(t, "yyyy/MM/dd hh:mm:ss")
            var parts = typeof text === "string" ? text.split(" ") : []
            return parts.length === 2 ? parts : [undefined, undefined]
        }
        function utcOf(day, picker) {
            var t = picker.getTime()
            if (!(day instanceof Date) || !t)
                return undefined
            return SrvDateCtrl.getUtcTimestamp(day.getFullYear(), day.getMonth() + 1, day.getDate(),
                                               Number(t.h), Number(t.m), Number(t.s))
        }
    }

    onBtnActionClicked: {
        var v = period.getDateTime()
        var s = core.utcOf(v.sDate, period.startTimePicker)
        var e = core.utcOf(v.eDate, period.endTimePicker)
        if (typeof s !== "number" || typeof e !== "number" || !isFinite(s) || !isFinite(e)) {
            showWarningTip(qsTr("Invalid date or time"))
            return
        }
        if (s > e) {
            showWarningTip(qsTr("End time should be later than starting time"))
            return
        }
        if (e - s > maxDuration) {
            showWarningTip(qsTr("Duration limitation : 6 hour"))
            return
        }
        hideWarningTip()
        exportRange(s, e)
        close()
    }
    onBtnCancelClicked: close()

    content: DateTimePeriodSetting {
        id: period
        objectName: "exportPeriod"
        targetObjName: "exportSettingCalendar"
        qryRecInfo: dlg.qryCameraRecInfo
        hostWindow: dlg
    }
}
