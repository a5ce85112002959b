import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Button"
import "qrc:/Kesl2/Common/BorderResizeControl"

// Calendar buttons and the border handles that resize a panel.
TestCase {
    id: tc
    name: "CalendarResize"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component { id: optionalComponent; CalendarTimeOptionalButton { x: 20; y: 20; resizeDuration: 0 } }
    Component { id: timeComponent; CalendarTimeButton { x: 20; y: 80 } }
    Component { id: spyComponent; SignalSpy {} }

    function test_optional_button_states_data() {
        return [
            { tag: "empty", state: "", text: true, range: false, clear: false, tip: "Select time frame" },
            { tag: "range", state: "showDateTimeRange", text: false, range: true, clear: true, tip: "" },
            { tag: "checked", state: "checked", text: false, range: false, clear: false, tip: "" }
        ]
    }
    function test_optional_button_states(data) {
        var b = createTemporaryObject(optionalComponent, tc, { contentState: data.state })
        compare(findChild(b, "calendarDisplayText").visible, data.text)
        compare(findChild(b, "calendarDisplayText").text, "All time")
        compare(findChild(b, "calendarRange").visible, data.range)
        var clear = findChild(b, "calendarClearButton")
        compare(clear.visible, data.clear)
        compare(b.tooltip.text, data.tip)
        compare(clear.tooltip.text, "Remove selected time frame")
        verify(b.checkable)
        if (data.clear) {
            var spy = createTemporaryObject(spyComponent, tc, { target: b, signalName: "removeBtnClicked" })
            mouseClick(clear)
            compare(spy.count, 1)
        }
    }

    function test_optional_button_width_follows_content() {
        var b = createTemporaryObject(optionalComponent, tc, { contentState: "checked" })
        var narrow = b.width
        b.contentState = "showDateTimeRange"
        tryVerify(function () { return b.width > narrow })
    }

    function test_time_button_shows_the_range() {
        var b = createTemporaryObject(timeComponent, tc)
        b.currentDateTime = { sDate: new Date(2026, 0, 2), sTime: "08:30:15", eDate: new Date(2026, 0, 3), eTime: "09:00:00" }
        compare(b.currentDateTime.sTime, "08:30:15")
        tryVerify(function () { return b.width > 60 })
        verify(!b.checked)
        mouseClick(b)
        verify(b.checked)
        verify(!b.activeFocus)
    }

    Item {
        id: panel
        x: 100
        y: 150
        width: 300
        height: 200
        activeFocusOnTab: true
        BorderResizeControl { id: resize; mouseEffectLength: 6 }
    }
    // kept for the whole case: a spy destroyed while its target lives stays connected
    SignalSpy { id: moveSpy; target: resize }
    SignalSpy { id: releasedSpy; target: resize; signalName: "released" }

    function test_strips_data() {
        // press inside the strip, move by (dx, dy): the signal carries the pointer in the control
        return [
            { tag: "top", strip: "resizeTop", px: 150, py: 2, signal: "moveTop", args: function (x, y) { return [y] } },
            { tag: "bottom", strip: "resizeBottom", px: 150, py: 197, signal: "moveBottom", args: function (x, y) { return [y] } },
            { tag: "left", strip: "resizeLeft", px: 2, py: 100, signal: "moveLeft", args: function (x, y) { return [x] } },
            { tag: "right", strip: "resizeRight", px: 297, py: 100, signal: "moveRight", args: function (x, y) { return [x] } },
            { tag: "topLeft", strip: "resizeTopLeft", px: 2, py: 2, signal: "moveTopLeft", args: function (x, y) { return [x, y] } },
            { tag: "topRight", strip: "resizeTopRight", px: 297, py: 2, signal: "moveTopRight", args: function (x, y) { return [x, y] } },
            { tag: "bottomLeft", strip: "resizeBottomLeft", px: 2, py: 197, signal: "moveBottomLeft", args: function (x, y) { return [x, y] } },
            { tag: "bottomRight", strip: "resizeBottomRight", px: 297, py: 197, signal: "moveBottomRight", args: function (x, y) { return [x, y] } }
        ]
    }
    function test_strips(data) {
        var spy = moveSpy
        var released = releasedSpy
        spy.signalName = data.signal
        spy.clear()
        released.clear()
        tc.forceActiveFocus()
        mousePress(panel, data.px, data.py)
        verify(panel.activeFocus)
        mouseMove(panel, data.px + 20, data.py + 15, -1, Qt.LeftButton)
        verify(spy.count >= 1)
        compare(Array.prototype.slice.call(spy.signalArguments[spy.count - 1]), data.args(data.px + 20, data.py + 15))
        mouseRelease(panel, data.px + 20, data.py + 15)
        compare(released.count, 1)
        var count = spy.count
        mouseMove(panel, data.px + 30, data.py + 30)
        compare(spy.count, count)
    }
}
