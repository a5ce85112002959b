import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvDrawPolygon"
import "qrc:/Kesl2/KorvQuick/KvDrawer"
import "qrc:/Kesl2/Common"
import "../common/Pixels.js" as Pixels

// Screenshots of the polygon canvas, the shape drawer and a line set, with colours at known places.
TestCase {
    id: tc
    name: "DrawingPixels"
    width: 960
    height: 560
    visible: true
    when: windowShown

    Rectangle {
        id: scene
        width: 960
        height: 560
        color: "#1e2124"

        Item {
            id: polygonScene
            width: 600
            height: 400
            Image {
                anchors.fill: parent
                source: "qrc:/Kesl2/img/btn_global_add.svg"
                sourceSize: Qt.size(600, 400)
            }
            KvDrawPolygon {
                id: polygons
                width: 600
                height: 400
                lineWidth: 4
                state: "showPolygons"
            }
        }

        KvDrawer {
            id: drawer
            x: 620
            width: 320
            height: 320
        }

        DrawLine {
            id: lines
            x: 620
            y: 340
            width: 320
            height: 200
            lineColor: "#ff8800"
            lineWidth: 4
        }
    }

    function hoverAt(x, y) {
        mouseMove(polygons.mosCtrlCanvas, x + 1, y)
        mouseMove(polygons.mosCtrlCanvas, x, y)
    }

    function test_polygons() {
        polygons.restorePolygon(polygons.formatPolygonPointList([
            [{ x: 50, y: 50 }, { x: 200, y: 50 }, { x: 200, y: 200 }, { x: 50, y: 200 }],
            [{ x: 300, y: 50 }, { x: 450, y: 50 }, { x: 375, y: 200 }]]))
        mouseClick(polygons.mosCtrlCanvas, 100, 300)
        mouseClick(polygons.mosCtrlCanvas, 250, 300)
        // the closed triangle is the hovered one while the third polygon is drawn
        polygons.hoverPolygonUid = "1"
        hoverAt(200, 370)
        verify(findChild(polygons, "polygonRemoveButton").visible)
        compare(findChild(polygons, "polygonRemoveButton").uid, "1")
        // the canvas repaints on its timer: a paint from now on has the hover, then that paint on screen
        var painted = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"painted\" }", tc)
        painted.target = polygons
        painted.wait(10000)
        verify(benchControl.drawNow(scene), "a frame drawn")
        var img = grabImage(scene)
        img.save(benchControl.screenshotPath("polygons"))
        verify(Pixels.near(img.pixel(375, 50), "#35e57e", 8), "hovered outline")
        verify(Pixels.near(img.pixel(125, 50), "#ffffff", 8), "other outline")
        verify(Pixels.near(img.pixel(50, 125), "#ffffff", 8), "other outline, left edge")
        verify(Pixels.near(img.pixel(450, 50), "#000000", 8), "visible point centre")
        verify(Pixels.near(img.pixel(175, 300), "#35e57e", 8), "polygon in progress")
        verify(Pixels.near(img.pixel(200, 370), "#000000", 8), "hint point centre")
        var b = findChild(polygons, "polygonRemoveButton")
        verify(!Pixels.near(img.pixel(b.x + b.width / 2, b.y + b.height / 2), img.pixel(b.x - 12, b.y + b.height / 2), 8),
               "delete button drawn")
        // the vertices of the other closed polygon are hidden
        verify(!Pixels.near(img.pixel(50, 200), "#000000", 8), "hidden point")
    }

    function test_shapes() {
        var rendered = createTemporaryObject(spyComponent, tc,
                                             { target: drawer, signalName: "taskPainted" })
        drawer.drawLine([{ x: 10, y: 20 }, { x: 150, y: 20 }, { x: 150, y: 60 }], "#ff0000", 4)
        drawer.drawField([{ x: 10, y: 80 }, { x: 120, y: 80 }, { x: 120, y: 140 }, { x: 10, y: 140 }], "#00ff00", 1, "#2060ff")
        drawer.drawEllipse([{ x: 200, y: 100 }, { x: 260, y: 100 }], "#ffffff", 2, "#ffff00", 15)
        drawer.drawContext("Zone A", { x: 20, y: 180 }, "DejaVu Sans", "#ffffff", "20px", "left", true)
        drawer.drawOneDirectionArrow({ x: 180, y: 160 }, Math.PI / 2, "#00ffff", 3, 60)
        drawer.drawTwoDirectionArrow({ x: 80, y: 260 }, { x: 80, y: 230 }, 0, "#ff00ff", 3)
        drawer.drawSimpleArrowWithHint([{ x: 180, y: 290 }, { x: 300, y: 250 }], "#ffffff", 4)
        tryCompare(rendered, "count", 7)
        benchControl.waitForFrame(scene)
        var img = grabImage(drawer)
        img.save(benchControl.screenshotPath("shapes"))
        verify(Pixels.near(img.pixel(80, 20), "#ff0000", 8), "line")
        verify(Pixels.near(img.pixel(150, 40), "#ff0000", 8), "line, second segment")
        verify(Pixels.near(img.pixel(60, 110), "#2060ff", 8), "field")
        verify(Pixels.near(img.pixel(200, 100), "#ffff00", 8), "first circle")
        verify(Pixels.near(img.pixel(260, 100), "#ffff00", 8), "second circle")
        verify(Pixels.near(img.pixel(180, 190), "#00ffff", 8), "one-way arrow shaft")
        verify(Pixels.near(img.pixel(80, 240), "#ff00ff", 8), "two-way arrow, up")
        verify(Pixels.near(img.pixel(80, 280), "#ff00ff", 8), "two-way arrow, down")
        verify(Pixels.near(img.pixel(240, 270), "#ffffff", 8), "simple arrow")
    }

    function test_lines() {
        lines.drawLines([[{ x: 10, y: 10 }, { x: 300, y: 10 }],
                         [{ x: 10, y: 10 }, { x: 10, y: 190 }],
                         [{ x: 10, y: 190 }, { x: 300, y: 190 }]])
        benchControl.waitForFrame(scene)
        wait(50)
        var img = grabImage(lines)
        img.save(benchControl.screenshotPath("line_set"))
        verify(Pixels.near(img.pixel(150, 10), "#ff8800", 8))
        verify(Pixels.near(img.pixel(10, 100), "#ff8800", 8))
        verify(Pixels.near(img.pixel(150, 190), "#ff8800", 8))
        verify(!Pixels.near(img.pixel(150, 100), "#ff8800", 8))
        lines.drawLines([])
        benchControl.waitForFrame(scene)
        wait(50)
        img = grabImage(lines)
        verify(!Pixels.near(img.pixel(150, 10), "#ff8800", 8))
        verify(!Pixels.near(img.pixel(10, 100), "#ff8800", 8))
    }

    Component { id: spyComponent; SignalSpy {} }
}
