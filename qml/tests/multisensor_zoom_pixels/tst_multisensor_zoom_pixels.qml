import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellMultisensorWidget"
import "../common/Pixels.js" as Pixels
import "../multisensor_zoom"

// Under Mesa over the fixture's multi-sensor camera (C_24, ffmpeg's test pattern): "1P3R" with its
// outlines, the mode pop-up and its button, and a cell zoomed to 200 % with the overview, the
// region's frame, the buttons and the percentage, following the video.
TestCase {
    id: tc
    name: "MultisensorZoomPixels"
    width: 1200
    height: 700
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    Item {
        id: stage
        width: 1200; height: 700
        Rectangle { anchors.fill: parent; color: "#ffffff" }
    }

    Component { id: multisensorComponent; MultisensorScene {} }
    Component { id: spyComponent; SignalSpy { signalName: "painted" } }
    Component { id: zoomComponent; ZoomScene {} }
    Component {
        id: controlComponent
        Item {
            property alias control: control
            width: 300; height: 400
            ViewCellMultisensorControl {
                id: control
                x: 250; width: 30; height: 30
                multisensorLayoutName: "1P3R"
                panelVisualBoundaryParent: parent
            }
        }
    }

    function init() {
        fm.manualClock = true
        fm.connectDelay(0)
        fm.setServerDown(false)
    }
    function cleanupTestCase() { fm.reset() }

    function playing(component, cameraId, x, y) {
        var s = createTemporaryObject(component, stage, { x: x, y: y })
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
    // Samples of an item's area (a grid of 12 x 8) that differ between two pictures, or between two
    // items of one picture.
    function differing(imgA, a, imgB, b) {
        var n = 0
        for (var j = 0; j < 8; ++j)
            for (var i = 0; i < 12; ++i) {
                var fx = (i + 0.5) / 12, fy = (j + 0.5) / 8
                var pa = Pixels.pixelOf(imgA, stage, a, fx * a.width, fy * a.height)
                var pb = Pixels.pixelOf(imgB, stage, b, fx * b.width, fy * b.height)
                if (!Pixels.near(pa, pb, 40))
                    ++n
            }
        return n
    }

    // "1P3R": white outlines of the three regions on the panorama; the three regions show three
    // different parts of the picture.
    function test_panorama_and_three_regions() {
        var s = playing(multisensorComponent, "C_24", 0, 0)
        s.cover.setLayoutScheme("1P3R")
        var panorama = findChild(s.cover, "multisensorCell_0")
        var outlines = findChild(panorama, "multisensorOutlines")
        // The outlines are a canvas made with the mode's cells, which paints first some queued calls
        // after it joins the window: the frame grab() waits for can come before them.
        var painted = createTemporaryObject(spyComponent, tc, { target: outlines })
        tryVerify(function () { return painted.count > 0 }, 30000, "the outlines painted")
        var img = grab()
        img.save(benchControl.screenshotPath("multisensor_1P3R"))
        // The test picture has white of its own: count the white that only the outlines make, against
        // the same frame (the clock is held) with the outlines hidden.
        var whiteAt = function (picture) {
            var out = []
            Pixels.scan(picture, stage, panorama, 0, 0, panorama.width, panorama.height, function (c) {
                out.push(Pixels.within(c, [255, 255, 255], 20))
                return false
            })
            return out
        }
        var withOutlines = whiteAt(img)
        outlines.visible = false
        var bare = whiteAt(grab())
        var white = 0
        for (var k = 0; k < withOutlines.length; ++k)
            if (withOutlines[k] && !bare[k])
                ++white
        verify(white > 200, white + " white pixels of the outlines")
        var cells = [1, 2, 3].map(function (i) { return findChild(s.cover, "multisensorCell_" + i) })
        verify(differing(img, cells[0], img, cells[1]) > 20, "regions 1 and 2 alike")
        verify(differing(img, cells[1], img, cells[2]) > 20, "regions 2 and 3 alike")
        verify(differing(img, cells[0], img, cells[2]) > 20, "regions 1 and 3 alike")
    }

    // The button "#99000000" over white (40 % of white) and the pop-up with "1P3R" lit.
    function test_pop_up_and_button() {
        var host = createTemporaryObject(controlComponent, stage, { x: 700, y: 0 })
        var button = findChild(host.control, "multisensorButton")
        // The button is drawn on a canvas, which paints first a few queued calls after it joins the
        // window: the frame grab() waits for can come before them. Grab again until the button shows.
        var before
        tryVerify(function () {
            before = grabImage(stage)
            return Pixels.mismatch(before, stage, button, 26, 4, "#666666", 12) === ""
        }, 15000, "the button drawn")
        Pixels.expectAt(tc, before, button, 26, 4, "#666666", "button", 12)
        host.control.openLayoutPanel()
        var panel = host.control.layoutPanel
        tryCompare(panel, "opened", true)
        var lit = findChild(findChild(panel.contentItem, "multisensorMode_1P3R"), "multisensorModePicture")
        var rest = findChild(findChild(panel.contentItem, "multisensorMode_1R"), "multisensorModePicture")
        // A loaded machine may draw the pop-up before its pictures: grab again until the lit one shows.
        var img
        tryVerify(function () {
            img = grabImage(stage)
            return Pixels.anyNear(img, stage, lit, 0, 0, lit.width, lit.height, "#44a8f6", 40)
        }, 15000, "the current mode's picture lit")
        img.save(benchControl.screenshotPath("multisensor_popup"))
        Pixels.expectAt(tc, img, panel.contentItem, 5, 5, "#121314", "pop-up", 12)
        verify(Pixels.anyNear(img, stage, rest, 0, 0, rest.width, rest.height, "#d9d9d9", 40), "another mode's picture")
        verify(!Pixels.anyNear(img, stage, rest, 0, 0, rest.width, rest.height, "#44a8f6", 40), "another mode's picture lit")
    }

    // At 200 %: the enlarged view is not the picture as it was, the overview still shows the whole
    // picture with the region's frame, the buttons and "200%" show, and a second later the enlarged
    // view shows a newer frame.
    function test_zoomed_cell() {
        var s = playing(zoomComponent, "C_24", 0, 0)
        var plain = grab()
        s.zoom.open(undefined, 200)
        var view = findChild(s.zoom, "dzEnlargedView")
        var overview = findChild(s.zoom, "dzGlobalView")
        var img = grab()
        img.save(benchControl.screenshotPath("digital_zoom_200"))
        verify(differing(img, view, plain, s.tile) > 30, "the enlarged view is the plain picture")
        // The overview against the plain picture, clear of its minimise button and the region's frame.
        var alike = 0, seen = 0
        for (var j = 0; j < 6; ++j)
            for (var i = 0; i < 10; ++i) {
                var fx = (i + 0.5) / 10, fy = (j + 0.5) / 6
                if (fx * overview.width < 24 && fy * overview.height < 24)
                    continue
                ++seen
                if (Pixels.near(Pixels.pixelOf(img, stage, overview, fx * overview.width, fy * overview.height),
                                Pixels.pixelOf(plain, stage, s.tile, fx * s.tile.width, fy * s.tile.height), 60))
                    ++alike
            }
        verify(alike > seen * 0.7, alike + " of " + seen + " overview samples like the whole picture")
        var frame = findChild(s.zoom, "dzRegionFrame")
        Pixels.expectAt(tc, img, frame, frame.width / 2, 0, "#44a8f6", "region frame", 40)
        verify(findChild(s.zoom, "dzControlButtons").visible)
        // "#99000000" over the picture: 40 % of what it shows there (here, the test pattern's green).
        var button = findChild(s.zoom, "dzButton_zoomIn")
        verify(Pixels.anyNear(img, stage, button, 0, 0, button.width, 4, "#006600", 16), "zoom button's background")
        var label = findChild(s.zoom, "dzRatioLabel")
        compare(label.text, "200%")
        // The percentage shows for a second and a half after each change, and under load the wait for
        // a frame in grab() can outlast it: shown again and grabbed at once (the grab draws its own frame).
        label.parent.show()
        var shown = grabImage(stage)
        verify(label.opacity > 0, "the percentage faded before the grab")
        Pixels.expectDrawn(tc, shown, label, "#ffffff", 30, "percentage")

        fm.advance(1000)
        var later = grab()
        var moved = 0
        for (var y = 2; y < view.height; y += 4)
            for (var x = 2; x < view.width; x += 4)
                if (!Pixels.near(Pixels.pixelOf(later, stage, view, x, y), Pixels.pixelOf(img, stage, view, x, y), 30))
                    ++moved
        verify(moved > 20, moved + " samples of the enlarged view changed with the video")
    }
}
