import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellFisheyeWidget/FisheyeData.js" as FisheyeData
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPPTZWidget"
import "../common/Pixels.js" as Pixels
import "../fisheye"

// The fisheye modes under Mesa over the fixture's fisheye cameras: region outlines and the focused
// region, the quad and the dual panorama, the mode pop-ups of a ceiling and a wall lens, a PPTZ
// circle being drawn, and a transition's pictures.
TestCase {
    id: tc
    name: "FisheyePixels"
    width: 1200
    height: 700
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    Item {
        id: stage
        width: 1200; height: 700
        Rectangle { anchors.fill: parent; color: "#303030" }
    }

    Component { id: sceneComponent; FisheyeScene {} }
    Component {
        id: controlComponent
        Item {
            property alias control: control
            width: 300; height: 500
            ViewCellFisheyeControl {
                id: control
                x: 250; width: 30; height: 30
                layoutName: "1O"
                panelVisualBoundaryParent: parent
            }
        }
    }
    Component { id: drawingComponent; PPTZControlPanel {} }
    Component { id: spyComponent; SignalSpy { signalName: "painted" } }

    function init() {
        fm.manualClock = true
        fm.connectDelay(0)
        fm.setServerDown(false)
    }
    function cleanupTestCase() { fm.reset() }

    function playing(cameraId, x, y) {
        var s = createTemporaryObject(sceneComponent, stage, { x: x, y: y })
        s.tile.camId = cameraId
        s.tile.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(300)
        compare(s.tile.playState, KvViewCellPlayState.playing)
        return s
    }
    function grab() {
        benchControl.waitForFrame(stage)
        return grabImage(stage)
    }
    // Pixels of the item's area near the colour, every other row and column.
    function count(img, item, colour, step) {
        var n = 0, e = Pixels.channels(colour)
        var o = item.mapToItem(stage, 0, 0)
        for (var y = Math.round(o.y); y < o.y + item.height; y += 2)
            for (var x = Math.round(o.x); x < o.x + item.width; x += 2) {
                var c = img.pixel(x, y)
                if (Math.abs(c.r * 255 - e[0]) <= step && Math.abs(c.g * 255 - e[1]) <= step
                        && Math.abs(c.b * 255 - e[2]) <= step)
                    ++n
            }
        return n
    }

    // "1O3R": three white outlines on the circle; the pointer on region 2 leaves only its outline,
    // in the hovered colour; the focused region has a frame in the global colour.
    function test_region_outlines() {
        var s = playing("C_20", 0, 0)
        s.cover.setLayoutInfo({ layoutName: "1O3R" })
        var circle = findChild(s.cover, "fisheyeCell_0")
        // The outlines are a canvas made with the mode's cells, which paints first two queued calls
        // after it joins the window: the frame grab() waits for can come before them.
        var painted = createTemporaryObject(spyComponent, tc, { target: findChild(circle, "fisheyeOutlines") })
        tryVerify(function () { return painted.count > 0 }, 30000, "the outlines painted")
        mouseClick(findChild(s.cover, "fisheyeView_3"), 20, 20)
        mouseMove(circle, 5, 5)
        var img = grab()
        img.save(benchControl.screenshotPath("fisheye_1O3R"))
        var white = count(img, circle, "#ffffff", 40)
        verify(white > 60, white + " white pixels")
        compare(count(img, circle, "#44a8f6", 30), 0)
        // The focused region's frame.
        Pixels.expectAt(tc, img, findChild(s.cover, "fisheyeCell_3"), 60, 0, "#1c8cd4", "focus frame", 24)

        // The pointer comes to region 2 with a click (the test's moves alone leave the hover where
        // it was under this X server).
        mouseClick(findChild(s.cover, "fisheyeView_2"), 100, 75)
        var hovered = grab()
        hovered.save(benchControl.screenshotPath("fisheye_1O3R_hovered"))
        var blue = count(hovered, circle, "#44a8f6", 30), left = count(hovered, circle, "#ffffff", 40)
        verify(blue > 10 && left < white / 2, "only region 2's outline, hovered: " + blue + " hovered, " + left + " white")
    }

    // The quad's four regions and the dual panorama's halves show the lens's picture.
    function test_quad_and_dual_panorama() {
        var quad = playing("C_20", 0, 0)
        quad.cover.setLayoutInfo({ layoutName: "Quad-View" })
        var dual = playing("C_20", 420, 0)
        dual.cover.setLayoutInfo({ layoutName: "2P" })
        var img = grab()
        img.save(benchControl.screenshotPath("fisheye_quad_and_dual_panorama"))
        for (var i = 0; i < 4; ++i) {
            var c = findChild(quad.cover, "fisheyeCell_" + i)
            var lit = Pixels.brightest(img, stage, c, 0, 0, c.width, c.height)
            verify(lit[0] + lit[1] + lit[2] > 150, "quad cell " + i + ": " + lit)
        }
        // Each half shows half of the 360 degrees: the lens's cross, a line every 90 degrees, comes
        // every 200 px (a view as wide as its cell would show one every 100 px).
        var light = function (c, x) {
            var p = Pixels.channels(Pixels.pixelOf(img, stage, c, x, 60))
            return p[0] > 120 && p[2] > 120
        }
        ;["fisheyeCell_0", "fisheyeCell_1"].forEach(function (name) {
            var c = findChild(dual.cover, name)
            verify(light(c, 199) || light(c, 200) || light(c, 201), name + " line at 200")
            verify(!light(c, 100) && !light(c, 300), name + " no line at 100 or 300")
        })
    }

    // The pop-ups of a ceiling and a wall lens: "#121314", the wall's without three modes.
    function test_popups() {
        var ceiling = createTemporaryObject(controlComponent, stage, { x: 0 })
        var wall = createTemporaryObject(controlComponent, stage, { x: 400 })
        wall.control.mountType = FisheyeData.mountType.wall
        ceiling.control.openLayoutPanel()
        wall.control.openLayoutPanel()
        var panels = [findChild(ceiling.control, "fisheyeLayoutPanel"), findChild(wall.control, "fisheyeLayoutPanel")]
        tryVerify(function () { return panels[0].opened && panels[1].opened })
        var img = grab()
        img.save(benchControl.screenshotPath("fisheye_popups"))
        panels.forEach(function (p) {
            Pixels.expectAt(tc, img, p.contentItem, 5, 5, "#121314", "pop-up", 12)
        })
        verify(panels[1].height < panels[0].height, panels[1].height + " against " + panels[0].height)
        compare(findChild(panels[1].contentItem, "fisheyeMode_2P"), null)
        verify(findChild(panels[0].contentItem, "fisheyeMode_2P") !== null)
    }

    // A PPTZ circle while it is drawn: a "#44a8f6" border.
    function test_pptz_circle_being_drawn() {
        var s = playing("C_20", 0, 0)
        var drawing = createTemporaryObject(drawingComponent, s, { width: 400, height: 300 })
        drawing.drawCircle()
        mousePress(drawing.item, 200, 150)
        mouseMove(drawing.item, 240, 220)
        mouseMove(drawing.item, 260, 230)
        var img = grab()
        img.save(benchControl.screenshotPath("fisheye_pptz_circle"))
        // Radius 60: the border's right-most pixels.
        Pixels.expectAt(tc, img, drawing.item, 259, 150, "#44a8f6", "circle border", 24)
        Pixels.expectAt(tc, img, drawing.item, 200, 91, "#44a8f6", "circle border", 24)
        mouseRelease(drawing.item, 260, 230)
    }

    // From the circle to the panorama: the picture in the middle of the change is neither.
    function test_transition_pictures() {
        var s = playing("C_20", 0, 0)
        s.cover.setLayoutInfo({ layoutName: "1O" })
        var before = grab()
        s.cover.setLayoutScheme("1P")
        tryVerify(function () { return s.cover.transition.zoom > 0.3 }, 2000)
        var middle = grab()
        middle.save(benchControl.screenshotPath("fisheye_transition_middle"))
        tryCompare(s.cover.transition, "running", false, 3000)
        var after = grab()
        var differ = function (a, b) {
            var n = 0
            for (var y = 10; y < 300; y += 20)
                for (var x = 10; x < 400; x += 20)
                    if (!Pixels.near(a.pixel(x, y), b.pixel(x, y), 24))
                        ++n
            return n
        }
        verify(differ(before, middle) > 40, "middle against the circle: " + differ(before, middle))
        verify(differ(after, middle) > 40, "middle against the panorama: " + differ(after, middle))
    }
}
