import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// The digital zoom over a playing camera (C_1, its frame number drawn top left): the percentage
// steps and their label, opening by the wheel and by a point, the region kept inside the overview,
// the mouse on the enlarged view and on the overview, the sizes of the overview and the buttons,
// the record, and the enlarged view following the video.
TestCase {
    id: tc
    name: "DigitalZoom"
    width: 1100
    height: 620
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    Component { id: sceneComponent; ZoomScene {} }

    function init() {
        fm.manualClock = true
        fm.connectDelay(0)
        fm.setServerDown(false)
        benchControl.clearConsole()
    }
    function cleanupTestCase() { fm.reset() }

    function playing(props) {
        var s = createTemporaryObject(sceneComponent, tc, props || {})
        s.tile.camId = "C_1"
        s.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(300)
        compare(s.tile.playState, KvViewCellPlayState.playing)
        return s
    }
    function part(s, name) { return findChild(s.zoom, name) }
    // A copy: a point read from a property follows it.
    function centre(s) { return { x: s.zoom.digitalZoom.roiCenter.x, y: s.zoom.digitalZoom.roiCenter.y } }
    function overview(s) { return { width: s.zoom.digitalZoom.globalViewWidth, height: s.zoom.digitalZoom.globalViewHeight } }

    // Sixteen steps in stop at 400 %; out at 100 % stays; "Fit cell" is 100 %.
    function test_steps() {
        var s = playing()
        s.zoom.open()
        var seen = []
        for (var i = 0; i < 16; ++i) {
            s.zoom.zoomIn()
            seen.push(s.zoom.percentage)
        }
        compare(seen, [125, 150, 175, 200, 225, 250, 275, 300, 325, 350, 375, 400, 400, 400, 400, 400])
        mouseClick(part(s, "dzButton_fitCell"))
        compare(s.zoom.percentage, 100)
        s.zoom.zoomOut()
        compare(s.zoom.percentage, 100)
        mouseClick(part(s, "dzButton_zoomIn"))
        mouseClick(part(s, "dzButton_zoomIn"))
        mouseClick(part(s, "dzButton_zoomOut"))
        compare(s.zoom.percentage, 125)
        // Closed, the steps do nothing.
        s.zoom.close()
        s.zoom.zoomIn()
        compare(s.zoom.percentage, 100)
    }

    // Each change shows "N%" for a second, then fades it in half a second; a larger cell, a larger text.
    function test_percentage_label() {
        var s = playing()
        var ratio = part(s, "dzRatioCover")
        var label = part(s, "dzRatioLabel")
        compare([ratio.holdDuration, ratio.fadeDuration], [1000, 500])
        s.zoom.open()
        var fade = Timing.watch(label, "opacity")
        var zoomed = Date.now()
        s.zoom.zoomIn()
        compare(label.text, "125%")
        verify(label.visible)
        tryCompare(label, "visible", false, 10000)
        var after = Timing.after(fade, zoomed, function (o) { return o < 1 })
        verify(after >= 700, "fading " + after + " ms after the change")
        var large = playing({ width: 1100, height: 620 })
        large.zoom.open()
        verify(part(large, "dzRatioLabel").font.pixelSize > label.font.pixelSize)
    }

    // A notch up does not open a closed cell, a second within two seconds does; after that the sum
    // starts again; turns down are ignored while closed; a turn down at 100 % closes.
    function test_wheel() {
        var s = playing()
        var timer = part(s, "dzWheelTimer")
        compare(timer.interval, 2000)
        mouseWheel(s.zoom, 200, 150, 0, 120)
        verify(!s.zoom.launched)
        verify(timer.running)
        mouseWheel(s.zoom, 200, 150, 0, 120)
        verify(s.zoom.launched)
        compare(s.zoom.percentage, 100)
        mouseWheel(s.zoom, 200, 150, 0, 120)
        compare(s.zoom.percentage, 125)
        mouseWheel(s.zoom, 200, 150, 0, -120)
        compare(s.zoom.percentage, 100)
        mouseWheel(s.zoom, 200, 150, 0, -120)
        verify(!s.zoom.launched)

        mouseWheel(s.zoom, 200, 150, 0, 120)
        timer.triggered()
        mouseWheel(s.zoom, 200, 150, 0, 120)
        verify(!s.zoom.launched)
        for (var i = 0; i < 3; ++i)
            mouseWheel(s.zoom, 200, 150, 0, -120)
        verify(!s.zoom.launched)
        mouseWheel(s.zoom, 200, 150, 0, 120)
        verify(s.zoom.launched)
    }

    function test_open_point_data() {
        return [
            { tag: "no point: the middle", point: undefined, want: "middle" },
            { tag: "a point of the overview", point: { x: 40, y: 30 }, scale: 200, want: [40, 30] },
            { tag: "a point of a picture", point: { x: 320, y: 90, width: 640, height: 360 }, scale: 200,
              want: "mapped" },
            { tag: "width 0", point: { x: 40, y: 30, width: 0, height: 360 }, scale: 200, want: [40, 30] },
            { tag: "width -5", point: { x: 40, y: 30, width: -5, height: 360 }, scale: 200, want: [40, 30] },
            { tag: "width a", point: { x: 40, y: 30, width: "a", height: 360 }, scale: 200, want: [40, 30] },
            { tag: "without y", point: { x: 40 }, want: "refused" }
        ]
    }
    function test_open_point(data) {
        var s = playing()
        var region = { width: s.zoom.digitalZoom.roiSize.width, height: s.zoom.digitalZoom.roiSize.height }
        s.zoom.open(data.point, data.scale)
        if (data.want === "refused") {
            verify(!s.zoom.launched)
            verify(benchControl.consoleMessages().indexOf("[UI][Error][DZCovver] Open digital zoom cover without point x or y") >= 0)
            return
        }
        verify(s.zoom.launched)
        var c = centre(s), o = overview(s)
        verify(isFinite(c.x) && isFinite(c.y))
        if (data.want === "middle")
            compare([c.x, c.y], [o.width / 2, o.height / 2])
        else if (data.want === "mapped")
            compare([c.x, c.y], [Math.floor(320 * region.width / 640), Math.floor(90 * region.height / 360)])
        else
            compare([c.x, c.y], data.want)
        compare(s.zoom.percentage, data.scale || 100)
    }

    // At 200 % the region stops with its edge on the overview's edge; a resized overview takes the
    // centre with it.
    function test_region_stays_inside() {
        var s = playing()
        s.zoom.open(undefined, 200)
        var gv = part(s, "dzGlobalViewMouse")
        // (Clear of the minimise button in its top-left corner.)
        mousePress(gv, 60, 40)
        mouseMove(gv, -50, -50)
        mouseRelease(gv, -50, -50)
        var r = s.zoom.digitalZoom.roiSize
        compare([centre(s).x - r.width / 2, centre(s).y - r.height / 2], [0, 0])
        mousePress(gv, gv.width - 1, gv.height - 1)
        compare([centre(s).x + r.width / 2, centre(s).y + r.height / 2], [overview(s).width, overview(s).height])
        mouseRelease(gv, gv.width - 1, gv.height - 1)
        var before = centre(s), o = overview(s)
        s.width = 960
        s.height = 600
        fuzzyCompare(centre(s).x, before.x * overview(s).width / o.width, 1e-6)
        fuzzyCompare(centre(s).y, before.y * overview(s).height / o.height, 1e-6)
    }

    // Dragging the enlarged picture moves the region against the hand, scaled to the overview and
    // the percentage; moves outside the cell are ignored.
    function test_drag_the_picture() {
        var s = playing()
        s.zoom.open(undefined, 200)
        var view = part(s, "dzViewMouse")
        var before = centre(s), o = overview(s)
        mousePress(view, 200, 150)
        mouseMove(view, 240, 170)
        fuzzyCompare(centre(s).x, before.x - 40 * o.width / 480 * 100 / 200, 1e-6)
        fuzzyCompare(centre(s).y, before.y - 20 * o.height / 300 * 100 / 200, 1e-6)
        var kept = centre(s)
        mouseMove(view, -10, 170)
        compare(centre(s), kept)
        mouseRelease(view, -10, 170)
    }

    function test_minimise_the_overview() {
        var s = playing()
        s.zoom.open()
        var gv = part(s, "dzGlobalView"), max = part(s, "dzMaximizeButton")
        verify(gv.visible)
        verify(!max.visible)
        mouseClick(part(s, "dzMinimizeButton"))
        verify(!gv.visible)
        verify(max.visible)
        compare([max.width, max.height], [40, 40])
        mouseClick(max)
        verify(gv.visible)
        verify(!max.visible)
    }

    // The overview is a fifth of the cell high, as wide as the cell's ratio (the video's with the
    // original ratio); the buttons are 0.45 of a third of the cell high, 40 at most; a cell 120 px
    // high shows neither.
    function test_sizes_data() {
        return [
            { tag: "480 x 300", w: 480, h: 300, gv: [96, 60], button: 40, shown: true },
            { tag: "480 x 200", w: 480, h: 200, gv: [96, 40], button: 30, shown: true },
            { tag: "original ratio", w: 480, h: 300, original: true, gv: [60 * 16 / 9, 60], button: 40, shown: true },
            { tag: "120 high", w: 480, h: 120, gv: [96, 24], button: 18, shown: false }
        ]
    }
    function test_sizes(data) {
        var s = playing({ width: data.w, height: data.h })
        s.zoom.originalRatio = !!data.original
        s.zoom.open()
        compare(s.zoom.getGlobalViewSize(), { width: data.gv[0], height: data.gv[1] })
        compare(part(s, "dzGlobalView").visible, data.shown)
        compare(part(s, "dzControlButtons").buttonSize, data.button)
        compare(part(s, "dzControlButtons").visible, data.shown)
    }

    function test_record_and_close() {
        var s = playing()
        compare(s.zoom.getDZInfo(), { launched: false, percentage: 100, ROICenter: { x: 0, y: 0, width: 1, height: 1 } })
        s.zoom.open({ x: 30, y: 20 }, 200)
        var o = overview(s)
        compare(s.zoom.getDZInfo(), { launched: true, percentage: 200,
                                      ROICenter: { x: 30, y: 20, width: o.width / 2, height: o.height / 2 },
                                      ROICenterRatioOfGV: { x: 30 / o.width, y: 20 / o.height } })
        mouseClick(part(s, "dzMinimizeButton"))
        s.zoom.close()
        verify(!s.zoom.launched)
        compare(s.zoom.getDZInfo().percentage, 100)
        compare([centre(s).x, centre(s).y], [o.width / 2, o.height / 2])
        s.zoom.open()
        verify(part(s, "dzGlobalView").visible)
        compare(s.zoom.percentage, 100)
    }

    // The enlarged view samples the effects layer live, hiding the cell's own picture; the layer takes
    // the stream's size while the zoom is open (the pictures themselves: the pixels suite).
    function test_enlarged_view_samples_the_layer() {
        var s = playing()
        var view = part(s, "dzEnlargedView")
        verify(!view.visible)
        s.zoom.open(undefined, 200)
        compare([view.visible, view.sourceItem, view.hideSource, view.live], [true, s.effects, true, true])
        compare([s.effects.width, s.effects.height], [640, 360])
        compare(view.sourceRect, Qt.rect(160, 90, 320, 180))
        s.zoom.close()
        compare([view.visible, view.sourceItem, s.effects.width], [false, null, 480])
    }
}
