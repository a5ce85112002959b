import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvStateStyleRect"
import "qrc:/Kesl2/KorvQuick/KvButton"

// The state-styled rectangle and the base button: looks, focus frame, disabled blocking and the
// delayed tip. Pointer and keys go through the test API.
TestCase {
    id: tc
    name: "Buttons"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component {
        id: rectComponent
        KvStateStyleRect { width: 100; height: 30 }
    }

    function test_state_rect_looks_data() {
        return [
            { tag: "idle", hovered: false, pressed: false, cover: false },
            { tag: "hovered", hovered: true, pressed: false, cover: true, color: "#ffffff", opacity: 0.05 },
            { tag: "pressed", hovered: false, pressed: true, cover: true, color: "#000000", opacity: 0.1 },
            { tag: "press wins", hovered: true, pressed: true, cover: true, color: "#000000", opacity: 0.1 }
        ]
    }
    function test_state_rect_looks(data) {
        var r = createTemporaryObject(rectComponent, tc, { isHovered: data.hovered, isPressed: data.pressed })
        var cover = findChild(r, "styleCover")
        compare(cover, r.cover)
        compare(cover.visible, data.cover)
        compare(cover.anchors.margins, 1)
        if (data.cover) {
            verify(Qt.colorEqual(cover.color, data.color))
            fuzzyCompare(cover.opacity, data.opacity, 0.001)
        }
    }

    function test_state_rect_focus_frame_data() {
        return [
            { tag: "neither", show: false, enable: false, visible: false },
            { tag: "shown but not allowed", show: true, enable: false, visible: false },
            { tag: "allowed but not shown", show: false, enable: true, visible: false },
            { tag: "both", show: true, enable: true, visible: true }
        ]
    }
    function test_state_rect_focus_frame(data) {
        var r = createTemporaryObject(rectComponent, tc, { showFocusHighlight: data.show,
                                                           enableFocusHighlight: data.enable,
                                                           focusInnerPixel: 2 })
        var frame = findChild(r, "focusHighlight")
        compare(frame.visible, data.visible)
        compare(frame.border.width, 1)
        compare(frame.anchors.margins, 2)
        verify(Qt.colorEqual(frame.border.color, KvStateStyleRectAppearance.focusHighlightColor))
        verify(Qt.colorEqual(r.border.color, "#4f4f4f"))
    }

    // A 400 x 300 host with a mouse area beneath its buttons.
    Component {
        id: hostComponent
        Item {
            property alias beneath: beneathArea
            property int clicks: 0
            width: 400
            height: 300
            MouseArea {
                id: beneathArea
                anchors.fill: parent
                onClicked: parent.clicks++
            }
        }
    }
    Component {
        id: buttonComponent
        KvButton { width: 80; height: 30 }
    }
    SignalSpy { id: tipSpy; signalName: "tooltipShown" }
    SignalSpy { id: clickSpy; signalName: "clicked" }

    function makeButton(host, props) {
        var b = createTemporaryObject(buttonComponent, host, props)
        b.tooltip.host = host
        findChild(b, "kvButtonTipTimer").interval = 20
        tipSpy.clear()
        tipSpy.target = b
        clickSpy.clear()
        clickSpy.target = b
        return b
    }

    function tipOf(host, b) {
        return findChild(host, "kvtip_" + b.objectName)
    }

    function test_disabled_button_blocks_everything() {
        var host = createTemporaryObject(hostComponent, tc)
        var b = makeButton(host, { x: 50, y: 50, enabled: false, objectName: "off" })
        b.tooltip.text = "never shown"
        mouseMove(b, 10, 10)
        mouseMove(b, 20, 12)
        wait(60)
        compare(tipSpy.count, 0)
        compare(tipOf(host, b), null)
        verify(!b.isForegroundVisible())
        mouseClick(b, 10, 10)
        compare(host.clicks, 0)
        compare(clickSpy.count, 0)
        // the same place reaches the mouse area once the button is enabled... or gone
        b.enabled = true
        mouseClick(b, 10, 10)
        compare(clickSpy.count, 1)
        compare(host.clicks, 0)
        mouseClick(host, 300, 250)
        compare(host.clicks, 1)
    }

    // In a positioner the disabled button still blocks what lies beneath it, and its neighbours keep
    // their places whether it is enabled or not (the sign-in card moved 26 pixels, the buttons of a
    // dialog's row jumped sideways).
    Component {
        id: arrangedComponent
        Item {
            property alias beneath: beneathArea
            property alias column: column
            property alias row: row
            property int clicks: 0
            width: 400
            height: 300
            MouseArea {
                id: beneathArea
                anchors.fill: parent
                onClicked: parent.clicks++
            }
            Column {
                id: column
                x: 20
                y: 20
                spacing: 12
                KvButton { objectName: "columnButton"; width: 80; height: 30; enabled: false }
                Rectangle { objectName: "below"; width: 80; height: 20 }
            }
            Row {
                id: row
                x: 200
                y: 20
                spacing: 12
                KvButton { objectName: "rowButton"; width: 80; height: 30; enabled: false }
                Rectangle { objectName: "beside"; width: 20; height: 20 }
            }
        }
    }
    function test_disabled_button_in_a_positioner_takes_no_slot_data() {
        return [{ tag: "column", button: "columnButton", neighbour: "below", axis: "y", place: 30 + 12 },
                { tag: "row", button: "rowButton", neighbour: "beside", axis: "x", place: 80 + 12 }]
    }
    function test_disabled_button_in_a_positioner_takes_no_slot(data) {
        var host = createTemporaryObject(arrangedComponent, tc)
        var b = findChild(host, data.button), n = findChild(host, data.neighbour)
        benchControl.drawNow(host)
        compare(n[data.axis], data.place)
        mouseClick(b, 10, 10)
        compare(host.clicks, 0)
        b.enabled = true
        benchControl.drawNow(host)
        compare(n[data.axis], data.place)
        b.enabled = false
        // the positioner moves: the catcher follows the button
        var positioner = data.tag === "column" ? host.column : host.row
        positioner.y = 120
        mouseClick(b, 10, 10)
        compare(host.clicks, 0)
        mouseClick(host, 10, 290)
        compare(host.clicks, 1)
    }

    function test_hover_and_press_foreground() {
        var host = createTemporaryObject(hostComponent, tc)
        var b = makeButton(host, { x: 50, y: 50, objectName: "fg" })
        verify(!b.isForegroundVisible())
        mouseMove(b, 10, 10)
        tryVerify(function () { return b.isForegroundVisible() })
        verify(Qt.colorEqual(b.foregroundItem.color, b.hoveredColor))
        mousePress(b, 10, 10)
        verify(Qt.colorEqual(b.foregroundItem.color, b.pressedColor))
        mouseRelease(b, 10, 10)
        mouseMove(host, 300, 250)
        tryVerify(function () { return !b.isForegroundVisible() })
    }

    function test_mouse_focus_has_no_frame_keyboard_focus_has() {
        var host = createTemporaryObject(hostComponent, tc)
        var first = makeButton(host, { x: 10, y: 10, objectName: "first", activeFocusOnTab: true })
        var b = makeButton(host, { x: 100, y: 10, objectName: "second", activeFocusOnTab: true })
        var bg = findChild(b, "buttonBackground")
        mouseClick(b, 10, 10)
        verify(b.activeFocus)
        compare(bg.border.width, 0)

        first.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(b.activeFocus)
        compare(bg.border.width, 2)
        verify(Qt.colorEqual(bg.border.color, "#fed104"))

        // a press clears the keyboard flag again
        mouseClick(b, 10, 10)
        compare(bg.border.width, 0)
    }

    function test_tab_skips_a_button_without_tab_focus() {
        var host = createTemporaryObject(hostComponent, tc)
        var first = makeButton(host, { x: 10, y: 10, objectName: "first", activeFocusOnTab: true })
        var b = makeButton(host, { x: 100, y: 10, objectName: "plain" })
        var third = makeButton(host, { x: 200, y: 10, objectName: "third", activeFocusOnTab: true })
        first.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(!b.activeFocus)
        verify(third.activeFocus)
    }

    function test_empty_tip_text_never_starts_the_timer() {
        var host = createTemporaryObject(hostComponent, tc)
        var b = makeButton(host, { x: 50, y: 50, objectName: "silent" })
        mouseMove(b, 10, 10)
        tryVerify(function () { return b.hovered })
        verify(!findChild(b, "kvButtonTipTimer").running)
        wait(60)
        compare(tipSpy.count, 0)
    }

    function test_tip_placement_data() {
        return [
            { tag: "plain", bx: 50, by: 50, px: 10, py: 10, edge: "" },
            { tag: "right edge", bx: 330, by: 50, px: 60, py: 10, edge: "right" },
            { tag: "bottom edge", bx: 50, by: 265, px: 10, py: 20, edge: "bottom" }
        ]
    }
    function test_tip_placement(data) {
        var host = createTemporaryObject(hostComponent, tc)
        var b = makeButton(host, { x: data.bx, y: data.by, objectName: "tipped" })
        b.tooltip.text = "A tip long enough to need some room here"
        mouseMove(b, data.px - 2, data.py)
        mouseMove(b, data.px, data.py)
        tryCompare(tipSpy, "count", 1)
        var tip = tipOf(host, b)
        verify(tip !== null)
        compare(tipSpy.signalArguments[0][0], tip)
        verify(tip.visible)
        compare(tip.parent, host)
        compare(tip.z, b.tooltip.z)
        var pointerX = data.bx + data.px, pointerY = data.by + data.py
        if (data.edge === "right") {
            compare(tip.x, host.width - tip.width)
            verify(pointerX + tip.width > host.width)
        } else {
            compare(tip.x, pointerX)
        }
        if (data.edge === "bottom") {
            verify(pointerY + 20 + tip.height > host.height)
            compare(tip.y, host.height - tip.height - b.height)
        } else {
            compare(tip.y, pointerY + 20)
        }
        // one tip per rest, however long the pointer stays
        wait(60)
        compare(tipSpy.count, 1)
        mousePress(b, data.px, data.py)
        verify(!tip.visible)
        tryVerify(function () { return tipOf(host, b) === null })
        mouseRelease(b, data.px, data.py)
    }

    function test_leaving_removes_the_tip() {
        var host = createTemporaryObject(hostComponent, tc)
        var b = makeButton(host, { x: 50, y: 50, objectName: "leave" })
        b.tooltip.text = "bye"
        mouseMove(b, 10, 10)
        tryCompare(tipSpy, "count", 1)
        mouseMove(host, 300, 250)
        tryVerify(function () { return tipOf(host, b) === null })
        b.tooltip.text = "again"
        mouseMove(b, 12, 12)
        tryCompare(tipSpy, "count", 2)
        b.hideTip()
        tryVerify(function () { return tipOf(host, b) === null })
    }

    function test_double_click_and_accepted_buttons() {
        var host = createTemporaryObject(hostComponent, tc)
        var b = makeButton(host, { x: 50, y: 50, objectName: "twice" })
        var spy = createTemporaryObject(spyComponent, tc, { target: b, signalName: "doubleClicked" })
        mouseDoubleClickSequence(b, 10, 10)
        compare(spy.count, 1)
        mouseClick(b, 10, 10, Qt.RightButton)
        compare(clickSpy.count, 2)
        b.setAcceptedButtons(Qt.LeftButton | Qt.RightButton)
        mouseClick(b, 10, 10, Qt.RightButton)
        compare(b.buttonTypeEnum, Qt.RightButton)
    }
    Component { id: spyComponent; SignalSpy {} }
}
