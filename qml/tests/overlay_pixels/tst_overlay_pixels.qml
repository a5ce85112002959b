import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell/shapes.js" as Shapes
import "../overlay/OverlayRecords.js" as Records
import "../common/Pixels.js" as Pixels

// The overlay over playing tiles of camera C_1, read from window grabs: a line rule that turns
// "#ff5500" when the stream reports a crossing and back 1500 ms later, and every layer at once.
TestCase {
    id: tc
    name: "OverlayPixels"
    width: 1300
    height: 380
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    Rectangle {
        id: scene
        width: 1300; height: 380
        color: "#202225"
        KvViewCell {
            id: lineTile
            x: 10; y: 10
            width: 640; height: 360
            ip: "10.0.0.100"; username: "admin"; password: "Adm1n-pass"; camId: "C_1"
            DrawMotionCanvas {
                id: lineCanvas
                anchors.fill: parent
                rules: lineTile.rules
                metadata: lineTile.metadata
                showSummary: false
            }
        }
        KvViewCell {
            id: sceneTile
            x: 655; y: 10
            width: 640; height: 360
            ip: "10.0.0.100"; username: "admin"; password: "Adm1n-pass"; camId: "C_1"
            DrawMotionCanvas {
                id: sceneCanvas
                anchors.fill: parent
                rules: sceneTile.rules
                metj: sceneTile.metj
                humanDetectionArea: sceneTile.humanDetectionArea
                motionDetectionAlerts: sceneTile.motionDetectionAlerts
                showObjectHeight: true
                drawMetadataName: 1
            }
        }
    }

    // A point of the first segment of the line "Gate" ((0.1, 0.5) to (0.5, 0.55)), in canvas pixels.
    function onGate(canvas, t) {
        return { x: (0.1 + 0.4 * t) * canvas.width, y: (0.5 + 0.05 * t) * canvas.height }
    }
    function lineShows(canvas, colour) {
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        for (var t = 0.2; t < 0.9; t += 0.2) {
            var p = onGate(canvas, t)
            if (!Pixels.anyNear(image, scene, canvas, p.x - 2, p.y - 2, 5, 5, colour, 24))
                return false
        }
        return true
    }

    function initTestCase() {
        fm.manualClock = true
        lineTile.rulesResponse = Records.soapXml
        sceneTile.rulesResponse = Records.soapXml
        lineTile.play(0)
        sceneTile.play(0)
        wait(0)
        fm.advance(200)
        tryCompare(lineCanvas._ruleShapes, "length", 1)
    }
    function cleanupTestCase() {
        lineTile.stop()
        sceneTile.stop()
        fm.reset()
    }

    function test_crossing_blinks_the_line() {
        verify(lineShows(lineCanvas, Shapes.idleColour), "idle line")
        var pushed = Date.now()
        fm.pushStreamData("C_1", { metadata: Records.crossing("Gate") })
        fm.advance(40)   // the next frame
        tryVerify(function () { return lineCanvas._ruleShapes[0].triggered })
        verify(lineShows(lineCanvas, "#ff5500"), "triggered line")
        grabImage(scene).save(benchControl.screenshotPath("overlay_line_triggered"))
        // Idle again once 1500 ms have passed since the crossing, not before.
        while (!lineShows(lineCanvas, Shapes.idleColour)) {
            verify(Date.now() - pushed < 5000, "still triggered 5 s after the crossing")
            wait(20)
        }
        // Not before: a timer of this length is coarse (within 5 % of its interval, either way).
        verify(Date.now() - pushed >= 1425, "idle after " + (Date.now() - pushed) + " ms")
    }

    function test_every_layer() {
        // Rules of every kind besides the tile's line; the yard field has seen an object.
        var rules = Records.simple(Records.sampleRules.filter(function (r) { return r.name !== "Fake" }))
        sceneCanvas.rules = rules
        fm.pushStreamData("C_1", { metj: Records.metjScene(), humanDetectionArea: Records.humanArea(Records.groundArea),
                                   motionDetectionAlerts: [[{ x: 0.02, y: 0.95 }, { x: 0.2, y: 0.9 }, { x: 0.3, y: 0.97 }]] })
        fm.advance(40)
        tryVerify(function () { return sceneCanvas._rectangles.length === 3 && sceneCanvas._humanArea !== null })
        sceneCanvas.updateRectangles(sceneCanvas._rectangles.concat([new Shapes.BoundingBox(13, 0.55, 0.08, 0.68, 0.3)]))
        sceneCanvas.accumulative("Door", 7, 2)
        var yard = sceneCanvas._ruleShapes.filter(function (r) { return r.name === "Yard" })[0]
        yard.objectIsInside()
        yard.objectDetected([[new Shapes.Point(0.15, 0.15), new Shapes.Point(0.3, 0.15), new Shapes.Point(0.3, 0.3)]])
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("overlay_every_layer"))
        // The idle line and the triggered field.
        var gate = onGate(sceneCanvas, 0.5)
        verify(Pixels.anyNear(image, scene, sceneCanvas, gate.x - 2, gate.y - 2, 5, 5, Shapes.idleColour, 24), "idle rule")
        verify(Pixels.anyNear(image, scene, sceneCanvas, 0.1 * 640 - 2, 0.25 * 360, 5, 5, "#ff5500", 24), "triggered field")
        // The 2-D box in its id's colour, the summary box at the bottom.
        verify(Pixels.anyNear(image, scene, sceneCanvas, 0.55 * 640 - 2, 0.2 * 360, 5, 5, "#00ffff", 24), "box: " + Shapes.idColours[1])
        // Its id inside the box's top-left corner (baseline 16 px below the top), white in a black outline.
        var idLeft = 0.55 * 640 + 1, idTop = 0.08 * 360 + 2
        verify(Pixels.anyNear(image, scene, sceneCanvas, idLeft, idTop, 18, 13, "#ffffff", 24), "id text")
        verify(Pixels.anyNear(image, scene, sceneCanvas, idLeft, idTop, 18, 13, "#000000", 24), "id outline")
        compare(Pixels.mismatch(image, scene, sceneCanvas, 320, 355, "#000000", 40), "", "summary")
    }
}
