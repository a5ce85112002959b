import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvButton/KvIconTextButton"
import "qrc:/Kesl2/KorvQuick/KvButton/KvTextButton"
import "qrc:/Kesl2/KorvQuick/KvButton/KvRoundCornerButton"
import "qrc:/Kesl2/KorvQuick/KvButton/KvCountdownButton"

// The button variants of the component library: sizing, eliding, corners and the countdown.
TestCase {
    id: tc
    name: "ButtonVariants"
    width: 600
    height: 300
    visible: true
    when: windowShown

    Component { id: iconTextComponent; KvIconTextButton {} }
    Component { id: textComponent; KvTextButton {} }
    Component { id: countdownComponent; KvCountdownButton { text: "Go" } }
    Component { id: roundComponent; KvRoundCornerButton { width: 80; height: 30 } }
    SignalSpy { id: clickSpy; signalName: "clicked" }

    function row(b) { return findChild(b, "iconTextRow") }

    function test_icon_text_width_data() {
        return [
            { tag: "no width grows", props: { text: "Short" }, grows: true },
            { tag: "fixed width keeps", props: { text: "Short", width: 150 }, grows: false },
            { tag: "fixed but flexible grows", props: { text: "Short", width: 150, flexibleWidth: true }, grows: true }
        ]
    }
    function test_icon_text_width(data) {
        var b = createTemporaryObject(iconTextComponent, tc, data.props)
        tryVerify(function () { return row(b) !== null })
        var r = row(b)
        compare(b.contentWidth, Math.floor(r.implicitWidth))
        var before = b.width
        if (data.grows)
            compare(b.width, r.implicitWidth + b.extraWidth)
        var rowBefore = r.implicitWidth
        b.text = "A much longer text than before"
        // the row lays out on the next polish
        tryVerify(function () { return r.implicitWidth > rowBefore })
        compare(b.contentWidth, Math.floor(r.implicitWidth))
        if (data.grows) {
            compare(b.width, r.implicitWidth + b.extraWidth)
            verify(b.width > before)
        } else {
            compare(b.width, 150)
        }
    }

    function test_icon_text_height_follows_content() {
        var b = createTemporaryObject(iconTextComponent, tc, { text: "Tall" })
        tryVerify(function () { return row(b) !== null })
        compare(b.height, row(b).implicitHeight + 10)
    }

    function test_icon_text_row_position_data() {
        return [
            { tag: "text only", icon: "", text: "Text", left: false, shift: 0 },
            { tag: "icon only", icon: "qrc:/Kesl2/img/btn_global_add.svg", text: "", left: false, shift: 0 },
            { tag: "both", icon: "qrc:/Kesl2/img/btn_global_add.svg", text: "Add", left: false, shift: 5 },
            { tag: "left anchored", icon: "qrc:/Kesl2/img/btn_global_add.svg", text: "Add", left: true, shift: 0 }
        ]
    }
    function test_icon_text_row_position(data) {
        var b = createTemporaryObject(iconTextComponent, tc, { width: 200, height: 40, text: data.text,
                                                              iconSource: data.icon, textLeftAnchor: data.left,
                                                              textLeftMargin: 12 })
        tryVerify(function () { return row(b) !== null })
        var r = row(b)
        if (data.left)
            compare(r.x, 12)
        else
            compare(r.x, Math.round((200 - r.width) / 2) - data.shift)
    }

    function test_text_button_width_data() {
        return [
            { tag: "max width", props: { maxWidth: 100, text: "A rather long text that needs far more room" },
              width: 100, elided: true },
            { tag: "min width", props: { minWidth: 120, text: "Ok" }, width: 120, elided: false }
        ]
    }
    function test_text_button_width(data) {
        var b = createTemporaryObject(textComponent, tc, data.props)
        compare(b.width, data.width)
        var label = findChild(b, "buttonText")
        tryVerify(function () { return label !== null })
        compare(label.elide, Text.ElideMiddle)
        compare(label.truncated, data.elided)
        verify(b.height > 20)
    }

    function test_text_button_recomputes() {
        var b = createTemporaryObject(textComponent, tc, { text: "Ok" })
        var small = b.width
        b.text = "A longer text"
        verify(b.width > small)
        b.maxWidth = 60
        compare(b.width, 60)
        b.minWidth = 200
        compare(b.width, 200)
    }

    function test_countdown_clicks_once() {
        var b = createTemporaryObject(countdownComponent, tc, { countdownInterval: 10000 })
        clickSpy.clear()
        clickSpy.target = b
        b.startCountdown(10)
        compare(b.text, "Go (10s)")
        var timer = null
        for (var i = 0; i < b.data.length; ++i)
            if (b.data[i].interval === 10000)
                timer = b.data[i]
        verify(timer !== null)
        for (var tick = 1; tick <= 9; ++tick) {
            timer.triggered()
            compare(b.text, "Go (" + (10 - tick) + "s)")
            compare(clickSpy.count, 0)
        }
        timer.triggered()
        compare(clickSpy.count, 1)
        compare(b.text, "Go")
        verify(!timer.running)
    }

    function test_countdown_runs_on_its_timer() {
        var b = createTemporaryObject(countdownComponent, tc, { countdownInterval: 5 })
        clickSpy.clear()
        clickSpy.target = b
        b.startCountdown(3)
        tryCompare(clickSpy, "count", 1)
        compare(b.text, "Go")
        wait(40)
        compare(clickSpy.count, 1)
    }

    function test_countdown_click_restores_at_once() {
        var b = createTemporaryObject(countdownComponent, tc, { countdownInterval: 5, width: 120, height: 30 })
        clickSpy.clear()
        clickSpy.target = b
        b.startCountdown(50)
        compare(b.text, "Go (50s)")
        mouseClick(b)
        compare(b.text, "Go")
        compare(clickSpy.count, 1)
        wait(60)
        compare(clickSpy.count, 1)
    }

    function test_countdown_restart_and_idle_stop() {
        var b = createTemporaryObject(countdownComponent, tc, { countdownInterval: 100000 })
        b.stopCountdown()
        compare(b.text, "Go")
        b.startCountdown(10)
        b.startCountdown(4)
        compare(b.text, "Go (4s)")
        b.stopCountdown()
        compare(b.text, "Go")
    }

    function test_round_corner_orientation() {
        var b = createTemporaryObject(roundComponent, tc)
        compare(b.radius, 10)
        compare(b.roundCornerOrientation, 15)
        compare(b.orientation.topLeft | b.orientation.bottomLeft, 5)
        compare(b.orientation.none, 0)
        compare(b.orientation.topRight, 2)
        compare(b.orientation.bottomRight, 8)
    }
}
