import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/EMap"
import "../common"
import "../common/Pixels.js" as Pixels
import "../emap/EMapBench.js" as Bench

// The map canvas as drawn: the site's Overview picture with cameras, sector and circle fields of
// view, links and input/output markers (one output high), flat, tilted by 20 degrees and in edit
// mode with its handles and dial; and the seven marker shapes in their blocks.
TestCase {
    id: tc
    name: "EMapCanvasPixels"
    width: 1200
    height: 800
    visible: true
    when: windowShown

    readonly property string overview: "/Overview"
    readonly property color dark: "#1e2124"

    Rectangle { anchors.fill: parent; color: tc.dark }
    FixtureMainPanel { id: mainPanel }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: mapComponent; WidgetMap { width: 1200; height: 800 } }

    function initTestCase() { Bench.showInputsOf(mainPanel, modelFixture, ["S_1", "E_1"]) }
    function cleanupTestCase() { mainPanel.unload() }
    function init() { Bench.load(benchControl) }
    function cleanup() { benchControl.resetFake("EMapPlugin") }
    function save(image, name) { image.save(benchControl.screenshotPath(name)) }

    function canvas(props) {
        var m = createTemporaryObject(mapComponent, tc, props || {})
        m.map.initUseDefaultScale = true
        var ready = createTemporaryObject(spyComponent, tc, { target: m, signalName: "widgetsReady" })
        m.mapId = overview
        tryCompare(ready, "count", 1)
        tryVerify(function () { return m.map.hasSource })
        // the picture's middle in the middle of the view
        m.holder.contentX -= 30
        m.holder.contentY -= 80
        benchControl.waitForFrame(m)
        return m
    }
    // The picture's colour under the field-of-view fill (#403498DB).
    function underFov(picture) {
        var p = Pixels.channels(picture), f = Pixels.channels("#3498db"), a = 0x40 / 255
        return Qt.rgba((p[0] * (1 - a) + f[0] * a) / 255, (p[1] * (1 - a) + f[1] * a) / 255,
                       (p[2] * (1 - a) + f[2] * a) / 255, 1)
    }

    function test_map() {
        var m = canvas()
        var pictureColour = benchControl.emapImageColour(overview)
        var layer = m.map.pictureLayer
        var img = grabImage(tc)
        save(img, "map")
        // inside C_1's sector (150 long, 60 degrees, pointing right from 300,300), inside C_2's
        // circle (radius 80 round 700,300) and outside both
        compare(Pixels.mismatch(img, tc, layer, 420, 300, underFov(pictureColour), 6), "")
        compare(Pixels.mismatch(img, tc, layer, 700, 340, underFov(pictureColour), 6), "")
        compare(Pixels.mismatch(img, tc, layer, 300, 450, pictureColour, 6), "")
        // the high output is filled with its alarm colour, the low input with its own
        var output = findChild(m.getWidgetObjByID("C_1_DO_1"), "ioMarker")
        var input = findChild(m.getWidgetObjByID("C_1_DI_1"), "ioMarker")
        compare(Pixels.mismatch(img, tc, output, 20, 13, "#e5484d", 12), "")
        compare(Pixels.mismatch(img, tc, input, 13, 13, "#3ca050", 12), "")
        verify(Pixels.anyNear(img, tc, output, 0, 0, 26, 26, EMapStyle.globalColor, 30), "the high output's highlight")
        verify(!Pixels.anyNear(img, tc, input, 0, 0, 26, 26, EMapStyle.globalColor, 30), "no highlight on the low input")

        m.translateXValue = 20
        benchControl.waitForFrame(m)
        var tilted = grabImage(tc)
        save(tilted, "map_tilted")
        // the far edge of the picture is drawn narrower than the near one
        var topLeft = m.map.mapToItem(tc, 0, 0), bottomLeft = m.map.mapToItem(tc, 0, m.map.height)
        var topRight = m.map.mapToItem(tc, m.map.width, 0), bottomRight = m.map.mapToItem(tc, m.map.width, m.map.height)
        verify(topRight.x - topLeft.x < bottomRight.x - bottomLeft.x, topLeft + " " + bottomLeft)
        verify(Pixels.near(tilted.pixel(600, 400), pictureColour, 8) || Pixels.near(tilted.pixel(600, 400), underFov(pictureColour), 8))
    }

    // The sector is drawn again from its distance and angle whenever they change (as the handles
    // change them): C_1 at 300,300, pointing right, made 250 long and 20 degrees wide.
    function test_sector_follows_its_distance_and_angle() {
        var m = canvas()
        var pictureColour = benchControl.emapImageColour(overview)
        var layer = m.map.pictureLayer
        var f = m.getWidgetObjByID("C_1").flatItem
        f.distance = 250
        f.angle = 20
        benchControl.waitForFrame(m)
        var img = grabImage(tc)
        // beyond the old far edge, now inside; inside the old 60 degrees, now outside
        compare(Pixels.mismatch(img, tc, layer, 530, 300, underFov(pictureColour), 6), "")
        compare(Pixels.mismatch(img, tc, layer, 420, 360, pictureColour, 6), "")
    }

    function test_edit_mode() {
        var m = canvas({ configMode: true })
        var f = m.getWidgetObjByID("C_1").flatItem
        benchControl.waitForFrame(m)
        var img = grabImage(tc)
        save(img, "map_edit")
        for (var name of ["distanceHandle", "upperHandle", "lowerHandle"]) {
            var h = findChild(f, name)
            verify(h.visible, name)
            compare(Pixels.mismatch(img, tc, h, 5, 5, "#ffffff", 10), "", name)
        }
        var dial = findChild(f, "rotator")
        verify(dial.visible)
        // the knob sits on the ring where the sector points (right)
        var knob = findChild(dial, "rotatorKnob")
        compare(Pixels.mismatch(img, tc, knob, 6, 6, EMapStyle.globalColor, 12), "")
    }

    Component {
        id: markerRow
        Row {
            x: 20
            y: 20
            spacing: 10
            property bool high: false
            Repeater {
                model: ["IOShapeDI", "IOShapeDO", "IOShapeCircle", "IOShapeSquare", "IOShapeTriangle",
                        "IOShapePentagon", "IOShapeStar"]
                Loader {
                    objectName: modelData
                    source: "qrc:/Kesl2/Common/EMap/" + modelData + ".qml"
                    onLoaded: {
                        item.fillColor = "#3ca050"
                        item.highlighted = Qt.binding(function () { return parent.high })
                    }
                }
            }
        }
    }

    // Each marker draws inside its 18-pixel block (the 4 pixels round it stay empty) and is
    // filled with its colour; high, the highlight shows round it.
    function test_markers() {
        var row = createTemporaryObject(markerRow, tc)
        var high = createTemporaryObject(markerRow, tc, { y: 80, high: true })
        benchControl.waitForFrame(row)
        var img = grabImage(tc)
        save(img, "markers")
        var names = ["IOShapeDI", "IOShapeDO", "IOShapeCircle", "IOShapeSquare", "IOShapeTriangle",
                     "IOShapePentagon", "IOShapeStar"]
        for (var i = 0; i < names.length; ++i) {
            var shape = findChild(row, names[i]).item
            compare(shape.width, 26)
            var dark = Pixels.channels(tc.dark)
            function strayAt(x0, y0, w, h) {
                return Pixels.scan(img, tc, shape, x0, y0, w, h, function (c) { return !Pixels.within(c, dark, 6) })
            }
            verify(!strayAt(0, 0, 26, 3) && !strayAt(0, 23, 26, 3) && !strayAt(0, 0, 3, 26) && !strayAt(23, 0, 3, 26),
                   names[i] + " draws outside its block")
            verify(Pixels.anyNear(img, tc, shape, 4, 4, 18, 18, "#3ca050", 16), names[i] + " is filled")
            var lit = findChild(high, names[i]).item
            verify(Pixels.anyNear(img, tc, lit, 0, 0, 26, 26, EMapStyle.globalColor, 30), names[i] + " highlighted")
        }
    }
}
