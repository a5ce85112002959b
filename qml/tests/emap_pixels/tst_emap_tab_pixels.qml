import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/MainTab/TabContent/EMapView"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_cell/CellSuite.js" as CellSuite
import "../emap/EMapBench.js" as Bench

// The e-map tab as drawn: the start page's tip without maps, and the Overview map with two camera
// windows for items close together, their lines over the picture and one window blinking.
TestCase {
    id: tc
    name: "EMapTabPixels"
    width: 1600
    height: 1000
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property string overview: "/Overview"

    FixtureMainPanel { id: mainPanel }
    Component { id: viewComponent; EMapView { width: 1600; height: 1000; uid: "P1" } }

    function init() {
        CellSuite.prepare(mainPanel, fm)
        Bench.showInputsOf(mainPanel, modelFixture, ["S_1", "E_1"])
        Bench.load(benchControl)
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        benchControl.resetFake("EMapPlugin")
        mainPanel.unload()
    }
    function save(image, name) { image.save(benchControl.screenshotPath(name)) }

    function test_start_page_tip() {
        benchControl.resetFake("EMapPlugin")
        var v = createTemporaryObject(viewComponent, tc)
        var tip = findChild(v, "emapEmptyTip")
        tryCompare(tip, "visible", true)
        benchControl.waitForFrame(v)
        var img = grabImage(tc)
        save(img, "emap_tab_start_page")
        var text = findChild(v, "emapEmptyTipText")
        verify(Pixels.anyNear(img, tc, text, 0, 0, text.width, text.height, "#8a8f94", 40), "the tip's text is drawn")
    }

    function test_windows_lines_and_captions() {
        var v = createTemporaryObject(viewComponent, tc)
        v.setMap(overview)
        tryVerify(function () { return v.panel.itemsReady }, 5000)
        var map = v.panel.selectionPanel.map
        tryVerify(function () { return map.widgetMap.map.hasSource })
        tryCompare(findChild(v.panel, "emapPanelMask"), "visible", false)
        v.panel.ctrl.doubleClicked("C_1", map.getWidgetObjByID("C_1"))
        v.panel.ctrl.doubleClicked("C_2", map.getWidgetObjByID("C_2"))
        var a = v.panel.videoPanel.getCell("camera_C_1"), b = v.panel.videoPanel.getCell("camera_C_2")
        // the first one blinks; the picture is taken with its cover shown. The blink is seen by the
        // highest opacity it reached: its peak is a moment, which a poll of a slow machine misses.
        var cover = findChild(a, "mapVideoAlarmCover")
        var peak = 0
        var watch = function () { peak = Math.max(peak, cover.opacity) }
        cover.opacityChanged.connect(watch)
        a.startAlarm()
        tryVerify(function () { return peak > 0.5 }, 5000, "the window blinks")
        cover.opacityChanged.disconnect(watch)
        a.stopAlarm()
        cover.opacity = 1
        benchControl.waitForFrame(v)
        var img = grabImage(tc)
        save(img, "emap_tab_windows")

        // every caption is whole: no window covers another's caption (inside the blink's 4 pixel frame)
        ;[a, b].forEach(function (w) {
            var caption = findChild(w, "mapVideoCaption")
            var colour = caption.color
            ;[[6, 6], [w.width / 2, 5], [w.width - 34, 25], [6, 25]].forEach(function (pt) {
                compare(Pixels.mismatch(img, tc, caption, pt[0], pt[1], colour, 6), "", w.widgetName + " " + pt)
            })
        })

        // a line pixel over the picture is the picture darkened by #49000000
        var lines = v.panel.lineCanvas
        lines.visible = false
        benchControl.waitForFrame(v)
        var bare = grabImage(tc)
        lines.visible = true
        benchControl.waitForFrame(v)
        var picture = benchControl.emapImageColour(overview)
        var drawn = Bench.linePixelOver(img, bare, tc, lines, v.panel.lineSegments[0], picture)
        verify(drawn, "a point of the line over the bare picture")
        var expected = Bench.blend("#49000000", picture)
        verify(Pixels.near(drawn.pixel, expected, 8), drawn.pixel + " not " + expected + " at " + drawn.x + "," + drawn.y)
    }
}
