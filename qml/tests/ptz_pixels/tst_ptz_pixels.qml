import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"
import "../common/Pixels.js" as Pixels
import "../ptz/PtzBench.js" as PtzBench

// A live PTZ cell under Mesa: the joystick line of a drag with the zoom column and the control row,
// the preset pop-up, the settings pop-up with every row and the "Pan" status text. The buttons are
// black at 0x99 over the picture, the pop-ups "#121314" at 0.95.
TestCase {
    id: tc
    name: "PTZPixels"
    width: 800
    height: 500
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    FixtureMainPanel { id: panel }
    Component {
        id: cellComponent
        LayoutPanelViewCell { width: 640; height: 400 }
    }

    function init() {
        var all = { suppMechPtzRole: true, suppAutoTrackingRole: true, suppIrisRole: true, suppFocusRole: true,
                    suppZoomRole: true }
        PtzBench.prepare(panel, fm, { "C_1": all }, { "C_1": { ptSpeedLevelRole: 10 } })
        CameraControlPlugin.returns = { getPresetModel: PtzBench.listModel(["Gate", "Door", "Parking lot", "Lobby"]) }
    }
    function cleanup() { panel.unload() }

    // A live cell of C_1 with its PTZ panel open, and a grab of the picture before it opened.
    function ptzCell() {
        mouseMove(tc, tc.width - 1, tc.height - 1)
        var c = createTemporaryObject(cellComponent, tc, { nodeID: "C_1" })
        c.play(KvViewCellPlayType.live)
        wait(0)
        fm.advance(200)
        compare(c.playState, KvViewCellPlayState.playing)
        benchControl.waitForFrame(c)
        var before = grabImage(tc)
        mouseMove(c, 100, 100)
        var button = findChild(c, "ptzButton")
        tryCompare(button, "active", true)
        mouseClick(button.item)
        var ptz = findChild(c, "ptzControlPanel")
        tryCompare(ptz, "visible", true)
        return { cell: c, panel: ptz, before: before }
    }
    // The colour of `over` drawn at `alpha` on the picture's pixel at the same place.
    function blended(before, item, x, y, over, alpha) {
        var under = Pixels.channels(Pixels.pixelOf(before, tc, item, x, y))
        var top = Pixels.channels(over)
        return Qt.rgba((top[0] * alpha + under[0] * (1 - alpha)) / 255, (top[1] * alpha + under[1] * (1 - alpha)) / 255,
                       (top[2] * alpha + under[2] * (1 - alpha)) / 255, 1)
    }
    function expectBlend(img, before, item, x, y, over, alpha, what) {
        Pixels.expectAt(tc, img, item, x, y, blended(before, item, x, y, over, alpha), what, 8)
    }

    function test_drag_line_and_buttons() {
        var s = ptzCell()
        var joystick = findChild(s.panel, "virtualJoystick")
        mousePress(s.panel, 150, 200)
        mouseMove(s.panel, 250, 200)
        mouseMove(s.panel, 350, 200)
        // the line repaints on its timer: a paint from now on reaches the pointer, then that paint on screen
        var painted = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"painted\" }", tc)
        painted.target = findChild(joystick, "virtualJoystickLine")
        painted.wait(10000)
        verify(benchControl.drawNow(s.cell), "a frame drawn")
        var img = grabImage(tc)
        img.save(benchControl.screenshotPath("ptz_drag"))
        // The line, 2 px wide, in the global colour, from the press point to the pointer.
        verify(Pixels.anyNear(img, tc, s.panel, 240, 197, 20, 6, joystick.lineColor, 40), "line at its middle")
        verify(!Pixels.anyNear(img, tc, s.panel, 240, 150, 20, 6, joystick.lineColor, 20), "nothing beside it")
        ;["ptzZoomIn", "ptzZoomOut", "ptzHome", "ptzStop", "ptzSettings"].forEach(function (name) {
            expectBlend(img, s.before, findChild(s.panel, name), 2, 2, "#000000", 0x99 / 255, name)
        })
        mouseRelease(s.panel, 350, 200)
    }

    function test_preset_popup() {
        var s = ptzCell()
        mouseClick(findChild(s.panel, "ptzPresets"))
        CameraControlPlugin.emitNow("presetRetrieved", "C_1", "", PtzBench.presets(4))
        var popup = findChild(s.panel, "ptzPresetPanel")
        tryCompare(popup, "opened", true)
        benchControl.waitForFrame(s.cell)
        var img = grabImage(tc)
        img.save(benchControl.screenshotPath("ptz_preset_popup"))
        expectBlend(img, s.before, popup.contentItem, 100, 8, "#121314", 0.95, "pop-up background")
        var list = findChild(popup.contentItem, "ptzList")
        compare(list.getNameList(), ["Door", "Gate", "Lobby", "Parking lot"])
        verify(Pixels.anyNear(img, tc, list, 0, 0, list.width, 40, "#ffffff", 40), "the first row's name")
    }

    function test_settings_popup_with_every_row() {
        var s = ptzCell()
        mouseClick(findChild(s.panel, "ptzSettings"))
        var popup = findChild(s.panel, "ptzSettingPanel")
        tryCompare(popup, "opened", true)
        compare(popup.height, 238)
        benchControl.waitForFrame(s.cell)
        var img = grabImage(tc)
        img.save(benchControl.screenshotPath("ptz_settings_popup"))
        expectBlend(img, s.before, popup.contentItem, popup.width - 8, 8, "#121314", 0.95, "pop-up background")
        ;["ptzTracking", "ptzPan", "ptzIrisAuto", "ptzFocusSpeed", "ptzZoomSpeedSlider"].forEach(function (name) {
            var item = findChild(popup.contentItem, name)
            verify(item.visible, name)
            var p = item.mapToItem(popup.contentItem, 0, 0)
            verify(p.x >= 0 && p.y >= 0 && p.x + item.width <= popup.width && p.y + item.height <= popup.height,
                   name + " inside the pop-up")
        })
        verify(Pixels.anyNear(img, tc, findChild(popup.contentItem, "ptzPan"), 0, 0, 70, 24, "#cfcfcf", 40), "Pan's text")
    }

    function test_pan_status_text() {
        var s = ptzCell()
        CameraControlPlugin.emitNow("panStarted")
        var text = findChild(s.panel, "ptzStatusText")
        tryCompare(text, "visible", true)
        benchControl.waitForFrame(s.cell)
        var img = grabImage(tc)
        img.save(benchControl.screenshotPath("ptz_status_pan"))
        compare(text.text, "Pan")
        verify(Pixels.anyNear(img, tc, text, 0, 0, text.width, text.height, "#ffffff", 30), "white text")
        var back = findChild(s.panel, "ptzStatusBackground")
        expectBlend(img, s.before, back, 3, back.height / 2, "#000000", 0.3, "status background")
    }
}
