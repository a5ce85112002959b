import QtQuick 2.15
import "../../Common"
import "../../fonts"
import "../../js/Logger.js" as Logger
import "../../js/SrvDateCtrl.js" as SrvDateCtrl

// The start and end of the range as server-local dates and times. A change counts only when the
// end is later than the start (else a tip says so); then startChosen or endChosen gives its UTC time.
Item {
    id: root

    property var qryRecInfo: [{ nodeIDs: [], path: "" }]
    readonly property bool valid: core.valid
    readonly property alias period: period
    readonly property alias startFlash: startFlash
    readonly property alias endFlash: endFlash
    readonly property string tipText: tip.visible ? tip.text : ""

    signal startChosen(real timestamp)
    signal endChosen(real timestamp)

    // Shows the range without reporting it back.
    function showRange(start, end) {
        var d = "yyyy/MM/dd", t = "hh:mm:ss"
        period.setDateTime(SrvDateCtrl.getFormattedStr(start, d), SrvDateCtrl.getFormattedStr(start, t),
                           SrvDateCtrl.getFormattedStr(end, d), SrvDateCtrl.getFormattedStr(end, t))
        core.valid = true
    }
    function flashStart() { startFlash.flash() }
    function flashEnd() { endFlash.flash() }
    // The UTC times the fields show: {start, end} (undefined when a field is not a time).
    function fieldTimes() {
        var v = period.getDateTime()
        return { start: core.utcOf(v.sDate, v.sTime), end: core.utcOf(v.eDate, v.eTime) }
    }

    implicitWidth: period.implicitWidth
    implicitHeight: period.implicitHeight + 20

    QtObject {
        id: core
        property bool valid: true

        function utcOf(date, time) {
            if (!(date instanceof Date) || isNaN(date.getTime()))
                return undefined
            var m = /^(\d{1,2}):(\d{2}):(\d{2})$/.exec(String(time))
            if (!m)
                return undefined
            return SrvDateCtrl.getUtcTimestamp(date.getFullYear(), date.getMonth() + 1, date.getDate(),
                                               Number(m[1]), Number(m[2]), Number(m[3]))
        }
        function changed(isStart) {
            var r = root.fieldTimes()
            valid = typeof r.start === "number" && typeof r.end === "number" && r.end > r.start
            if (!valid)
                return
            if (isStart) {
                Logger.info("SrchCtrl panel - Start DateTime timestamp: " + r.start, "Thumbnail Search")
                root.startChosen(r.start)
            } else {
                Logger.info("SrchCtrl panel - End DateTime timestamp: " + r.end, "Thumbnail Search")
                root.endChosen(r.end)
            }
        }
    }

    DateTimePeriodSetting {
        id: period
        objectName: "thumbnailPeriod"
        qryRecInfo: root.qryRecInfo
        onStartDateTimeSet: core.changed(true)
        onEndDateTimeSet: core.changed(false)
    }
    DateTimeBlockFlashlight {
        id: startFlash
        objectName: "startFlash"
        x: 0
        width: period.width / 2
        height: period.height
    }
    DateTimeBlockFlashlight {
        id: endFlash
        objectName: "endFlash"
        x: period.width / 2
        width: period.width / 2
        height: period.height
    }
    Text {
        id: tip
        objectName: "periodTip"
        anchors.top: period.bottom
        anchors.topMargin: 4
        visible: !core.valid
        text: qsTr("End time should be later than starting time")
        color: "#ff5c5c"
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
}
