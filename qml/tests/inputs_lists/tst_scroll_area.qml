import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvScrollArea"

// The scroll area: bar policies, limits, arrow buttons, track jumps and handle drags, bars over the
// content, and the more-content lines.
TestCase {
    id: tc
    name: "ScrollArea"
    width: 600
    height: 500
    visible: true
    when: windowShown

    Component {
        id: areaComponent
        KvScrollArea {
            x: 20
            y: 20
            width: 200
            height: 300
            horizontalBarPolicy: ScrollBarType.disabled
            property alias block: block
            Rectangle { id: block; width: 150; height: 1000; color: "#3498db" }
        }
    }

    function bars(a) {
        return { column: findChild(a, "verticalBarColumn"), track: findChild(a, "scrollTrack") }
    }

    function test_policies_short_content_data() {
        return [
            { tag: "AUTO", policy: ScrollBarType.auto, bar: false },
            { tag: "ENABLED", policy: ScrollBarType.enabled, bar: true },
            { tag: "DISABLED", policy: ScrollBarType.disabled, bar: false }
        ]
    }
    function test_policies_short_content(data) {
        var a = createTemporaryObject(areaComponent, tc, { verticalBarPolicy: data.policy })
        a.block.height = 100
        var col = findChild(a, "verticalBarColumn")
        var vBar = findChild(a, "verticalBar")
        compare(col.visible, data.bar)
        if (data.bar) {
            verify(findChild(vBar, "scrollHandle").visible)
            verify(!findChild(vBar, "scrollTrack").visible)
        }
        a.block.height = 1000
        compare(col.visible, data.policy !== ScrollBarType.disabled)
        if (col.visible)
            verify(findChild(vBar, "scrollTrack").visible)
    }

    function test_limits() {
        var a = createTemporaryObject(areaComponent, tc)
        var f = a.scrollBoundary
        compare(f.height, 300)
        compare(f.width, 200 - 11)
        a.addContentYPosition(-50)
        compare(f.contentY, 0)
        a.scrollToEnd()
        compare(f.contentY, 700)
        a.scrollToYPosition(5000)
        compare(f.contentY, 700)
        a.scrollToYPosition(120)
        compare(f.contentY, 120)
        a.interactiveByWheel(30, 500)
        compare(f.contentY, 0)
        compare(f.contentX, 0)
        a.interactiveByWheel(-30, -5000)
        compare(f.contentY, 700)
        compare(f.contentX, 0)
    }

    function test_arrow_buttons() {
        var a = createTemporaryObject(areaComponent, tc)
        var f = a.scrollBoundary
        mouseClick(a.downwardBtn)
        compare(f.contentY, 20)
        mouseClick(a.downwardBtn)
        compare(f.contentY, 40)
        mouseClick(a.upwardBtn)
        compare(f.contentY, 20)
    }

    function test_track_press_below_the_handle() {
        var a = createTemporaryObject(areaComponent, tc)
        var f = a.scrollBoundary
        var bar = a.verticalBar
        var handle = findChild(bar, "scrollHandle")
        var pressY = bar.height * 0.6
        mousePress(bar, 5, pressY)
        mouseRelease(bar, 5, pressY)
        // the handle's end is where the press was
        fuzzyCompare(handle.y + handle.height, pressY, 1)
        fuzzyCompare(f.contentY, (pressY / bar.height - bar.pageSize) * f.contentHeight, 1)
    }

    function test_handle_drag_moves_without_animation() {
        var a = createTemporaryObject(areaComponent, tc, { enableAnimation: true, animateDuration: 100000 })
        var f = a.scrollBoundary
        var handle = findChild(a.verticalBar, "scrollHandle")
        mousePress(handle, 5, 5)
        mouseMove(handle, 5, 45, -1, Qt.LeftButton)
        mouseRelease(handle, 5, 45)
        fuzzyCompare(f.contentY, 40 / a.verticalBar.height * f.contentHeight, 1)
    }

    function test_track_press_animates() {
        var a = createTemporaryObject(areaComponent, tc, { enableAnimation: true, animateDuration: 200 })
        var f = a.scrollBoundary
        var bar = a.verticalBar
        var target = (0.9 - bar.pageSize) * f.contentHeight
        mouseClick(bar, 5, bar.height * 0.9)
        verify(f.contentY < target - 10, "not there at once: " + f.contentY)
        tryVerify(function () { return Math.abs(f.contentY - target) < 1 })
    }

    function test_bar_over_content_keeps_the_width() {
        var a = createTemporaryObject(areaComponent, tc, { scrollbarVerticalOverContent: true })
        compare(a.scrollBoundary.width, 200)
        verify(findChild(a, "verticalBarColumn").visible)
    }

    function test_more_content_lines() {
        var a = createTemporaryObject(areaComponent, tc, { showMoreContentLine: true })
        var top = findChild(a, "moreContentTop"), bottom = findChild(a, "moreContentBottom")
        verify(bottom.shown)
        verify(!top.shown)
        a.scrollToYPosition(200)
        verify(bottom.shown && top.shown)
        a.scrollToEnd()
        verify(!bottom.shown)
        verify(top.shown)
        a.block.height = 300
        verify(!bottom.shown && !top.shown)
    }
}
