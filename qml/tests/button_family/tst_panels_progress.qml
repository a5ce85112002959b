import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Panel"
import "qrc:/Kesl2/Common/SlidePanel"
import "qrc:/Kesl2/Common/PageSwitcher"
import "qrc:/Kesl2/Common/Loading"
import "qrc:/Kesl2/Common/SearchingPanel"
import "qrc:/Kesl2/Common/ShowAllDevice"

// Panels, paging and progress: sliding, pager buttons, result counts, the spinner's steps.
TestCase {
    id: tc
    name: "PanelsProgress"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component { id: modelComponent; SlidePanelViewModel {} }
    Component { id: slideComponent; SlidePanel { width: 200; height: 300; slideDuration: 10 } }
    Component { id: panelComponent; Panel { width: 100; height: 100 } }
    Component { id: pagerComponent; PageSwitcher {} }
    Component { id: indicatorComponent; PageIndicator {} }
    Component { id: searchingComponent; SearchingPanel {} }
    Component { id: loadingComponent; Loading { updateInterval: 100000 } }
    Component { id: showAllComponent; ShowAllDevice {} }
    Component { id: spyComponent; SignalSpy {} }

    function test_close_on_closed_calls_back_once() {
        var m = createTemporaryObject(modelComponent, tc)
        var calls = 0
        m.onClosed = function () { ++calls }
        verify(!m.isOpened)
        m.close()
        compare(calls, 1)
        compare(m.state, "closed")
        m.toggleSwitch()
        verify(m.isOpened)
        m.close()
        compare(calls, 1)
        verify(!m.isOpened)
        m.toggleSwitch()
        m.toggleSwitch()
        verify(!m.isOpened)
    }

    function test_sides_data() {
        return [{ tag: "left", position: SlidePosition.panelLeft, sign: -1 },
                { tag: "right", position: SlidePosition.panelRight, sign: 1 }]
    }
    function test_sides(data) {
        var m = createTemporaryObject(modelComponent, tc, { position: data.position })
        compare(m.isLeft, data.sign < 0)
        compare(m.isRight, data.sign > 0)
        verify(m.getOpenStateImage(false) !== m.getOpenStateImage(true))
        verify(m.getOpenStateImage(false) !== m.getCloseStateImage(false))

        var p = createTemporaryObject(slideComponent, tc, { position: data.position })
        compare(p.slideOffset, data.sign * 200)
        p.open()
        verify(p.isOpened)
        tryCompare(p, "slideOffset", 0)
        tryVerify(function () { return !p.isRunning })
        p.close()
        tryCompare(p, "slideOffset", data.sign * 200)
    }

    function test_slide_panel_background_takes_focus() {
        var p = createTemporaryObject(slideComponent, tc)
        p.open()
        tryCompare(p, "slideOffset", 0)
        mouseClick(p, 50, 50)
        verify(p.activeFocus)
    }

    function test_panel_background_signals() {
        var p = createTemporaryObject(panelComponent, tc)
        var clicks = createTemporaryObject(spyComponent, tc, { target: p, signalName: "bgClicked" })
        var entered = createTemporaryObject(spyComponent, tc, { target: p, signalName: "bgEntered" })
        var exited = createTemporaryObject(spyComponent, tc, { target: p, signalName: "bgExited" })
        var wheel = createTemporaryObject(spyComponent, tc, { target: p, signalName: "bgWheel" })
        mouseMove(p, 10, 10)
        tryCompare(entered, "count", 1)
        mouseClick(p, 20, 20)
        compare(clicks.count, 1)
        mouseWheel(p, 20, 20, 0, 120)
        compare(wheel.count, 1)
        mouseMove(tc, 500, 350)
        tryCompare(exited, "count", 1)
    }

    function test_pager() {
        var pager = createTemporaryObject(pagerComponent, tc)
        verify(!pager.visible)
        pager.totalPage = 3
        verify(pager.visible)
        var prev = createTemporaryObject(spyComponent, tc, { target: pager, signalName: "clickPrevBtn" })
        var next = createTemporaryObject(spyComponent, tc, { target: pager, signalName: "clickNextBtn" })
        var nextButton = findChild(pager, "pageNext")
        var prevButton = findChild(pager, "pagePrevious")
        verify(!prevButton.enabled)
        mouseClick(nextButton)
        compare(pager.currentPage, 2)
        compare(next.count, 1)
        mouseClick(nextButton)
        compare(pager.currentPage, 3)
        verify(!nextButton.enabled)
        mouseClick(prevButton)
        compare(pager.currentPage, 2)
        compare(prev.count, 1)
        compare(findChild(pager, "pageText").text, "2 / 3")
        pager.reset()
        compare(pager.currentPage, 1)
        compare(pager.totalPage, 1)
        verify(!pager.visible)
    }

    function test_page_indicator_is_a_pill_around_its_text() {
        var ind = createTemporaryObject(indicatorComponent, tc, { currentPage: 2, totalPageNumber: 12 })
        var label = findChild(ind, "pageIndicatorText")
        compare(label.text, "2 / 12")
        compare(ind.width, label.implicitWidth + 20)
        compare(ind.height, 17)
        compare(ind.radius, 10)
    }

    function test_searching_counts_data() {
        return [
            { tag: "none", results: 0, max: 1000, text: "0 results", refine: false },
            { tag: "one", results: 1, max: 1000, text: "1 result", refine: false },
            { tag: "two", results: 2, max: 1000, text: "2 results", refine: false },
            { tag: "below the maximum", results: 999, max: 1000, text: "999 results", refine: false },
            { tag: "thousands", results: 1500, max: 5000, text: "1,500 results", refine: false },
            { tag: "at the maximum", results: 1000, max: 1000, text: "1,000+ results", refine: true },
            { tag: "beyond the maximum", results: 1500, max: 1000, text: "1,000+ results", refine: true }
        ]
    }
    function test_searching_counts(data) {
        Qt.locale("en_US")
        var s = createTemporaryObject(searchingComponent, tc, { maxSearchCount: data.max })
        var results = findChild(s, "searchingResults")
        var spinner = findChild(s, "searchingSpinner")
        verify(!results.visible)
        s.startSearching()
        verify(spinner.visible)
        s.results = data.results
        compare(results.text, data.text)
        s.finishSearching()
        verify(!spinner.visible)
        verify(results.visible)
        compare(findChild(s, "searchingRefine").visible, data.refine)
        s.reset()
        compare(s.results, 0)
        verify(!results.visible)
    }

    // Each tick: while growing the start moves by the small step and the end by the big one, while
    // shrinking the other way round (both modulo a full turn); the phase swaps right after a tick
    // that leaves the arc positive and shorter than the big step.
    function test_spinner_steps() {
        var l = createTemporaryObject(loadingComponent, tc)
        var timer = findChild(l, "loadingTimer")
        verify(timer.running)
        var full = 2 * Math.PI, swaps = 0
        for (var tick = 0; tick < 60; ++tick) {
            var s0 = l.startAngle, e0 = l.endAngle, g0 = l.growing
            timer.triggered()
            var ds = ((l.startAngle - s0) + full) % full, de = ((l.endAngle - e0) + full) % full
            fuzzyCompare(ds, g0 ? l.smallerStep : l.biggerStep, 1e-9)
            fuzzyCompare(de, g0 ? l.biggerStep : l.smallerStep, 1e-9)
            var diff = l.endAngle - l.startAngle
            compare(l.growing !== g0, diff > 0 && diff < l.biggerStep, "tick " + tick)
            if (l.growing !== g0)
                ++swaps
        }
        verify(swaps >= 2)
        l.visible = false
        verify(!timer.running)
    }

    function test_show_all_toggles() {
        var s = createTemporaryObject(showAllComponent, tc)
        compare(s.text, "Show all")
        mouseClick(s)
        compare(s.state, "allShown")
        compare(s.text, "Show selected devices")
        mouseClick(s)
        compare(s.text, "Show all")
    }
}
