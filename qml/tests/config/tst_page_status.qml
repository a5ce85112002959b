import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/PageStatus"
import "qrc:/Kesl2/Common/PageStatus/ProgressStatus"

// The page cover's states, the progress status and its success and failure feedback.
TestCase {
    id: tc
    name: "PageStatus"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Item { id: page; x: 100; y: 50; width: 600; height: 500 }
    Component { id: coverComponent; PageStatusCover { anchors.fill: parent } }
    Component { id: loaderComponent; ProgressStatusLoader { anchors.fill: parent } }
    Component { id: successComponent; SuccessFeedback { anchors.fill: parent } }
    Component { id: spyComponent; SignalSpy {} }
    Component {
        id: clickCounter
        MouseArea {
            property int presses: 0
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: ++presses
        }
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function test_cover_states_data() {
        return [
            { tag: "loading", state: "archiveLoading", busy: true, empty: false, multiple: false, status: "" },
            { tag: "nothing loaded", state: "noArchiveLoaded", busy: false, empty: true, multiple: false, status: "" },
            { tag: "several selected", state: "multipleArchiveSelected", busy: false, empty: false, multiple: true, status: "" },
            { tag: "progress", state: "progressRunning", busy: false, empty: false, multiple: false, status: "progress" },
            { tag: "success", state: "progressSuccess", busy: false, empty: false, multiple: false, status: "success" },
            { tag: "failed", state: "progressFailed", busy: false, empty: false, multiple: false, status: "fail" },
        ]
    }
    function test_cover_states(d) {
        var cover = createTemporaryObject(coverComponent, page)
        compare(cover[d.state], d.state)
        cover.state = d.state
        compare(findChild(cover, "pageStatusBusyCover").visible, d.busy)
        compare(findChild(cover, "pageStatusEmptyPanel").active, d.empty)
        compare(findChild(cover, "pageStatusMultiplePanel").active, d.multiple)
        var progress = cover.progressStatus
        compare(progress.active, d.status !== "")
        if (d.status !== "")
            compare(progress.item.state, d.status)
        if (d.empty || d.multiple) {
            var img = findChild(cover, "pageStatusIllustration")
            verify(img !== null)
            tryCompare(img, "status", Image.Ready)
        }
        if (d.status === "fail")
            progress.close()
    }

    // The busy cover takes every mouse button and the wheel from the page beneath it.
    function test_busy_cover_takes_the_mouse() {
        var beneath = createTemporaryObject(clickCounter, page)
        var cover = createTemporaryObject(coverComponent, page)
        var buttons = [Qt.LeftButton, Qt.RightButton, Qt.MiddleButton]
        for (var i = 0; i < buttons.length; ++i)
            mouseClick(page, 200, 200, buttons[i])
        compare(beneath.presses, buttons.length)
        cover.state = cover.archiveLoading
        for (var k = 0; k < buttons.length; ++k)
            mouseClick(page, 200, 200, buttons[k])
        compare(beneath.presses, buttons.length)
        cover.state = ""
        mouseClick(page, 200, 200)
        compare(beneath.presses, buttons.length + 1)
    }

    function test_right_page_and_custom_panels() {
        var cover = createTemporaryObject(coverComponent, page, { rightPageX: 200, emptyPanel: clickCounter })
        cover.state = cover.noArchiveLoaded
        var panel = findChild(cover, "pageStatusEmptyPanel")
        compare(panel.x, 200)
        compare(panel.width, 400)
        verify(panel.item.presses !== undefined)
    }

    // The tick falls 15 pixels onto the window's centre while it fades in (100 ms), stays a second,
    // fades out (100 ms), then the status closes.
    function test_success_feedback() {
        var f = createTemporaryObject(successComponent, page)
        var tick = findChild(f, "successFeedbackTick")
        var finished = spy(f, "finish")
        var started = Date.now()
        f.start()
        var centre = tick.mapToItem(null, tick.width / 2, tick.height / 2)
        compare(centre.x, tc.width / 2)
        verify(tc.height / 2 - centre.y > 10, centre.y)
        tryVerify(function () { return tick.opacity === 1 }, 2000)
        var shownAt = Date.now()
        centre = tick.mapToItem(null, tick.width / 2, tick.height / 2)
        compare(centre.y, tc.height / 2)
        finished.wait(5000)
        var took = Date.now() - started
        verify(took >= 1150, took)
        verify(Date.now() - shownAt >= 1000, Date.now() - shownAt)
        compare(tick.opacity, 0)
        compare(finished.count, 1)
    }

    function test_loader_success_closes() {
        var l = createTemporaryObject(loaderComponent, page)
        verify(!l.active)
        l.start()
        verify(l.active)
        compare(l.item.state, "progress")
        verify(findChild(l.item, "progressStatusPanel").visible)
        var success = findChild(l.item, "progressStatusSuccess")
        var finished = spy(success, "finish")
        l.showSuccess()
        compare(l.item.state, "success")
        verify(!findChild(l.item, "progressStatusPanel").visible)
        finished.wait(5000)
        tryCompare(l, "active", false)
    }

    // The failure window over the main window: the warning and the message; closing it closes
    // the status.
    function test_loader_fail_data() {
        return [
            { tag: "default message", message: undefined, shown: "Failed to apply recording options" },
            { tag: "own message", message: "The storage is full", shown: "The storage is full" },
        ]
    }
    function test_loader_fail(d) {
        var l = createTemporaryObject(loaderComponent, page, d.message === undefined ? {} : { failedMsg: d.message })
        l.showFail()
        var fail = findChild(l.item, "progressStatusFail")
        verify(fail.visible)
        compare(findChild(fail.contentItem, "failFeedbackMessage").text, d.shown)
        tryCompare(findChild(fail.contentItem, "failFeedbackWarning"), "status", Image.Ready)
        compare(fail.x, Math.round(keslWin.x + (keslWin.width - fail.width) / 2))
        mouseClick(findChild(fail.contentItem, "btnClose"))
        tryCompare(l, "active", false)
    }

    function test_loader_close_unloads() {
        var l = createTemporaryObject(loaderComponent, page)
        l.start()
        verify(l.item !== null)
        l.close()
        verify(!l.active)
        compare(l.item, null)
    }
}
