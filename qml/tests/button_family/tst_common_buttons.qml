import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Button"

// The product's buttons.
TestCase {
    id: tc
    name: "CommonButtons"
    width: 400
    height: 200
    visible: true
    when: windowShown

    Component { id: rangeComponent; SearchDateTimeStr {} }
    Component { id: addComponent; AddIconTextButton { text: "Add" } }

    function test_date_time_range_data() {
        return [
            { tag: "seconds dropped", sTime: "08:30:15", eTime: "17:45:00", start: "08:30 ", end: "17:45" },
            { tag: "missing start time", sTime: undefined, eTime: "17:45:00", start: "", end: "17:45" },
            { tag: "empty end time", sTime: "08:30:15", eTime: "", start: "08:30 ", end: "" }
        ]
    }
    function test_date_time_range(data) {
        var s = createTemporaryObject(rangeComponent, tc)
        s.currentDateTime = { sDate: new Date(2026, 1, 3), sTime: data.sTime, eDate: new Date(2026, 1, 4), eTime: data.eTime }
        compare(findChild(s, "startTime").text, data.start)
        compare(findChild(s, "endTime").text, data.end)
        compare(s.showStr, "02/03 " + data.start + " ~  02/04 " + data.end)
        verify(Qt.colorEqual(findChild(s, "startDate").color, _GProperty_.posSrchPanel.dateColor))
        verify(Qt.colorEqual(findChild(s, "startTime").color, _GProperty_.posSrchPanel.timeColor))
        s.enabled = false
        compare(s.opacity, 0.3)
    }

    function test_range_starts_today_at_midnight() {
        var s = createTemporaryObject(rangeComponent, tc)
        var today = Qt.formatDate(new Date(), "MM/dd")
        compare(s.showStr, today + " 00:00  ~  " + today + " 00:00")
    }

    function test_add_button_settings() {
        var b = createTemporaryObject(addComponent, tc)
        compare(b.span, 5)
        compare(b.extraWidth, 10)
        compare(b.extraHeight, 0)
        compare(b.iconWidth, 20)
        compare(b.iconFillMode, Image.Pad)
        verify(String(b.iconSource).indexOf("btn_global_add.svg") >= 0)
        var icon = findChild(b, "buttonIcon")
        tryVerify(function () { return icon !== null && icon.status === Image.Ready })
    }
}
